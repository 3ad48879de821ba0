/*
 * Exchanges HTTP messages with the web view's local server and checks the bridge's answers
 * together with the log lines it writes. A test builds the screen, confirms that a page was opened
 * and then sends messages; whatever the bridge posts in reply comes back as a JSON array in the
 * body of the same HTTP answer. An empty array can mean an unknown message or no bridge at all, so
 * the log decides between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/Resources.hpp"
#include "promo/WebViewCommunication.hpp"
#include "promo/WebViewFixture.hpp"

namespace {

using testsupport::RawAnswer;

class WebViewCommunicationTest : public testsupport::WebViewFixture {
 protected:
  // Picks the collected lines of one severity in their order, so that information and warnings can
  // each be compared as a complete list.
  std::vector<std::string> Lines(engine::LogType type) const {
    std::vector<std::string> lines;
    for (const auto& [lineType, line] : logLines_)
      if (lineType == type) lines.push_back(line);
    return lines;
  }
};

TEST(WebViewDimensions, AnswerIsLaidOutCharacterByCharacter) {
  // Both numbers are quoted and the spaces inside the braces count, so the comparison is with the
  // exact text.
  EXPECT_EQ(game::WebViewCommunication::DimensionsAnswer(1080, 2340), R"({ "width": "1080", "height": "2340" })");
  EXPECT_EQ(game::WebViewCommunication::DimensionsAnswer(1, 0), R"({ "width": "1", "height": "0" })");
}

TEST_F(WebViewCommunicationTest, LoadsTheTestPageOnceTheViewIsUpAndOpensIt) {
  BuildScreen();
  const std::string address = OpenedPage();
  ASSERT_FALSE(address.empty());
  EXPECT_EQ(address, view_->server()->PageAddress());

  const RawAnswer page = testsupport::Exchange(port(), testsupport::PageRequest(port(), "GET", PagePath()));
  EXPECT_EQ(page.status, 200);
  const auto asset = engine::Resources::LoadText(game::WebViewCommunication::kTestPage);
  ASSERT_TRUE(asset);
  for (const char* part : {"<title>Web View Test</title>", "Get Dimensions</button>", "Get Width</button>",
                           "Get Height</button>", "<p id=\"response\">", "<script src=\"bridge.js\" async>"})
    EXPECT_NE(page.body.find(part), std::string::npos) << part;
  // The body must be the asset plus the script tag and nothing more; the size shows an addition or
  // loss that the search for parts would miss.
  EXPECT_EQ(page.body.size(), asset->size() + std::string("<script src=\"bridge.js\" async></script>").size());
}

TEST_F(WebViewCommunicationTest, AnswersTheThreeRequestsExactlyAndNothingElse) {
  BuildScreen();
  ASSERT_FALSE(OpenedPage().empty());
  // The dimensions text is itself JSON, so its quotes are escaped once it is a string inside the
  // array. Requests are matched exactly: a change of case, a trailing space or a line break still
  // gets status 200, but with an empty array and a warning.
  const struct {
    std::string message;
    std::string answer;  // the HTTP answer: the game's posted messages as JSON
    std::vector<std::string> info;
    std::string warning;
  } cases[] = {
      {"GetDimensions",
       R"(["{ \"width\": \"1080\", \"height\": \"2340\" }"])",
       {"Message received from JavaScript: GetDimensions", "Processing the dimensions request: 1080 x 2340",
        R"(Sending response to JavaScript: { "width": "1080", "height": "2340" })"},
       ""},
      {"GetWidth",
       R"(["1080"])",
       {"Message received from JavaScript: GetWidth", "Sending width to JavaScript: 1080"},
       ""},
      {"GetHeight",
       R"(["2340"])",
       {"Message received from JavaScript: GetHeight", "Sending height to JavaScript: 2340"},
       ""},
      {"getdimensions", "[]", {"Message received from JavaScript: getdimensions"}, "Unexpected message: getdimensions"},
      {"getwidth", "[]", {"Message received from JavaScript: getwidth"}, "Unexpected message: getwidth"},
      {"GETHEIGHT", "[]", {"Message received from JavaScript: GETHEIGHT"}, "Unexpected message: GETHEIGHT"},
      {"GetWidth ", "[]", {"Message received from JavaScript: GetWidth "}, "Unexpected message: GetWidth "},
      {"", "[]", {"Message received from JavaScript: "}, "Unexpected message: "},
      // A page cannot forge log lines of its own.
      {"GetWidth\nGetHeight", "[]", {"Message received from JavaScript: GetWidth\\x0AGetHeight"},
       "Unexpected message: GetWidth\\x0AGetHeight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Start-up and earlier rows write log lines too, and the lists below are compared whole.
    logLines_.clear();
    const RawAnswer answer = Send(c.message);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, c.answer);
    EXPECT_EQ(Lines(engine::LogType::Info), c.info);
    const std::vector<std::string> warnings = Lines(engine::LogType::Warning);
    EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
  }
}

TEST_F(WebViewCommunicationTest, AnswersFollowTheScreenAsItIsNow) {
  BuildScreen();
  ASSERT_FALSE(OpenedPage().empty());
  // The size changes after the bridge has started, so one remembered from start-up would still
  // give 1080 x 2340.
  engine::Application::SetScreenSize(720, 1280);
  EXPECT_EQ(Send("GetDimensions").body, R"(["{ \"width\": \"720\", \"height\": \"1280\" }"])");
}

TEST_F(WebViewCommunicationTest, StartUpEndsWithoutItsWebView) {
  BuildScreen(/*wired=*/false);
  Step(5);
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
  EXPECT_TRUE(Logged("WebViewCommunication: the web view did not start"));
  // The widget itself serves nothing and answers nothing.
  EXPECT_EQ(Send("GetWidth").body, "[]");
  EXPECT_FALSE(Logged("Message received from JavaScript"));
}

TEST_F(WebViewCommunicationTest, ADestroyedBridgeNoLongerAnswers) {
  BuildScreen();
  ASSERT_FALSE(OpenedPage().empty());
  // The opened page proves that the bridge was up before it is destroyed. The Step lets the
  // destruction finish, after which the server still replies, but with an empty array.
  engine::Destroy(bridge_.get());
  Step();
  EXPECT_EQ(Send("GetWidth").body, "[]");
  EXPECT_FALSE(Logged("Message received from JavaScript"));
}

}  // namespace
