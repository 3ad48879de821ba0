/*
 * Checks the box given to a window that has no saved place, the choice between a saved place and a
 * fresh fit, and the stored text form of a place. Two tables of cases feed two parameterised
 * suites, each of which calls one engine function and compares the whole result. Boxes produced by
 * the fitting rule recur as expected values in the saved-place table, so a change to that rule has
 * to be carried into both tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/render/WindowPlacement.hpp"

using engine::ChooseWindowPlace;
using engine::DisplayArea;
using engine::FitFirstWindow;
using engine::ParseWindowPlace;
using engine::PixelBox;
using engine::WindowPlace;

namespace {

struct FitCase {
  // Becomes the last part of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  PixelBox usable;
  PixelBox window;
};

class FirstWindow : public ::testing::TestWithParam<FitCase> {};

// 16:9 exactly, within 85 % of both sides, as large as that allows, centred in the usable area.
TEST_P(FirstWindow, LargestSixteenByNineWithinMostOfTheDesktop) {
  const FitCase& c = GetParam();
  const PixelBox got = FitFirstWindow(c.usable);
  EXPECT_EQ(got, c.window);
  // Compared by cross-multiplying whole numbers, so a box one pixel off the ratio fails; a
  // division could hide that.
  EXPECT_EQ(got.width * 9, got.height * 16);
  EXPECT_LE(got.width, 0.85 * c.usable.width);
  EXPECT_LE(got.height, 0.85 * c.usable.height);
  const int next = got.width / 16 + 1;  // one step larger would not fit
  // One side too large is enough to rule the bigger box out. On 1024 x 768 the next step is 880
  // wide, above 870.4, although its height of 495 would still fit.
  EXPECT_TRUE(next * 16 > 0.85 * c.usable.width || next * 9 > 0.85 * c.usable.height);
}

// Kept out of the table because the 85 % checks cannot hold here: the smallest box, 16 x 9, is
// larger than the desktop itself.
TEST(FirstWindowOnATinyDesktop, NeverBelowOneStep) {
  EXPECT_EQ(FitFirstWindow({0, 0, 10, 10}), (PixelBox{-3, 0, 16, 9}));
  // Centring halves the leftover toward zero: (0 - 9) / 2 gives -4, not -5.
  EXPECT_EQ(FitFirstWindow({0, 0, 0, 0}), (PixelBox{-8, -4, 16, 9}));
}

// Worked case, 1920 x 1040: 85 % is 1632 x 884, which allows 102 steps of 16 across but only 98
// steps of 9 down, so the box is 1568 x 882 at (1920 - 1568) / 2 = 176 and (1040 - 882) / 2 = 79.
// On a second display its own origin is added to the offsets.
INSTANTIATE_TEST_SUITE_P(Desktops, FirstWindow,
                         ::testing::Values(
                             // The old fixed 1280 x 720 hung off both sides here.
                             FitCase{"Xga1024x768", {0, 0, 1024, 768}, {80, 141, 864, 486}},
                             FitCase{"FullHdWithTaskBar", {0, 0, 1920, 1040}, {176, 79, 1568, 882}},
                             FitCase{"Ultrawide", {0, 0, 3440, 1440}, {632, 108, 2176, 1224}},
                             FitCase{"Portrait", {0, 0, 1080, 1920}, {84, 703, 912, 513}},
                             FitCase{"SecondDisplayWithDock", {1920, 40, 2560, 1400}, {2144, 146, 2112, 1188}}),
                         [](const auto& info) { return std::string(info.param.name); });

// In each entry the second box is the one windows are fitted into: the first display yields 1568 x
// 882 from its height of 1040, not 1080.
const std::vector<DisplayArea> kTwoDisplays{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                                            {{1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}}};

struct PlaceCase {
  const char* name;
  std::optional<WindowPlace> saved;
  std::vector<DisplayArea> displays;
  WindowPlace expected;
};

class SavedPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SavedPlace, ReopensWhereLeftWhileThatPlaceIsOnADisplay) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(ChooseWindowPlace(c.saved, c.displays, 0), c.expected);
}

// A saved place is judged by its middle: {-300, 200, 1000, 600} has it at (200, 500), on the first
// display, and stays. With no display known the result is what fitting into 1280 x 720 at the
// origin gives: 68 steps, 1088 x 612 at (96, 54).
INSTANTIATE_TEST_SUITE_P(
    Places, SavedPlace,
    ::testing::Values(
        PlaceCase{"FirstRun", std::nullopt, kTwoDisplays, {{176, 79, 1568, 882}, 0, false}},
        PlaceCase{
            "KeptOnFirst", WindowPlace{{100, 50, 1000, 600}, 0, false}, kTwoDisplays, {{100, 50, 1000, 600}, 0, false}},
        PlaceCase{"KeptOnSecondFullScreen",
                  WindowPlace{{2100, 100, 1600, 900}, 1, true},
                  kTwoDisplays,
                  {{2100, 100, 1600, 900}, 1, true}},
        // The display index follows where the window is, not what the file said.
        PlaceCase{"IndexFollowsThePlace",
                  WindowPlace{{2100, 100, 1600, 900}, 0, false},
                  kTwoDisplays,
                  {{2100, 100, 1600, 900}, 1, false}},
        // Partly off the edge but its middle on the desktop: left as the player put it.
        PlaceCase{"HangingOverAnEdge",
                  WindowPlace{{-300, 200, 1000, 600}, 0, false},
                  kTwoDisplays,
                  {{-300, 200, 1000, 600}, 0, false}},
        // The second display is gone: fitted again on the first, full screen kept.
        PlaceCase{"DisplayUnplugged",
                  WindowPlace{{2100, 100, 1600, 900}, 1, true},
                  {kTwoDisplays[0]},
                  {{176, 79, 1568, 882}, 0, true}},
        // Still on the display, which is now smaller than the window: fitted again there.
        PlaceCase{"DisplayShrank",
                  WindowPlace{{1950, 10, 2400, 1350}, 1, false},
                  {kTwoDisplays[0], {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}}},
                  {{2016, 206, 1088, 612}, 1, false}},
        PlaceCase{"NoSize", WindowPlace{{100, 100, 0, 600}, 0, false}, kTwoDisplays, {{176, 79, 1568, 882}, 0, false}},
        PlaceCase{"NoDisplaysKnown", WindowPlace{{100, 100, 800, 450}, 0, false}, {}, {{96, 54, 1088, 612}, 0, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPlaceFile, WrittenTextReadsBack) {
  // The pair covers a negative position, a display other than the first and both values of the
  // full-screen flag.
  for (const WindowPlace& place : {WindowPlace{{-1200, 35, 1568, 882}, 2, true}, WindowPlace{{0, 0, 16, 9}, 0, false}})
    EXPECT_EQ(ParseWindowPlace(engine::WindowPlaceText(place)), place);
}

TEST(WindowPlaceFile, AnythingButAWholeSanePlaceIsRefused) {
  // Each JSON object here has one defect, so each guards its own check: a missing key, a wrong
  // type, a fraction, a negative size or index, a width beyond 32 bits. The height of 4000000
  // would fit an int and is still refused, so sizes need an upper limit too.
  const char* texts[] = {
      "",
      "not json",
      "[1, 2]",
      R"({"x": 1, "y": 2, "width": 800, "height": 450, "display": 0})",
      R"({"x": 1, "y": 2, "width": 800, "height": 450, "display": 0, "fullScreen": 1})",
      R"({"x": 1.5, "y": 2, "width": 800, "height": 450, "display": 0, "fullScreen": false})",
      R"({"x": 1, "y": 2, "width": -800, "height": 450, "display": 0, "fullScreen": false})",
      R"({"x": 1, "y": 2, "width": 800, "height": 450, "display": -1, "fullScreen": false})",
      R"({"x": 1, "y": 2, "width": 99999999999, "height": 450, "display": 0, "fullScreen": false})",
      R"({"x": 1, "y": 2, "width": 800, "height": 4000000, "display": 0, "fullScreen": false})",
      R"({"x": "1", "y": 2, "width": 800, "height": 450, "display": 0, "fullScreen": false})",
  };
  for (const char* text : texts) EXPECT_EQ(ParseWindowPlace(text), std::nullopt) << text;
}

}  // namespace
