/*
 * Checks a component that watches a text label and replaces a newly written number with a count
 * running up to it. The tests write to the label as game code would, step the engine and read back
 * what the label then shows. The count lasts one second here, which is sixty steps, and switching
 * the label off and on makes the next number a first one again.
 */
#include <gtest/gtest.h>

#include <string>

#include "art/ui/CountUp.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/ui/Text.hpp"
#include "support/EngineFixture.hpp"

using game::CountUp;

namespace {

class CountUpTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    label_ = scene().CreateObject("Label").AddComponent<engine::Text>("");
    count_ = label_->gameObject()->AddComponent<CountUp>();
    count_->duration = 1.0f;
  }
  long Shown() const { return std::stol(label_->text); }

  engine::Text* label_ = nullptr;
  CountUp* count_ = nullptr;
};

TEST_F(CountUpTest, ANewNumberCountsUpFromNothingAndEndsExactlyOnIt) {
  label_->text = "900";
  Step();
  EXPECT_GT(Shown(), 0);
  EXPECT_LT(Shown(), 900);
  long last = Shown();
  for (int i = 0; i < 30; ++i) {
    Step();
    EXPECT_GE(Shown(), last);
    last = Shown();
  }
  // 31 steps have gone by, about 0.52 s; another 0.6 s takes the total past the one-second
  // duration.
  RunSeconds(0.6);
  EXPECT_EQ(label_->text, "900");
}

TEST_F(CountUpTest, ATotalRewrittenEveryFrameKeepsItsCountGoingAndANewTotalCarriesOnFromWhatIsShown) {
  count_->fromZero = false;
  label_->text = "5000";
  Step();
  EXPECT_EQ(label_->text, "5000");  // a running total appears at once
  for (int i = 0; i < 30; ++i) {   // half the count, with the game writing the total each frame
    label_->text = "5500";
    Step();
  }
  const long halfway = Shown();
  EXPECT_GT(halfway, 5000);
  EXPECT_LT(halfway, 5500);
  label_->text = "6000";
  Step();
  EXPECT_GE(Shown(), halfway);  // no jump back to the old total
  EXPECT_LT(Shown(), 6000);
  // Rewriting the same target must not restart the count: 70 steps are more than the sixty it
  // needs.
  for (int i = 0; i < 70; ++i) {
    label_->text = "6000";
    Step();
  }
  EXPECT_EQ(label_->text, "6000");
}

TEST_F(CountUpTest, TextThatIsNotAWholeNumberIsLeftAsItIsAndNegativeTotalsCount) {
  label_->text = "12.5 S";
  RunSeconds(0.5);
  EXPECT_EQ(label_->text, "12.5 S");
  count_->fromZero = false;
  label_->gameObject()->SetActive(false);
  label_->gameObject()->SetActive(true);
  // After the switch off and on, and with fromZero off, -300 is a first number and appears at
  // once; 200 is then counted to from there.
  label_->text = "-300";
  Step();
  EXPECT_EQ(label_->text, "-300");
  label_->text = "200";
  RunSeconds(1.2);
  EXPECT_EQ(label_->text, "200");
}

TEST_F(CountUpTest, CountsOnRealTimeWhileTheGameIsPaused) {
  engine::Time::timeScale = 0;
  label_->text = "400";
  RunSeconds(1.2);
  engine::Time::timeScale = 1;
  EXPECT_EQ(label_->text, "400");
  // Shown again, the first number counts from nothing once more.
  label_->gameObject()->SetActive(false);
  label_->gameObject()->SetActive(true);
  label_->text = "400";
  Step();
  EXPECT_LT(Shown(), 400);
}

}  // namespace
