#pragma once
// The on-screen web view widget. Its page is shown by the system browser: the widget serves the loaded
// document on its loopback endpoint (see BridgeServer) and opens the page's address with Application::OpenURL
// when the first document is loaded. The page's script talks to the game through `window.dirtlineBridge`
// (`postMessage(text)`, and "message" events whose `data` is the game's text); the bridge announces itself with
// the window event "dirtlinebridgeready". Main thread only.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/services/webview/BridgeServer.hpp"

namespace engine {

class WebView : public Component {
 public:
  using MessageListener = std::function<void(const std::string& message)>;
  using ListenerId = std::size_t;

  void Awake() override;
  void OnDestroy() override;

  // Ready to load documents and carry messages.
  bool isInitialized() const { return server_ != nullptr; }
  // The endpoint could not start; the widget stays uninitialised.
  bool initFailed() const { return failed_; }

  ListenerId SubscribeMessageReceived(MessageListener listener);
  void UnsubscribeMessageReceived(ListenerId id);
  // False, with a warning, before the view is initialised.
  bool LoadHTML(std::string html);
  void PostMessage(std::string message);

  // The endpoint itself, for tests and tools that drive the page without a browser; null until initialised.
  webview::BridgeServer* server() const { return server_.get(); }

 private:
  void Deliver(const std::string& message);

  std::unique_ptr<webview::BridgeServer> server_;
  bool failed_ = false;
  bool pageOpened_ = false;
  std::map<ListenerId, MessageListener> listeners_;
  ListenerId nextListener_ = 1;
};

}  // namespace engine
