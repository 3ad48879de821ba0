#pragma once
// Strict parsing of one HTTP/1.1 request as it arrives on the web view's loopback endpoint. Only what a
// browser's page load and fetch() need is accepted: origin-form targets, a Content-Length body, no chunked or
// folded headers. Everything else gets a status code the server answers with before closing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::webview {

struct RequestLimits {
  std::size_t maxHeaderBytes = 8 * 1024;  // request line and headers with the blank line
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t maxHeaders = 64;
};

struct HttpRequest {
  std::string method;
  std::string path;                                          // the target without its query
  std::string query;                                         // after '?', without it
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, values trimmed
  std::string body;

  // The value of the only header of that (lower-case) name; nullopt when absent.
  std::optional<std::string_view> Header(std::string_view lowerName) const;
};

struct ParseResult {
  enum class State { NeedMore, Complete, Bad };
  State state = State::NeedMore;
  int status = 0;  // the refusal's status code when Bad
  HttpRequest request;
};

// Parses the bytes received so far on one connection.
ParseResult ParseRequest(std::string_view received, const RequestLimits& limits = {});

}  // namespace engine::webview
