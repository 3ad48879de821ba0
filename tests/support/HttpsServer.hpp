#pragma once
// An HTTPS server for tests: `openssl s_server -WWW` on 127.0.0.1 serving a folder, with a throw-away CA and
// a server certificate for 127.0.0.1 made by the openssl command when it starts. ok() is false (and why()
// says why) when the command is missing or the server does not come up. The destructor ends it.
#include <sys/types.h>

#include <string>

namespace testsupport {

class HttpsServer {
 public:
  explicit HttpsServer(const std::string& folder);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  // The CA that signed the server's certificate (PEM).
  const std::string& caFile() const { return caFile_; }
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  std::string why_;
  std::string caFile_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace testsupport
