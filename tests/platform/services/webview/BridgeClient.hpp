#pragma once
// A raw HTTP client for the web view's loopback endpoint: sends bytes exactly as given and reads the answer
// until the server closes, so malformed and hostile requests can be written out by hand.
#include <chrono>
#include <string>

namespace testsupport {

struct RawAnswer {
  bool connected = false;
  int status = 0;  // 0 when nothing parseable came back
  std::string head;
  std::string body;
};

RawAnswer Exchange(int port, const std::string& request, const std::string& address = "127.0.0.1",
                   std::chrono::milliseconds patience = std::chrono::seconds(10));

// A request the way a browser on the page sends it: Host and Origin of the endpoint.
std::string PageRequest(int port, const std::string& method, const std::string& path, const std::string& body = {},
                        const std::string& extraHeaders = {});

}  // namespace testsupport
