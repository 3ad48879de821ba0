#pragma once
// libcurl's URL parser as the client and the remote host use it: a handle that frees itself, parts as text.
#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <string>

namespace engine {

using CurlUrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// The part as text; empty when the URL has none.
inline std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  std::string out;
  if (curl_url_get(url, part, &text, flags) == CURLUE_OK && text) out = text;
  curl_free(text);
  return out;
}

// The scheme in lower case ("HTTPS" and "https" are one scheme).
inline std::string UrlScheme(CURLU* url) {
  std::string scheme = UrlPart(url, CURLUPART_SCHEME);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

}  // namespace engine
