#pragma once
// The web view's loopback endpoint: serves one HTML document and its script bridge to a browser on this
// machine and carries string messages both ways. Bound to 127.0.0.1 on a port the system picks; every path
// starts with a per-run secret, and requests that lack it, name another host or come from another origin are
// refused. One worker thread owns the sockets; what the page sends reaches the game on the main thread through
// MainThreadQueue. A message's HTTP answer is held until the game has handled it and carries what the game
// posted by then, so an answer posted from the handler reaches the page at once.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/webview/HttpRequest.hpp"

namespace engine::webview {

struct ServerLimits {
  RequestLimits request;
  std::chrono::milliseconds requestTimeout{10000};  // from accepting a connection to its whole request
  std::chrono::milliseconds answerTimeout{5000};    // a message's answer goes out by then even if unhandled
  std::size_t maxConnections = 16;
  std::size_t maxQueuedMessages = 64;  // for the page, not yet collected; the oldest goes first
};

class BridgeServer {
 public:
  using MessageHandler = std::function<void(const std::string& message)>;

  explicit BridgeServer(ServerLimits limits = {});
  ~BridgeServer();
  BridgeServer(const BridgeServer&) = delete;
  BridgeServer& operator=(const BridgeServer&) = delete;

  // Binds and starts the worker; false, with a warning, when the socket, the secret or the thread fails.
  bool Start();
  bool running() const { return worker_ != nullptr; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/SECRET/": holds the secret, so it goes to the browser and never into the log.
  std::string PageAddress() const;

  // Main thread from here on.
  void SetDocument(std::string html);
  // Called on the main thread for every message the page posts; nullptr drops them.
  void SetMessageHandler(MessageHandler handler);
  // Goes out with the answer to the page's message being handled or its next one.
  void PostMessage(std::string message);

  // Requests answered with an error status so far (any thread).
  std::size_t refusedRequests() const;

  // The script every served document loads: the page's `dirtlineBridge` object.
  static const std::string& BridgeScript();

 private:
  struct Shared;
  struct Worker;

  ServerLimits limits_;
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<Worker> worker_;
  int port_ = 0;
  std::string secret_;
};

}  // namespace engine::webview
