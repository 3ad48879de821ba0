/*
 * Turns PNG or JPEG bytes into rows of 32-bit pixels. DecodeImage tells the format by its
 * signature, reads the size from the header with its own small parsers, and lets SDL_image decode
 * only when that size is within the limit. The decoded surface is then converted to one pixel
 * format and copied out without row padding.
 */
#include "platform/services/http/ImageDecode.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Goes through unsigned char so that 0xFF reads as 255 and not as a negative number. Callers check
// the range first.
unsigned Byte(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
// Big-endian: the bytes 0x01 0x90 give 256 + 144 = 400.
unsigned Be16(std::string_view b, std::size_t i) { return Byte(b, i) << 8 | Byte(b, i + 1); }
std::uint32_t Be32(std::string_view b, std::size_t i) { return Be16(b, i) << 16 | Be16(b, i + 2); }

std::optional<std::pair<int, int>> PngSize(std::string_view b) {
  // The signature takes 8 bytes, the chunk length 4 and "IHDR" 4, so width starts at 16, height at
  // 20, and both end at 24.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  const std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the markers up to the first start-of-frame, which carries the size.
std::optional<std::pair<int, int>> JpegSize(std::string_view b) {
  // Skips the two-byte start marker that SniffImage has matched.
  std::size_t i = 2;
  while (i + 1 < b.size()) {
    if (Byte(b, i) != 0xFF) return std::nullopt;
    while (i < b.size() && Byte(b, i) == 0xFF) ++i;
    if (i >= b.size()) return std::nullopt;
    const unsigned marker = Byte(b, i++);
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA || i + 2 > b.size()) return std::nullopt;
    const unsigned length = Be16(b, i);
    // C4, C8 and CC lie in the range but are not frame headers.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // The segment holds its length (2 bytes), precision (1), height (2) and width (2), 7 in all,
      // so height is at offset 3 and width at 5.
      if (length < 7 || i + 7 > b.size()) return std::nullopt;
      const int h = static_cast<int>(Be16(b, i + 3)), w = static_cast<int>(Be16(b, i + 5));
      if (w == 0 || h == 0) return std::nullopt;
      return std::pair{w, h};
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes, so a length of 16 moves i exactly to the next marker.
    i += length;
  }
  return std::nullopt;
}

}  // namespace

ImageKind SniffImage(std::string_view bytes) {
  if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return ImageKind::Png;
  if (bytes.size() >= 3 && Byte(bytes, 0) == 0xFF && Byte(bytes, 1) == 0xD8 && Byte(bytes, 2) == 0xFF)
    return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

std::optional<std::pair<int, int>> ImageSize(std::string_view bytes) {
  switch (SniffImage(bytes)) {
    case ImageKind::Png:
      return PngSize(bytes);
    case ImageKind::Jpeg:
      return JpegSize(bytes);
    case ImageKind::Unknown:
      break;
  }
  return std::nullopt;
}

void PrepareImageDecoding() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

void EndImageDecodingOnThisThread() { SDL_TLSCleanup(); }

std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide, std::string& why) {
  const ImageKind kind = SniffImage(bytes);
  if (kind == ImageKind::Unknown) {
    why = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  const auto size = ImageSize(bytes);
  if (!size) {
    why = "the picture's header is damaged";
    return std::nullopt;
  }
  // Checked before decoding, so a small file that announces a huge picture costs no pixel memory.
  // A side equal to maxSide passes.
  if (size->first > maxSide || size->second > maxSide) {
    why = "the picture is " + std::to_string(size->first) + " x " + std::to_string(size->second) +
          " pixels, more than " + std::to_string(maxSide) + " either way";
    return std::nullopt;
  }
  PrepareImageDecoding();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    why = SDL_GetError();
    return std::nullopt;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(
      kind == ImageKind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw), SDL_FreeSurface);
  // The two loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  if (!loaded) {
    why = std::string("the picture cannot be decoded: ") + IMG_GetError();
    return std::nullopt;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA8888, 0), SDL_FreeSurface);
  // The limit was checked against the header's size, so a surface of another size is refused.
  if (!rgba || rgba->w != size->first || rgba->h != size->second) {
    why = "the picture cannot be decoded";
    return std::nullopt;
  }
  DecodedImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Rows are found by pitch, which is in bytes and may include padding; only width pixels of
    // each are copied.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * rgba->pitch);
    std::copy(row, row + image.width, image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
  }
  return image;
}

}  // namespace engine
