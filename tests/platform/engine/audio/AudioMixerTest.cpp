/*
 * Feeds sets of voices to the mixer and judges it by the samples it gives back. The fixture keeps
 * one stereo mixer; Run pulls output from it in blocks, and the measuring helpers turn the left
 * channel into a frequency, a loudness or a largest jump. Submit hands over the whole set of
 * voices, so a test changes a voice by editing its own copy and submitting again under the same
 * id. Mixer state carries over from one Run to the next, which makes the order of Submit and Run
 * part of each test.
 */
#include "platform/engine/audio/AudioMixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "AudioTestClips.hpp"

using namespace engine;

namespace {

constexpr int kOut = 44100;

class AudioMixerTest : public testing::Test {
 protected:
  AudioMixer mixer{kOut, 2};

  // The default id suits tests with one voice. Voices submitted together get different ids, since
  // the id is what lets a later Submit go on with the same voice.
  static AudioMixer::Voice VoiceOf(std::shared_ptr<AudioClip> clip, std::uint64_t id = 1) {
    AudioMixer::Voice v;
    v.id = id;
    v.clip = std::move(clip);
    return v;
  }
  // Left channel of `seconds` of output.
  std::vector<float> Run(double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kOut);
    std::vector<float> out(frames * 2), left;
    // Mixes in blocks of at most 512 frames, with a shorter last one: 0.1 s is 4410 frames, so
    // eight full blocks and then 314.
    for (std::size_t done = 0; done < frames; done += 512) {
      const std::size_t n = std::min<std::size_t>(512, frames - done);
      mixer.Mix(out.data() + done * 2, n);
    }
    // Frames are interleaved left, right, so frame i has its left sample at 2 * i.
    for (std::size_t i = 0; i < frames; ++i) left.push_back(out[2 * i]);
    return left;
  }
  // Counts one crossing per period, so the count divided by the seconds is the frequency. Zero
  // counts as risen, so a sample of exactly zero is not counted twice.
  static int RisingZeroCrossings(const std::vector<float>& x) {
    int n = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
      if (x[i - 1] < 0 && x[i] >= 0) ++n;
    return n;
  }
  // Skips the first `from` samples, where a gain or voice change may still be settling. `from`
  // must stay below the size, or the mean has nothing to divide by.
  static float Rms(const std::vector<float>& x, std::size_t from = 0) {
    double s = 0;
    for (std::size_t i = from; i < x.size(); ++i) s += x[i] * x[i];
    return static_cast<float>(std::sqrt(s / static_cast<double>(x.size() - from)));
  }
  // A click shows up as a step steeper than the waveform's own slope.
  static float MaxStep(const std::vector<float>& x) {
    float m = 0;
    for (std::size_t i = 1; i < x.size(); ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
    return m;
  }
};

// The source tone is 500 Hz in each case, so expectedHz is 500 times pitch, whatever the clip's
// rate.
struct RateCase {
  int clipRate;
  float pitch;
  int expectedHz;
};

class AudioMixerRateTest : public AudioMixerTest, public testing::WithParamInterface<RateCase> {};

TEST_P(AudioMixerRateTest, ResamplesToTheOutputRateAndAppliesPitch) {
  const auto [clipRate, pitch, expectedHz] = GetParam();
  auto voice = VoiceOf(audiotest::Tone("tone", 2.0, 500.0, clipRate));
  voice.pitch = pitch;
  mixer.Submit({voice});
  const auto out = Run(0.5);
  // Half a second of 500 Hz holds about 250 crossings. One crossing is worth 2 Hz, so the
  // tolerance allows for two.
  EXPECT_NEAR(RisingZeroCrossings(out) / 0.5, expectedHz, 4);
}

INSTANTIATE_TEST_SUITE_P(AudioRates, AudioMixerRateTest,
                         testing::Values(RateCase{22050, 1.f, 500}, RateCase{44100, 1.f, 500}, RateCase{48000, 1.f, 500},
                                         RateCase{22050, 2.f, 1000}, RateCase{22050, 0.5f, 250},
                                         RateCase{44100, 1.5f, 750}));

TEST_F(AudioMixerTest, APitchChangeGlidesToItsNewSpeedQuickly) {
  auto voice = VoiceOf(audiotest::Tone("engine", 2.0, 400.0));
  voice.loop = true;
  mixer.Submit({voice});
  Run(0.1);
  voice.pitch = 2.f;
  mixer.Submit({voice});
  const auto out = Run(0.55);
  const std::vector<float> settled(out.begin() + kOut / 20, out.end());  // after 50 ms
  EXPECT_NEAR(RisingZeroCrossings(settled) / 0.5, 800, 6);
  // A sine's steepest step is 2 * pi * frequency * amplitude / rate, here about 0.057 at 800 Hz.
  // The whole output is checked, glide included, with 10% to spare.
  EXPECT_LT(MaxStep(out), 2 * static_cast<float>(std::numbers::pi) * 800.f / kOut * 0.5f * 1.1f);
}

TEST_F(AudioMixerTest, GainScalesTheOutput) {
  auto voice = VoiceOf(audiotest::Tone("tone", 1.0, 300.0));
  mixer.Submit({voice});
  const float full = Rms(Run(0.2), 2000);
  voice.gain = 0.25f;
  mixer.Submit({voice});
  const float quarter = Rms(Run(0.2), 2000);
  // The RMS of a sine is its amplitude over the square root of two: 0.5 gives about 0.354.
  EXPECT_NEAR(full, 0.5f / std::sqrt(2.f), 0.01f);
  EXPECT_NEAR(quarter / full, 0.25f, 0.01f);
}

TEST_F(AudioMixerTest, ManyLoudVoicesNeverClip) {
  std::vector<AudioMixer::Voice> voices;
  // Eight full-scale tones from 237 to 496 Hz could add up to nearly 8 if nothing held them down.
  for (std::uint64_t i = 1; i <= 8; ++i) voices.push_back(VoiceOf(audiotest::Tone("loud", 1.0, 200.0 + 37.0 * i, 22050, 1.f), i));
  mixer.Submit(voices);
  const auto out = Run(0.5);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, AudioMixer::ceiling + 1e-6f);
  // A mixer that gave only silence would pass the ceiling check, so a floor is needed too.
  EXPECT_GT(peak, 0.5f);
}

TEST_F(AudioMixerTest, ANonLoopingVoiceFallsSilentAtItsEnd) {
  mixer.Submit({VoiceOf(audiotest::Tone("short", 0.1, 300.0))});
  const auto out = Run(0.3);
  EXPECT_GT(Rms({out.begin(), out.begin() + 4000}), 0.1f);
  // The clip ends at output sample 4410. From 4600 on the output must be exactly zero, not merely
  // quiet.
  EXPECT_EQ(Rms({out.begin() + 4600, out.end()}), 0.f);
}

TEST_F(AudioMixerTest, ALoopRunsRoundItsSeamWithoutAJump) {
  // 441 whole periods in one second: a clip that loops cleanly.
  auto voice = VoiceOf(audiotest::Tone("loop", 1.0, 441.0, 22050));
  voice.loop = true;
  mixer.Submit({voice});
  // Long enough to cross the seam twice, at 1 s and at 2 s.
  const auto out = Run(2.5);
  const float natural = 2 * static_cast<float>(std::numbers::pi) * 441.f / kOut * 0.5f;  // steepest step of the sine
  EXPECT_LT(MaxStep(out), natural * 1.05f);
  EXPECT_GT(Rms(out, 40000), 0.3f);
}

TEST_F(AudioMixerTest, AVoiceThatGoesAwayFadesOutInsteadOfClicking) {
  mixer.Submit({VoiceOf(audiotest::Tone("tone", 1.0, 100.0, 22050, 1.f))});
  Run(0.1);
  mixer.Submit({});
  const auto out = Run(0.05);
  EXPECT_LT(MaxStep(out), 0.02f);
  EXPECT_EQ(mixer.audibleVoices(), 0u);
  EXPECT_EQ(Rms({out.begin() + 400, out.end()}), 0.f);  // gone within 5 ms
}

TEST_F(AudioMixerTest, AMutedVoiceKeepsMovingAndAPausedOneHolds) {
  // Silence, then a tone after 0.2 s.
  std::vector<float> samples(22050, 0.f);
  for (std::size_t i = 4410; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
  auto clip = AudioClip::Create("late", samples, 1, 22050);
  auto muted = VoiceOf(clip, 1);
  muted.gain = 0;
  auto paused = VoiceOf(clip, 2);
  paused.paused = true;
  mixer.Submit({muted, paused});
  Run(0.3);
  muted.gain = 1;
  mixer.Submit({muted, paused});
  // The muted voice has run for 0.3 s and the tone starts at 0.2 s. Had muting held it still, this
  // would be silence.
  EXPECT_GT(Rms(Run(0.05), 300), 0.2f);  // the muted one is past the silence
  muted.gain = 0;
  paused.paused = false;
  mixer.Submit({muted, paused});
  // The paused voice starts from 0 and covers only the first 0.1 s of silence. The 400 skipped
  // samples leave out the other voice's fade.
  EXPECT_LT(Rms(Run(0.1), 400), 0.001f);  // the paused one goes on from where it was: in the silence
}

TEST_F(AudioMixerTest, ASeekMovesThePlayCursor) {
  std::vector<float> samples(22050, 0.f);
  for (std::size_t i = 11025; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
  auto voice = VoiceOf(AudioClip::Create("half", samples, 1, 22050));
  mixer.Submit({voice});
  EXPECT_LT(Rms(Run(0.1)), 0.001f);
  voice.position = 0.6;
  // The new position goes together with a changed seek value. Sound starts at 0.5 s in the clip,
  // so only a jump to 0.6 s makes this run audible.
  voice.seek = 1;
  mixer.Submit({voice});
  EXPECT_GT(Rms(Run(0.1), 400), 0.2f);
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirSidesAndMonoOutputFoldsThem) {
  std::vector<float> samples;
  for (int i = 0; i < 22050; ++i) {
    samples.push_back(0.5f);
    samples.push_back(-0.25f);
  }
  auto clip = AudioClip::Create("sides", samples, 2, 22050);
  mixer.Submit({VoiceOf(clip)});
  std::vector<float> out(200);
  mixer.Mix(out.data(), 100);
  // Index 100 is the left sample of frame 50, and 101 is the right one.
  EXPECT_NEAR(out[100], 0.5f, 1e-4f);
  EXPECT_NEAR(out[101], -0.25f, 1e-4f);

  AudioMixer mono(kOut, 1);
  mono.Submit({VoiceOf(clip)});
  std::vector<float> folded(100);
  mono.Mix(folded.data(), 100);
  // Folding averages the sides: (0.5 - 0.25) / 2 = 0.125.
  EXPECT_NEAR(folded[50], 0.125f, 1e-4f);
}

TEST_F(AudioMixerTest, TheGameThreadMayReplaceVoicesWhileTheDeviceMixes) {
  // Clips made and dropped by the game while the device thread still mixes them must stay alive for it
  // (the sanitizer build sees a freed clip being read); every sample it gives stays a number under the ceiling.
  std::atomic<bool> done{false};
  // Needs no atomic: only the device thread writes it while running, and the test reads it after
  // join.
  bool allSane = true;
  std::thread device([&] {
    std::vector<float> out(256 * 2);
    while (!done.load()) {
      mixer.Mix(out.data(), 256);
      for (float x : out) allSane = allSane && std::isfinite(x) && std::abs(x) <= AudioMixer::ceiling + 1e-6f;
    }
  });
  for (std::uint64_t round = 1; round <= 300; ++round) {
    std::vector<AudioMixer::Voice> voices;
    for (std::uint64_t k = 0; k < 4; ++k) {
      // Ids are new in each round (10 to 13, then 20 to 23), so old voices are replaced rather
      // than continued. The highest, 3003, stays clear of the 9001 and 9002 used below.
      auto v = VoiceOf(audiotest::Tone("t", 0.01 * static_cast<double>(k + 1), 300.0), round * 10 + k);
      v.loop = k % 2 == 0;
      v.pitch = 0.5f + 0.5f * static_cast<float>(k);
      voices.push_back(std::move(v));
    }
    mixer.Submit(std::move(voices));
  }
  // Must come before join, or the device loop would never end.
  done = true;
  device.join();
  EXPECT_TRUE(allSane);

  // After the storm the mixer still does its job: an empty set fades everything out to silence...
  mixer.Submit({});
  Run(0.02);
  const auto quiet = Run(2.0);  // long enough for the limiter to let go of the storm's peaks
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float x) { return x == 0.f; }));
  EXPECT_EQ(mixer.audibleVoices(), 0u);
  // ...and two known signals come out as their sum.
  auto level = [](const char* name, float value) {
    return AudioClip::Create(name, std::vector<float>(22050, value), 1, 22050);
  };
  mixer.Submit({VoiceOf(level("quarter", 0.25f), 9001), VoiceOf(level("eighth", 0.125f), 9002)});
  const auto sum = Run(0.1);
  // Checked from sample 0, so both voices must start at full level with the limiter fully
  // released.
  for (std::size_t i = 0; i < sum.size(); i += 97) ASSERT_NEAR(sum[i], 0.375f, 1e-4f) << "sample " << i;
  EXPECT_EQ(mixer.audibleVoices(), 2u);
}

}  // namespace
