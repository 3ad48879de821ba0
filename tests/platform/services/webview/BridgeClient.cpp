/*
 * A small blocking HTTP client for tests: one function sends raw request bytes over a new TCP
 * connection and splits the reply, the other builds a request with the headers a page would send.
 * Requests pass through unchecked, so tests can also send malformed ones.
 */
#include "platform/services/webview/BridgeClient.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

namespace testsupport {

RawAnswer Exchange(int port, const std::string& request, const std::string& address,
                   std::chrono::milliseconds patience) {
  RawAnswer answer;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return answer;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &target.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    close(fd);
    return answer;
  }
  // Set before any data moves, so a server that hangs up without answering differs from one that
  // can't be reached.
  answer.connected = true;
  std::size_t sent = 0;
  while (sent < request.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; SIGPIPE would end the test process.
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string received;
  // One deadline for the whole answer, which ends when the peer closes or time runs out;
  // Content-Length is not consulted.
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  const std::size_t split = received.find("\r\n\r\n");
  // Without a blank line split is npos, and everything received becomes the head.
  answer.head = received.substr(0, split);
  if (split != std::string::npos) answer.body = received.substr(split + 4);
  if (received.starts_with("HTTP/1.1 ") && received.size() >= 12)
    std::from_chars(received.data() + 9, received.data() + 12, answer.status);
  return answer;
}

std::string PageRequest(int port, const std::string& method, const std::string& path, const std::string& body,
                        const std::string& extraHeaders) {
  const std::string authority = "127.0.0.1:" + std::to_string(port);
  std::string request = method + " " + path + " HTTP/1.1\r\nHost: " + authority + "\r\n";
  if (method == "POST") {
    request += "Origin: http://" + authority + "\r\nContent-Type: text/plain;charset=UTF-8\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  // Extra headers must each end in their own line break; the one added here closes the header
  // block.
  request += extraHeaders + "\r\n" + body;
  return request;
}

}  // namespace testsupport
