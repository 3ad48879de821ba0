/*
 * Serves one HTML page to a browser over a loopback socket and carries text messages between that
 * page and the game. A worker thread polls the wake-up pipe, the listening socket and the open
 * connections, taking a connection from reading through routing to writing and closing. A POSTed
 * message goes to the main thread under a ticket, and its HTTP answer waits until the handler has
 * run or the answer timeout passes, then takes whatever the outbox holds. Start must succeed
 * before there is an address to open.
 */
#include "platform/services/webview/BridgeServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"

namespace engine::webview {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBridgeTag = "<script src=\"bridge.js\" async></script>";

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 431:
      return "Request Header Fields Too Large";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Error";
  }
}

// Content-Length counts the bytes of the body. Each header in extraHeaders must bring its own line
// end, as the Allow callers do.
std::string Response(int status, std::string_view contentType, std::string_view body,
                     std::string_view extraHeaders = {}) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  out += "Content-Type: ";
  out += contentType;
  out += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n";
  out += extraHeaders;
  out += "Connection: close\r\n\r\n";
  out += body;
  return out;
}

std::string ErrorResponse(int status, std::string_view extraHeaders = {}) {
  return Response(status, "text/plain; charset=utf-8", std::string(Reason(status)) + "\n", extraHeaders);
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// After `<head ...>`, else after `<html ...>`, else in front: the bridge loads before the page's own scripts
// run in most cases, and the page's ready-event path covers the rest.
std::string WithBridge(std::string html) {
  // Lowering changes ASCII letters alone and keeps the length, so an offset found here is valid in
  // html too. With an html tag at 0 to 5 and a head tag at 6 to 11, the script goes in at 12.
  const std::string lower = ToLower(html);
  std::size_t at = 0;
  for (const char* tag : {"<head", "<html"}) {
    const std::size_t open = lower.find(tag);
    if (open == std::string::npos) continue;
    const std::size_t close = lower.find('>', open);
    if (close == std::string::npos) continue;
    at = close + 1;
    break;
  }
  html.insert(at, kBridgeTag);
  return html;
}

// The secret is compared in constant time so its bytes cannot be guessed one by one from answer times.
bool SameSecret(std::string_view given, std::string_view secret) {
  if (given.size() != secret.size()) return false;
  unsigned char diff = 0;
  // Each differing bit sticks in diff: 'a' against 'b' is 0x61 ^ 0x62 = 0x03, and no later equal
  // byte clears it.
  for (std::size_t i = 0; i < secret.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ secret[i]);
  return diff == 0;
}

// Returns 16 random bytes as 32 lower-case hex digits, which need no escaping in a path; byte 0x3f
// becomes "3f". The loop is needed because getrandom may be interrupted or hand over fewer bytes
// than asked.
std::optional<std::string> MakeSecret() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex;
}

bool IsTextPlain(std::string_view contentType) {
  const std::string lower = ToLower(contentType);
  const std::string_view type = std::string_view(lower).substr(0, lower.find(';'));
  return type == "text/plain";
}

}  // namespace

// The script queues its fetches on one promise chain and catches failures inside each link, so a
// refused message does not block the following ones. The answer is a JSON array of strings, and
// each entry becomes a "message" event. A second load finds the bridge in place and leaves it
// alone.
const std::string& BridgeServer::BridgeScript() {
  static const std::string script = R"JS((() => {
  'use strict';
  if (window.dirtlineBridge) return;
  const bridge = new EventTarget();
  let chain = Promise.resolve();
  // Messages keep their order: each waits for the game's answer to the one before.
  bridge.postMessage = (text) => {
    const body = String(text);
    chain = chain.then(async () => {
      try {
        const response = await fetch('message', {
          method: 'POST', body, cache: 'no-store', headers: { 'Content-Type': 'text/plain;charset=UTF-8' } });
        if (!response.ok) {
          console.warn('dirtlineBridge: the game refused the message (' + response.status + ')');
          return;
        }
        for (const data of await response.json()) bridge.dispatchEvent(new MessageEvent('message', { data }));
      } catch (error) {
        console.warn('dirtlineBridge: no answer from the game: ' + error);
      }
    });
    return chain;
  };
  window.dirtlineBridge = bridge;
  window.dispatchEvent(new Event('dirtlinebridgeready'));
})();
)JS";
  return script;
}

// What the main thread and the worker share. The handler is touched on the main thread only.
struct BridgeServer::Shared {
  std::mutex mutex;
  std::string document;
  bool hasDocument = false;
  std::deque<std::string> outbox;
  std::unordered_set<std::uint64_t> waiting;  // messages whose answer is held
  std::unordered_set<std::uint64_t> handled;  // of those, the ones the game has handled
  std::atomic<std::size_t> refused{0};
  int wakeWrite = -1;
  MessageHandler handler;

  void Wake() const {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
  }
};

struct BridgeServer::Worker {
  // A bad request or a plain GET goes from Reading to Writing, an accepted message stops at
  // Awaiting in between, and Draining is the last phase before the socket is closed.
  enum class Phase { Reading, Awaiting, Writing, Draining };
  struct Connection {
    int fd = -1;
    Phase phase = Phase::Reading;
    std::string in;
    std::string out;
    std::size_t sent = 0;
    Clock::time_point deadline;
    std::uint64_t ticket = 0;
  };

  BridgeServer& server;
  std::shared_ptr<Shared> shared;
  int listenFd = -1;
  int wakeRead = -1;
  std::atomic<bool> stop{false};
  std::vector<Connection> connections;
  std::uint64_t nextTicket = 1;
  std::thread thread;

  Worker(BridgeServer& owner, std::shared_ptr<Shared> state) : server(owner), shared(std::move(state)) {}

  // After a failed Start there is no thread, and this just closes what was opened so far.
  // Otherwise stop is set before the wake-up so that the worker sees it, and the sockets are
  // closed after the join because the thread uses them until then.
  ~Worker() {
    if (thread.joinable()) {
      stop = true;
      shared->Wake();
      thread.join();
    }
    for (Connection& c : connections) close(c.fd);
    if (listenFd >= 0) close(listenFd);
    if (wakeRead >= 0) close(wakeRead);
  }

  void Send(Connection& c, std::string response, int status) {
    if (status >= 400) ++shared->refused;
    c.out = std::move(response);
    c.sent = 0;
    c.phase = Phase::Writing;
    c.deadline = Clock::now() + server.limits_.requestTimeout;
  }

  // Ends the wait of a message, handled or timed out. With the ticket erased from both sets, a
  // handler finishing later finds it gone and leaves no entry behind. The outbox is emptied whole,
  // so queued messages go with whichever answer leaves first.
  void Answer(Connection& c) {
    nlohmann::json messages = nlohmann::json::array();
    {
      std::lock_guard lock(shared->mutex);
      shared->waiting.erase(c.ticket);
      shared->handled.erase(c.ticket);
      for (std::string& m : shared->outbox) messages.push_back(std::move(m));
      shared->outbox.clear();
    }
    // dump throws on invalid UTF-8 by default, and an exception leaving the worker thread would
    // end the process; replace puts U+FFFD in the place of bad bytes.
    const std::string body = messages.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Send(c, Response(200, "application/json; charset=utf-8", body), 200);
  }

  // Host, origin and secret are checked before path and method, so a caller without the secret
  // gets the same 403 whatever it asked for.
  void Route(Connection& c, const HttpRequest& request) {
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.port_);
    const auto host = request.Header("host");
    const auto from = request.Header("origin");
    const auto site = request.Header("sec-fetch-site");
    // A page of another site, or one reached through a rebound host name, is not ours to answer.
    if (!host || *host != origin.substr(7) || (from && *from != origin) ||
        (site && *site != "same-origin" && *site != "none"))
      return Send(c, ErrorResponse(403), 403);
    // ParseRequest guarantees a leading slash, so the removal is valid. With a secret s,
    // "/s/message" splits into s and "message", while "/s/" gives an empty rest, which is the
    // document; "/s" has no second slash and is refused.
    std::string_view path = request.path;
    path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos || !SameSecret(path.substr(0, slash), server.secret_))
      return Send(c, ErrorResponse(403), 403);
    const std::string_view rest = path.substr(slash + 1);

    if (rest.empty() || rest == "bridge.js") {
      if (request.method != "GET") return Send(c, ErrorResponse(405, "Allow: GET\r\n"), 405);
      if (rest == "bridge.js") return Send(c, Response(200, "text/javascript; charset=utf-8", BridgeScript()), 200);
      std::string document;
      {
        std::lock_guard lock(shared->mutex);
        if (!shared->hasDocument) return Send(c, ErrorResponse(404), 404);
        document = shared->document;
      }
      return Send(c,
                  Response(200, "text/html; charset=utf-8", document,
                           "Content-Security-Policy: default-src 'self'; script-src 'self' 'unsafe-inline'; "
                           "style-src 'self' 'unsafe-inline'; frame-ancestors 'none'\r\n"),
                  200);
    }
    if (rest == "message") {
      if (request.method != "POST") return Send(c, ErrorResponse(405, "Allow: POST\r\n"), 405);
      // Browsers always name the origin of a POST; a request without one is no page of ours.
      if (!from) return Send(c, ErrorResponse(403), 403);
      const auto type = request.Header("content-type");
      if (!type || !IsTextPlain(*type)) return Send(c, ErrorResponse(415), 415);
      // The ticket enters waiting before the task is posted; otherwise the main thread could
      // finish first, not find it and leave the page waiting for the timeout.
      c.ticket = nextTicket++;
      {
        std::lock_guard lock(shared->mutex);
        shared->waiting.insert(c.ticket);
      }
      c.phase = Phase::Awaiting;
      c.deadline = Clock::now() + server.limits_.answerTimeout;
      // A weak pointer lets a queued task outlive the server: once the shared state is gone it
      // returns without calling the handler.
      std::weak_ptr<Shared> weak = shared;
      MainThreadQueue::Main().Post([weak, ticket = c.ticket, message = request.body] {
        const std::shared_ptr<Shared> state = weak.lock();
        if (!state) return;
        // Copying the handler keeps it alive if it replaces itself during the call. The mutex is
        // not held here because the handler may call PostMessage, which locks it.
        if (MessageHandler handler = state->handler) handler(message);
        {
          std::lock_guard lock(state->mutex);
          if (state->waiting.count(ticket) > 0) state->handled.insert(ticket);
        }
        state->Wake();
      });
      return;
    }
    Send(c, ErrorResponse(404), 404);
  }

  // Empties the socket until recv would block. The buffered bytes are parsed from the start again
  // after each chunk, and a finished or bad request changes the phase, so whatever arrives
  // afterwards is read and dropped.
  void Read(Connection& c) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        if (c.phase != Phase::Reading) continue;  // draining, or bytes past the request
        c.in.append(buffer, static_cast<std::size_t>(n));
        const ParseResult parsed = ParseRequest(c.in, server.limits_.request);
        if (parsed.state == ParseResult::State::Bad) Send(c, ErrorResponse(parsed.status), parsed.status);
        if (parsed.state == ParseResult::State::Complete) Route(c, parsed.request);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0 && errno == EINTR) continue;
      // A peer that only closed its sending side after a whole request still gets the answer.
      if (n < 0 || c.phase == Phase::Reading || c.phase == Phase::Draining) {
        // The minimum deadline has passed by definition, so Run closes the connection at the end
        // of this pass.
        c.phase = Phase::Draining;
        c.deadline = Clock::time_point::min();
      }
      return;
    }
  }

  void Write(Connection& c) {
    while (c.sent < c.out.size()) {
      // MSG_NOSIGNAL turns a write to a closed peer into an error; the default SIGPIPE would end
      // the process.
      const ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      c.deadline = Clock::time_point::min();
      c.phase = Phase::Draining;
      return;
    }
    // Reading on until the peer closes lets it see the whole answer even when it sent more than was read.
    shutdown(c.fd, SHUT_WR);
    c.phase = Phase::Draining;
    c.deadline = Clock::now() + std::chrono::seconds(1);
  }

  void Accept() {
    for (;;) {
      const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      if (connections.size() >= server.limits_.maxConnections) {
        ++shared->refused;
        close(fd);
        continue;
      }
      Connection c;
      c.fd = fd;
      c.deadline = Clock::now() + server.limits_.requestTimeout;
      connections.push_back(std::move(c));
    }
  }

  // One pass polls, drains the pipe, advances the connections, removes the finished ones and
  // accepts new ones last, so connection i matches poll entry i + 2 throughout the loop.
  void Run() {
    std::vector<pollfd> fds;
    while (!stop) {
      fds.clear();
      fds.push_back({wakeRead, POLLIN, 0});
      fds.push_back({listenFd, POLLIN, 0});
      Clock::time_point next = Clock::now() + std::chrono::seconds(1);
      for (const Connection& c : connections) {
        const short events = c.phase == Phase::Writing ? POLLOUT : c.phase == Phase::Awaiting ? 0 : POLLIN;
        fds.push_back({c.fd, events, 0});
        next = std::min(next, c.deadline);
      }
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
      // The cast rounds down, so 1 is added to avoid waking just before a deadline: 2.7 ms becomes
      // 2, then waits 3. The clamp turns a passed deadline into an immediate return.
      poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait + 1, 0, 1000)));
      if (stop) break;
      if (fds[0].revents & POLLIN) {
        char drain[64];
        // Emptied before handled is checked: a task finishing after the check writes a new byte,
        // and the next poll returns at once. The read end does not block, so an empty pipe ends
        // the loop.
        while (read(wakeRead, drain, sizeof drain) > 0) {
        }
      }
      for (std::size_t i = 0; i < connections.size(); ++i) {
        Connection& c = connections[i];
        const short revents = fds[i + 2].revents;
        if (c.phase == Phase::Awaiting) {
          bool done = false;
          {
            std::lock_guard lock(shared->mutex);
            done = shared->handled.count(c.ticket) > 0;
          }
          if (done || Clock::now() >= c.deadline) Answer(c);
        } else if (revents & (POLLIN | POLLHUP | POLLERR)) {
          Read(c);
        }
        // A new answer is tried without a poll round for POLLOUT, as the socket buffer usually has
        // room.
        if (c.phase == Phase::Writing && ((revents & POLLOUT) || c.sent == 0)) Write(c);
        if (c.phase == Phase::Reading && Clock::now() >= c.deadline) Send(c, ErrorResponse(408), 408);
      }
      std::erase_if(connections, [](const Connection& c) {
        const bool finished = c.phase == Phase::Draining && Clock::now() >= c.deadline;
        if (finished) close(c.fd);
        return finished;
      });
      if (fds[1].revents & POLLIN) Accept();
    }
  }
};

BridgeServer::BridgeServer(ServerLimits limits) : limits_(limits), shared_(std::make_shared<Shared>()) {}

BridgeServer::~BridgeServer() {
  // The worker goes first: its destructor wakes the thread through wakeWrite, and the thread reads
  // limits_, port_ and secret_ until it is joined.
  worker_.reset();
  if (shared_->wakeWrite >= 0) close(shared_->wakeWrite);
}

// The worker stays in a local until its thread runs, so a failure on the way closes the
// descriptors it was given and leaves worker_ null for another try. On a running server the call
// returns true and changes nothing.
bool BridgeServer::Start() {
  if (worker_) return true;
  const std::optional<std::string> secret = MakeSecret();
  if (!secret) {
    Log::Warning("Web view: no random source for the page's address ({})", std::strerror(errno));
    return false;
  }
  auto worker = std::make_unique<Worker>(*this, shared_);
  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    Log::Warning("Web view: cannot make the wake-up pipe ({})", std::strerror(errno));
    return false;
  }
  worker->wakeRead = pipeFds[0];
  // Left from an earlier Start that failed after making its pipe.
  if (shared_->wakeWrite >= 0) close(shared_->wakeWrite);
  shared_->wakeWrite = pipeFds[1];

  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    Log::Warning("Web view: cannot listen on 127.0.0.1 ({})", std::strerror(errno));
    if (fd >= 0) close(fd);
    return false;
  }
  worker->listenFd = fd;
  // Both are set before the thread starts and stay unchanged while it runs, so the worker reads
  // them without a lock.
  port_ = ntohs(address.sin_port);
  secret_ = *secret;
  try {
    worker->thread = std::thread([w = worker.get()] { w->Run(); });
  } catch (const std::system_error& e) {
    Log::Warning("Web view: cannot start the endpoint's thread ({})", e.what());
    return false;
  }
  worker_ = std::move(worker);
  return true;
}

std::string BridgeServer::PageAddress() const {
  if (!worker_) return {};
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + secret_ + "/";
}

void BridgeServer::SetDocument(std::string html) {
  std::string document = WithBridge(std::move(html));
  std::lock_guard lock(shared_->mutex);
  shared_->document = std::move(document);
  shared_->hasDocument = true;
}

void BridgeServer::SetMessageHandler(MessageHandler handler) { shared_->handler = std::move(handler); }

// Nothing is pushed to the page: the message waits in the outbox until Answer collects it with the
// page's current or next message. With the limit at 64, a 65th pushes out the oldest.
void BridgeServer::PostMessage(std::string message) {
  bool dropped = false;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->outbox.push_back(std::move(message));
    if (shared_->outbox.size() > limits_.maxQueuedMessages) {
      shared_->outbox.pop_front();
      dropped = true;
    }
  }
  if (dropped) Log::Warning("Web view: the page collects no messages; the oldest was dropped");
}

std::size_t BridgeServer::refusedRequests() const { return shared_->refused.load(); }

}  // namespace engine::webview
