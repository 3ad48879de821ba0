/*
 * Answers HTTP requests on background threads: one thread accepts, and each connection gets a
 * further thread that reads one request, counts its path, asks the handler for an answer and
 * writes it in the shape asked for. The waiting loops poll stopping_, so the destructor can set it
 * and then join. mutex_ guards the request counts and the list of connection threads. The handler
 * runs outside that lock, so several connections can be inside it at once.
 */
#include "support/LoopbackServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

const char* Reason(int code) {
  switch (code) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("no socket");
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname reads the choice back below.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0) {
    ::close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last: the thread uses listener_ at once, and a throw above must not leave a running
  // thread behind.
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  // Joined before the swap, since after this nothing adds to connections_ or polls listener_.
  acceptor_.join();
  ::close(listener_);
  std::vector<std::thread> connections;
  {
    // Taken out under the lock but joined outside it: Serve needs mutex_ to count its request, so
    // joining while holding it could deadlock.
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  for (auto& t : connections) t.join();
}

LoopbackServer::Handler LoopbackServer::ServeFolder(std::filesystem::path folder) {
  return [folder = std::move(folder)](const std::string& path) {
    if (path.find("..") != std::string::npos || path.empty() || path[0] != '/') return HttpAnswer::NotFound();
    std::ifstream in(folder / path.substr(1), std::ios::binary);
    if (!in) return HttpAnswer::NotFound();
    std::stringstream body;
    body << in.rdbuf();
    return HttpAnswer::Text(body.str());
  };
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  // find instead of operator[], so asking about a path adds no entry.
  return it == requests_.end() ? 0 : it->second;
}

int LoopbackServer::TotalRequests() const {
  std::lock_guard lock(mutex_);
  int total = 0;
  for (auto& [path, count] : requests_) total += count;
  return total;
}

void LoopbackServer::Accept() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    // The timeout bounds how long a stop goes unnoticed.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, socket] {
      Serve(socket);
      ::close(socket);
    });
  }
}

// Waits up to `milliseconds`; false when the server stops or the client hung up meanwhile.
bool LoopbackServer::Pause(int socket, int milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!stopping_ && std::chrono::steady_clock::now() < until) {
    pollfd p{socket, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      char ignored[512];
      // Reads and drops what the client sends, so that the next poll does not wake for the same
      // bytes; 0 means the client closed its side.
      if (::recv(socket, ignored, sizeof ignored, MSG_DONTWAIT) == 0) return false;
      if (p.revents & (POLLHUP | POLLERR)) return false;
    }
  }
  return !stopping_;
}

bool LoopbackServer::Send(int socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into an error return
    // instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

void LoopbackServer::Serve(int socket) {
  std::string request;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (request.find("\r\n\r\n") == std::string::npos) {
    // Returning here closes the connection with no answer and no count.
    if (stopping_ || std::chrono::steady_clock::now() > giveUp || request.size() > 65536) return;
    pollfd p{socket, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  std::istringstream line(request.substr(0, request.find("\r\n")));
  std::string method, path;
  // "GET /a?b=1 HTTP/1.1" gives the path "/a?b=1": a query stays part of the counted key.
  line >> method >> path;
  {
    std::lock_guard lock(mutex_);
    ++requests_[path];
  }
  const HttpAnswer answer = handler_(path);
  using Shape = HttpAnswer::Shape;
  if (answer.shape == Shape::Hang) {
    while (Pause(socket, 100)) {
    }
    return;
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.code) + " " + Reason(answer.code) + "\r\n";
  if (answer.shape != Shape::NoLength) {
    // A body of 8 bytes announces 17; the extra one makes even an empty body fall short.
    const std::size_t announced = answer.shape == Shape::CutShort ? answer.body.size() * 2 + 1 : answer.body.size();
    head += "Content-Length: " + std::to_string(announced) + "\r\n";
  }
  for (auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (!Send(socket, head)) return;
  if (answer.shape == Shape::Trickle) {
    for (char c : answer.body)
      if (!Send(socket, std::string(1, c)) || !Pause(socket, 100)) return;
    return;
  }
  Send(socket, answer.body);
}

}  // namespace testsupport
