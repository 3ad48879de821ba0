#pragma once
// Drives the web view on the web view test screen: once the view is up it loads the built-in test page and
// answers the page's requests for the screen size ("GetDimensions", "GetWidth", "GetHeight", exactly so).
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/services/webview/WebView.hpp"

namespace game {

class WebViewCommunication : public engine::Behaviour {
 public:
  static constexpr const char* kTestPage = "webview/WebViewTest.html";

  engine::Ref<engine::WebView> canvasWebView;

  void Start() override;
  void OnDestroy() override;

  void OnMessageReceived(const std::string& message);

  // { "width": "1080", "height": "2340" }
  static std::string DimensionsAnswer(int width, int height);

 private:
  engine::Routine StartUp();

  engine::Ref<engine::WebView> subscribedView_;
  engine::WebView::ListenerId subscription_ = 0;
};

}  // namespace game
