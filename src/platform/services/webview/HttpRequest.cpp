/*
 * Turns the bytes received so far into a parsed request, a refusal status or a call for more
 * bytes. Nothing is kept between calls, so the caller passes the whole buffer again after each
 * read. The head is split into request line and header lines, whose characters are checked, and
 * the body is taken once Content-Length bytes have arrived.
 */
#include "platform/services/webview/HttpRequest.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace engine::webview {
namespace {

bool IsTokenChar(char c) {
  constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kExtra.find(c) != std::string_view::npos;
}

// Bytes from 0x80 up pass, while control characters other than tab, a lone CR or LF among them, do
// not.
bool IsValueChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
}

// Target characters: printable ASCII without space; percent-escapes stay as they are.
bool IsTargetChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7f;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

ParseResult Bad(int status) {
  ParseResult result;
  result.state = ParseResult::State::Bad;
  result.status = status;
  return result;
}

// Headers whose repetition would let two readers disagree about the request.
constexpr std::array<std::string_view, 5> kSingleHeaders = {"host", "content-length", "content-type", "origin",
                                                            "transfer-encoding"};

}  // namespace

// The view points into headers and is valid until the list changes or the request is destroyed; of
// repeated names the first wins.
std::optional<std::string_view> HttpRequest::Header(std::string_view lowerName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerName) return std::string_view(value);
  return std::nullopt;
}

ParseResult ParseRequest(std::string_view received, const RequestLimits& limits) {
  const std::size_t end = received.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Without a limit here a peer that never ends its headers would grow the buffer without bound.
    if (received.size() > limits.maxHeaderBytes) return Bad(431);
    return {};
  }
  const std::size_t headEnd = end + 4;
  if (headEnd > limits.maxHeaderBytes) return Bad(431);

  // The head keeps the line end of its last line, so the searches below find one for every line.
  // In "GET / HTTP/1.1\r\n\r\n" end is 14, the head is 16 bytes long and a body would start at 18.
  std::string_view head = received.substr(0, end + 2);
  ParseResult result;
  HttpRequest& request = result.request;

  const std::size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  head.remove_prefix(lineEnd + 2);
  // Splitting at the first and last space leaves extra spaces in the target, where IsTargetChar
  // refuses them.
  const std::size_t firstSpace = line.find(' ');
  const std::size_t lastSpace = line.rfind(' ');
  if (firstSpace == std::string_view::npos || firstSpace == 0 || lastSpace == firstSpace) return Bad(400);
  const std::string_view method = line.substr(0, firstSpace);
  const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = line.substr(lastSpace + 1);
  if (!std::all_of(method.begin(), method.end(), IsTokenChar)) return Bad(400);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Bad(version.starts_with("HTTP/") ? 505 : 400);
  if (target.empty() || target.front() != '/' || !std::all_of(target.begin(), target.end(), IsTargetChar))
    return Bad(400);
  request.method = method;
  const std::size_t question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string_view::npos) request.query = target.substr(question + 1);

  while (!head.empty()) {
    const std::size_t next = head.find("\r\n");
    const std::string_view field = head.substr(0, next);
    head.remove_prefix(next + 2);
    // Folded continuation lines are obsolete and a smuggling tool.
    if (field.empty() || field.front() == ' ' || field.front() == '\t') return Bad(400);
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return Bad(400);
    const std::string_view name = field.substr(0, colon);
    const std::string_view value = Trim(field.substr(colon + 1));
    if (!std::all_of(name.begin(), name.end(), IsTokenChar) || !std::all_of(value.begin(), value.end(), IsValueChar))
      return Bad(400);
    if (request.headers.size() == limits.maxHeaders) return Bad(431);
    // Lowering comes before the duplicate search, so "Host" and "host" count as the same header.
    std::string lowerName(name);
    std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(), Lower);
    if (std::find(kSingleHeaders.begin(), kSingleHeaders.end(), lowerName) != kSingleHeaders.end() &&
        request.Header(lowerName))
      return Bad(400);
    request.headers.emplace_back(std::move(lowerName), std::string(value));
  }

  // Chunked bodies are not decoded, so the end of the body would be unknown here.
  if (request.Header("transfer-encoding")) return Bad(501);
  std::size_t length = 0;
  if (auto text = request.Header("content-length")) {
    if (text->empty() || !std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Bad(400);
    // Nine digits reach at most 999999999, which fits length, so from_chars cannot overflow;
    // leading zeros count as digits.
    if (text->size() > 9) return Bad(413);
    std::from_chars(text->data(), text->data() + text->size(), length);
    if (length > limits.maxBodyBytes) return Bad(413);
  }
  // headEnd lies within received, so the subtraction cannot wrap. An incomplete body reports
  // NeedMore, and bytes past a complete one are left out.
  if (received.size() - headEnd < length) return {};
  request.body = received.substr(headEnd, length);
  result.state = ParseResult::State::Complete;
  return result;
}

}  // namespace engine::webview
