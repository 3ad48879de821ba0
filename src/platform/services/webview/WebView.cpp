#include "platform/services/webview/WebView.hpp"

#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"

namespace engine {

void WebView::Awake() {
  if (server_ || failed_) return;
  auto server = std::make_unique<webview::BridgeServer>();
  if (!server->Start()) {
    failed_ = true;
    return;
  }
  server->SetMessageHandler([this](const std::string& message) { Deliver(message); });
  server_ = std::move(server);
}

void WebView::OnDestroy() {
  // The endpoint's thread is joined here, so no message reaches a widget that is gone.
  server_.reset();
  listeners_.clear();
}

WebView::ListenerId WebView::SubscribeMessageReceived(MessageListener listener) {
  const ListenerId id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void WebView::UnsubscribeMessageReceived(ListenerId id) { listeners_.erase(id); }

bool WebView::LoadHTML(std::string html) {
  if (!server_) {
    Log::Warning("Web view: a document was loaded before the view was initialised");
    return false;
  }
  server_->SetDocument(std::move(html));
  // A loaded page picks the new document up on reload; only the first load opens the browser.
  if (!pageOpened_) pageOpened_ = Application::OpenURL(server_->PageAddress());
  return true;
}

void WebView::PostMessage(std::string message) {
  if (server_) server_->PostMessage(std::move(message));
}

void WebView::Deliver(const std::string& message) {
  // A listener may unsubscribe itself or others while the message goes round.
  std::vector<ListenerId> ids;
  for (const auto& [id, listener] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    MessageListener listener = it->second;
    listener(message);
  }
}

}  // namespace engine
