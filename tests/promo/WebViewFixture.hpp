#pragma once
// The web view test screen on a headless engine: a real web view widget with its loopback endpoint, the
// bridge driving it, a 1080 x 2340 screen, and links recorded instead of opened.
#include <chrono>
#include <future>
#include <string>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/services/webview/BridgeClient.hpp"
#include "platform/services/webview/WebView.hpp"
#include "promo/WebViewCommunication.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

class WebViewFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    screen_ = {engine::Application::ScreenWidth(), engine::Application::ScreenHeight()};
    engine::Application::SetScreenSize(1080, 2340);
    engine::Application::ClearOpenedUrls();
    engine::Application::SetUrlOpener([](const std::string&) { return true; });
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Application::SetUrlOpener(nullptr);
    engine::Application::ClearOpenedUrls();
    engine::Application::SetScreenSize(screen_.first, screen_.second);
  }

  // The screen's object; `wired` false leaves the bridge without its web view.
  void BuildScreen(bool wired = true) {
    engine::GameObject& screen = scene().CreateObject("WebViewScreen");
    view_ = screen.AddComponent<engine::WebView>();
    bridge_ = screen.AddComponent<game::WebViewCommunication>();
    if (wired) bridge_->canvasWebView = view_;
  }

  // The address the widget opened once its page was loaded; empty when it opened none.
  std::string OpenedPage() {
    for (int frame = 0; frame < 10 && engine::Application::OpenedUrls().empty(); ++frame) Step();
    const auto urls = engine::Application::OpenedUrls();
    return urls.size() == 1 ? urls.front() : std::string();
  }

  int port() const { return view_->server()->port(); }
  std::string PagePath() const {
    const std::string address = view_->server()->PageAddress();
    return address.substr(address.find('/', 7));
  }

  // Posts a message the way the page's bridge does while frames run, and returns the game's answer.
  RawAnswer Send(const std::string& message) {
    const std::string request = PageRequest(port(), "POST", PagePath() + "message", message);
    auto answer = std::async(std::launch::async, [port = port(), request] { return Exchange(port, request); });
    return Pump(answer);
  }

  template <typename Result>
  Result Pump(std::future<Result>& pending, std::chrono::seconds patience = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (pending.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < until)
      Step();
    return pending.get();
  }

  engine::Ref<engine::WebView> view_;
  engine::Ref<game::WebViewCommunication> bridge_;
  std::pair<int, int> screen_;
};

}  // namespace testsupport
