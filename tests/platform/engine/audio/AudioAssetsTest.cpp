// The clips the game ships (made by tools/soundgen): present, loadable, the lengths the game is built
// around, never clipping, not silent, and loops that run round without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "synth/SoundSynth.hpp"

using namespace engine;
using synth::SoundSynth;

namespace {

struct ShippedClip {
  const char* name;
  double seconds;
  bool loops;
};

const ShippedClip kClips[] = {
    {"music_menu", 20.0, true},       {"music_race", 27.4286, true},   {"ui_click", 0.07, false},
    {"countdown_beep", 0.66, false},  {"countdown_go", 1.14, false},   {"race_won", 4.95, false},
    {"race_lost", 2.99, false},       {"bike_crash", 1.0, false},      {"coin", 1.0, false},
    {"engine_idle", 1.0, true},       {"engine_throttle", 1.0, true},  {"boost_rev", 1.3, false},
    {"type_tick", 0.035, false},      {"typing_loop", 1.2, true},      {"spin_tick", 0.04, false},
    {"reward_jingle", 3.0, false},    {"stunt_whoosh", 0.75, false},
    // The rider's cheers (tools/voicegen).
    {"voice_0", 0.4072, false},
    {"voice_1", 0.6776, false},
    {"voice_2", 0.9344, false},
    {"voice_3", 0.5953, false},
    {"voice_4", 0.5072, false},
    {"voice_5", 0.5888, false},
    {"voice_6", 0.5558, false},
    {"voice_7", 0.5230, false},
};

class AudioAssetsTest : public testing::TestWithParam<ShippedClip> {
 protected:
  void SetUp() override { Resources::SetRoot({}); }
};

TEST_P(AudioAssetsTest, ShipsAsAGoodClip) {
  const ShippedClip& c = GetParam();
  auto clip = AudioClip::Load(c.name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), c.seconds, 0.001);
  EXPECT_LE(clip->length(), 30.0f);
  const std::span<const float> x = clip->data();
  EXPECT_LE(SoundSynth::GainToDb(clip->Peak()), -1.0) << "clips";
  EXPECT_GT(SoundSynth::GainToDb(clip->Rms()), -40.0) << "too quiet to hear";
  if (c.loops) {
    EXPECT_LE(SoundSynth::SeamClickRatio(x), 1.2f) << "the loop clicks at its seam";
  } else {
    // A one-off sound starts and ends at rest, so it does not click on or off.
    EXPECT_LT(std::abs(x.front()), 0.01f);
    EXPECT_LT(std::abs(x.back()), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(AudioShipped, AudioAssetsTest, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ShippedClip>& info) { return std::string(info.param.name); });

TEST(AudioAssetsFolderTest, HoldsNoClipTheGameDoesNotKnow) {
  Resources::SetRoot({});
  const auto files = Resources::ListFolder("audio", {".wav", ".ogg"});
  EXPECT_EQ(files.size(), std::size(kClips));
}

}  // namespace
