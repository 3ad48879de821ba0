#pragma once
// A small HTTP/1.1 server for tests on 127.0.0.1 and an ephemeral port. Each request is answered by a
// handler (or from a folder) on a thread of its own; answers can be made broken on purpose: hanging,
// trickling, cut short, or without a length. The destructor stops it and joins every thread; a hanging
// answer ends then too.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpAnswer {
  enum class Shape {
    Whole,     // status line, headers with the length, the body
    NoLength,  // no Content-Length: the body ends when the connection closes
    CutShort,  // announces twice the body's length, sends the body, closes
    Hang,      // reads the request and says nothing until the client or the server gives up
    Trickle,   // announces the length and sends one byte every 100 ms
  };
  int code = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  Shape shape = Shape::Whole;

  static HttpAnswer Text(std::string body, int code = 200) { return {code, std::move(body), {}, Shape::Whole}; }
  static HttpAnswer Redirect(const std::string& location, int code = 302) {
    return {code, {}, {{"Location", location}}, Shape::Whole};
  }
  static HttpAnswer NotFound() { return Text("not here", 404); }
};

class LoopbackServer {
 public:
  using Handler = std::function<HttpAnswer(const std::string& path)>;

  explicit LoopbackServer(Handler handler);
  // Files of the folder by their path under it; anything else (or a path with "..") is 404.
  static Handler ServeFolder(std::filesystem::path folder);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (which starts with '/').
  std::string Url(const std::string& path = "/") const;
  int Requests(const std::string& path) const;
  int TotalRequests() const;

 private:
  void Accept();
  void Serve(int socket);
  bool Send(int socket, const std::string& bytes);
  bool Pause(int socket, int milliseconds);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::map<std::string, int> requests_;
};

}  // namespace testsupport
