/*
 * Drives the controller the way its callers do, through its static instance and through named
 * native messages, and reads the effects back from its two view flags, the log, and the URLs and
 * quit request that Application records. The fixture builds a new controller for each case, but
 * the Application state is static and has to be cleared around it. A stub opener that reports
 * success stands in for the platform's, so the URL a link produces can be compared as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "promo/WebViewController.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Application;
using game::WebViewController;

class WebViewControllerTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Application::ClearOpenedUrls();
    Application::SetUrlOpener([](const std::string&) { return true; });
    controller_ = scene().CreateObject("WebViewController").AddComponent<WebViewController>();
  }
  // The base fixture goes down first, with the stub opener still in place. The static opener, URL
  // list and quit flag are put back after it, so the quit request of the ExitApp case does not
  // reach the next test.
  void TearDown() override {
    EngineFixture::TearDown();
    Application::SetUrlOpener(nullptr);
    Application::ClearOpenedUrls();
    Application::ResetQuit();
  }

  engine::Ref<WebViewController> controller_;
};

TEST_F(WebViewControllerTest, BecomesTheInstanceWithItsViewsDown) {
  EXPECT_EQ(WebViewController::instance.get(), controller_.get());
  EXPECT_FALSE(controller_->showWebView);
  EXPECT_FALSE(controller_->showExitView);
  EXPECT_EQ(controller_->activityContext, nullptr);
}

TEST_F(WebViewControllerTest, MoreGamesRaisesThePromotionViewAndTheNativeHideClearsBoth) {
  // The policy's call reaches the controller through its instance.
  engine::GameObject& policy = scene().CreateObject("AdManager");
  policy.AddComponent<game::AdManager>()->ShowMoreGames();
  EXPECT_TRUE(controller_->showWebView);
  EXPECT_FALSE(controller_->showExitView);

  // Raised by hand because ShowMoreGames leaves it down; otherwise the check that the hide clears
  // this flag would pass without the hide doing anything.
  controller_->showExitView = true;
  EXPECT_TRUE(controller_->ReceiveNativeMessage("orvohideWebView", ""));
  EXPECT_FALSE(controller_->showWebView);
  EXPECT_FALSE(controller_->showExitView);
  EXPECT_TRUE(Logged("----------orvohidewebview---"));
}

TEST_F(WebViewControllerTest, ToastsAndTheBackKeyOnlyLog) {
  controller_->ShowToastMsg("Hello");
  controller_->BackPressedAction();
  controller_->SetToastObj();
  controller_->LoadDummyUrls();
  EXPECT_TRUE(Logged("----------- callToShowToastMsg"));
  // The log records that a toast was asked for but not its text.
  EXPECT_FALSE(Logged("Hello"));
  EXPECT_FALSE(controller_->showWebView);
  EXPECT_TRUE(Application::OpenedUrls().empty());
  EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(WebViewControllerTest, OpenLinkOpensTheStorePageOfAWellFormedIdOnly) {
  const struct {
    std::string id;
    bool opened;
  } cases[] = {
      {"com.dirtline.racing", true},
      {"com.Studio_2.Game9", true},
      {"x", true},
      {"", false},
      {"com.game&referrer=x", false},
      {"com.game?x=1", false},
      {"com.game/../../evil", false},
      {"com.game#top", false},
      {"com game", false},
      {"com.game\n", false},
      {"com.gäme", false},
      {"com.game%20", false},
      {"https://evil.example", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Application::ClearOpenedUrls();
    // The refusal text is the same for each refused id, so a line left from the previous case
    // would satisfy the check for this one.
    logLines_.clear();
    // The return value tells whether the callback name is known, not whether a link opened, so a
    // refused id still returns true.
    EXPECT_TRUE(controller_->ReceiveNativeMessage("OpenLink", c.id));
    EXPECT_TRUE(Logged("---------- OpenLink=" + engine::Log::Printable(c.id)));  // a newline shows as \x0A
    if (c.opened) {
      EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"market://details?id=" + c.id});
    } else {
      EXPECT_TRUE(Application::OpenedUrls().empty());
      EXPECT_TRUE(Logged("OpenLink refused: not an application id"));
    }
  }
}

TEST_F(WebViewControllerTest, ExitAppQuitsAndUnknownCallbacksAreRefused) {
  // Names are matched by case, so "openlink" is not OpenLink, and ShowMoreGames can be called on
  // AdManager but not by a native message.
  EXPECT_FALSE(controller_->ReceiveNativeMessage("openlink", "com.x"));
  EXPECT_FALSE(controller_->ReceiveNativeMessage("ShowMoreGames", ""));
  EXPECT_TRUE(Logged("WebViewController: no native callback named openlink"));
  EXPECT_TRUE(Application::OpenedUrls().empty());
  EXPECT_FALSE(controller_->showWebView);
  EXPECT_FALSE(Application::QuitRequested());

  EXPECT_TRUE(controller_->ReceiveNativeMessage("ExitApp", "now"));
  EXPECT_TRUE(Logged("----------ExitApp---"));
  EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
