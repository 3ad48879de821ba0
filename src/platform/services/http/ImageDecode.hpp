#pragma once
// Decodes downloaded pictures: PNG and JPEG only, told apart by their signature, with the size read from the
// header and refused before any pixel is decoded. Safe on worker threads once PrepareImageDecoding ran.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ImageKind { Unknown, Png, Jpeg };
ImageKind SniffImage(std::string_view bytes);

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA, rows from the top
};

// Width and height from the header; nullopt when the header is damaged.
std::optional<std::pair<int, int>> ImageSize(std::string_view bytes);
// nullopt with `why` set when the bytes are no PNG or JPEG, damaged, or larger than maxSide either way.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide, std::string& why);
// Loads the decoders once, from the main thread, before any worker decodes.
void PrepareImageDecoding();
// Frees what decoding keeps for the calling thread (the decoders' error texts); a worker calls it as it ends.
void EndImageDecodingOnThisThread();

}  // namespace engine
