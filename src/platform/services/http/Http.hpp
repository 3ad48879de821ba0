#pragma once
// Downloads over https, http and file URLs on a few worker threads (libcurl). A request's result always
// arrives on the main thread through MainThreadQueue::Main(), never inside Get, and never after the request
// was cancelled or the client shut down. Certificates are always checked; redirects are bounded and may only
// lead to http or https; a file URL is read only inside the folder its options name; every body is capped
// while it is received. Get, Cancel and Shutdown are for the main thread; the engine's shutdown stops the
// workers, and the next Get starts them again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/render/Texture.hpp"

namespace engine {

enum class HttpStatus {
  Ok,
  BadUrl,              // not a URL at all
  ProtocolNotAllowed,  // not http, https or file (also a redirect elsewhere, or a file URL where none may be read)
  OutsideFolder,       // a file URL that leads out of its folder
  NotFound,            // 404 or 410, or no such file
  HttpError,           // any other answer that is not 2xx
  Timeout,
  TooLarge,
  Truncated,           // the connection closed before the announced length arrived
  CertificateRefused,  // the server's certificate is not trusted or does not name the host
  TooManyRedirects,
  ConnectionFailed,
  NotAnImage,  // an image request whose body is no PNG or JPEG we may decode
  Failed,      // anything else; the error text says what
};
const char* HttpStatusName(HttpStatus status);

struct HttpOptions {
  double connectTimeoutSeconds = 5;
  double timeoutSeconds = 10;  // the whole request, redirects included
  std::size_t maxBytes = 1u << 20;
  int maxRedirects = 3;
  std::string caFile;              // PEM bundle trusted instead of the system's; empty: the system's
  std::filesystem::path fileRoot;  // file URLs must lead inside it; empty: file URLs are refused
  int maxImageSide = 1024;         // image requests: wider or taller pictures are refused before decoding
};

struct HttpResult {
  HttpStatus status = HttpStatus::Failed;
  long httpCode = 0;  // the last answer's code (0 for file URLs and requests that got no answer)
  std::string body;
  std::string error;  // empty when ok
  std::string url;    // as asked

  bool ok() const { return status == HttpStatus::Ok; }
};

struct HttpImageResult {
  HttpResult http;        // its body is the encoded picture
  TextureHandle texture;  // null unless http.ok()
};

using HttpRequestId = std::uint64_t;

class Http {
 public:
  using Done = std::function<void(HttpResult)>;
  using ImageDone = std::function<void(HttpImageResult)>;
  // Requests beyond this many wait for a free worker.
  static constexpr std::size_t kWorkers = 4;

  static HttpRequestId Get(std::string url, HttpOptions options, Done done);
  // A GET whose body must be a PNG or JPEG picture, decoded into a texture on the main thread's delivery.
  static HttpRequestId GetImage(std::string url, HttpOptions options, ImageDone done);
  // The request's callback never runs; a transfer under way is aborted.
  static void Cancel(HttpRequestId id);
  // Cancels every request and joins the workers; callbacks not yet run never run.
  static void Shutdown();
  // Requests queued or under way.
  static std::size_t Active();
  static std::size_t Workers();
};

}  // namespace engine
