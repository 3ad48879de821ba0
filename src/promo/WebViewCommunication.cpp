/*
 * Answers screen-size questions that a page in a web view sends as text messages. Start launches a
 * routine that waits for the view, subscribes to its messages and then loads the page; from there
 * each message goes to OnMessageReceived, which posts the answer back. OnDestroy ends the
 * subscription.
 */
#include "promo/WebViewCommunication.hpp"

#include <fmt/format.h>

#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"

namespace game {

void WebViewCommunication::Start() { StartRoutine(StartUp()); }

void WebViewCommunication::OnDestroy() {
  // Uses the view the listener was added to, even if canvasWebView has changed since; the
  // reference is empty when StartUp never got as far as subscribing.
  if (engine::WebView* view = subscribedView_.get()) view->UnsubscribeMessageReceived(subscription_);
  subscribedView_.reset();
}

engine::Routine WebViewCommunication::StartUp() {
  co_await engine::WaitUntil([this] {
    const engine::WebView* view = canvasWebView.get();
    // A missing view or a failed start also ends the wait, which would otherwise never finish; the
    // check below sorts these from success.
    return !view || view->isInitialized() || view->initFailed();
  });
  engine::WebView* view = canvasWebView.get();
  if (!view || !view->isInitialized()) {
    engine::Log::Warning("WebViewCommunication: the web view did not start");
    co_return;
  }
  // Subscribed before the page is loaded, so a request sent while it loads already has a listener.
  subscription_ =
      view->SubscribeMessageReceived([self = engine::Ref<WebViewCommunication>(this)](const std::string& message) {
        if (WebViewCommunication* bridge = self.get()) bridge->OnMessageReceived(message);
      });
  subscribedView_ = view;
  const std::optional<std::string> page = engine::Resources::LoadText(kTestPage);
  if (!page) {
    engine::Log::Warning("WebViewCommunication: the test page {} cannot be read", kTestPage);
    co_return;
  }
  view->LoadHTML(*page);
}

std::string WebViewCommunication::DimensionsAnswer(int width, int height) {
  // Doubled braces are fmt's escape for literal ones; both numbers go out as quoted strings.
  return fmt::format("{{ \"width\": \"{}\", \"height\": \"{}\" }}", width, height);
}

void WebViewCommunication::OnMessageReceived(const std::string& message) {
  engine::Log::Info("Message received from JavaScript: {}", engine::Log::Printable(message));
  const int width = engine::Application::ScreenWidth();
  const int height = engine::Application::ScreenHeight();
  std::string answer;
  if (message == "GetDimensions") {
    engine::Log::Info("Processing the dimensions request: {} x {}", width, height);
    answer = DimensionsAnswer(width, height);
    engine::Log::Info("Sending response to JavaScript: {}", answer);
  } else if (message == "GetWidth") {
    answer = std::to_string(width);
    engine::Log::Info("Sending width to JavaScript: {}", width);
  } else if (message == "GetHeight") {
    answer = std::to_string(height);
    engine::Log::Info("Sending height to JavaScript: {}", height);
  } else {
    engine::Log::Warning("Unexpected message: {}", engine::Log::Printable(message));
    // Matching is exact, so "getwidth" ends here and the page gets no answer.
    return;
  }
  if (engine::WebView* view = canvasWebView.get()) view->PostMessage(std::move(answer));
}

}  // namespace game
