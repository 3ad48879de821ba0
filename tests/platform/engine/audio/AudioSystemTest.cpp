#include "platform/engine/audio/AudioSystem.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "AudioTestClips.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Sets environment variables for the test's lifetime (SDL reads them when its audio starts).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class AudioSystemTest : public testsupport::EngineFixture {
 protected:
  int Warnings(std::string_view needle) const {
    int n = 0;
    for (auto& [type, line] : logLines_)
      if (type == LogType::Warning && line.find(needle) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(AudioSystemTest, ADeviceThatCannotOpenFallsBackToRecordingWithOneWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  AudioSystem audio(AudioBackend::Device);
  engine_->AddModule(&audio);
  EXPECT_EQ(audio.backend(), AudioBackend::Headless);
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(audio.deviceDriver(), "");
  EXPECT_EQ(Warnings("Audio output unavailable"), 1);

  engine_->BeginBuild();
  auto* source = scene().CreateObject("Speaker").AddComponent<AudioSource>();
  source->clip = audiotest::Tone("tone", 0.5);
  engine_->EndBuild();
  Step(40);
  EXPECT_EQ(audio.events().size(), 2u);  // played on enable, ended
  EXPECT_EQ(Warnings("Audio output unavailable"), 1);
  engine_->Shutdown();
  engine_->RemoveModule(&audio);
}

TEST_F(AudioSystemTest, OnlyOneAtATime) {
  AudioSystem first;
  EXPECT_EQ(AudioSystem::Current(), &first);
  EXPECT_THROW(AudioSystem second, std::logic_error);
  EXPECT_EQ(AudioSystem::Current(), &first);
}

TEST_F(AudioSystemTest, HeadlessNeedsNoDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  AudioSystem audio(AudioBackend::Headless);
  EXPECT_EQ(audio.backend(), AudioBackend::Headless);
  EXPECT_EQ(Warnings("Audio output"), 0);
}

// The whole path to a sound card: SDL's file-writing driver stands in for one.
TEST_F(AudioSystemTest, ADeviceHearsWhatThePlayingSourcesPlay) {
  std::string pattern = (fs::path(testing::TempDir()) / "dirtline-disk-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path file = fs::path(pattern) / "out.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
  ScopedEnv delay("SDL_DISKAUDIODELAY", "1");  // about ten times faster than real time
  std::uintmax_t before = 0;  // bytes written before the voice reached the mixer
  {
    AudioSystem audio(AudioBackend::Device);
    engine_->AddModule(&audio);
    ASSERT_EQ(audio.backend(), AudioBackend::Device);
    EXPECT_EQ(audio.deviceDriver(), "disk");
    auto* source = scene().CreateObject("Speaker").AddComponent<AudioSource>();
    source->clip = audiotest::Tone("tone", 1.0, 440.0, 22050, 0.5f);
    source->loop = true;
    source->Play();
    Step(2);  // hands the voice to the mixer
    // The device thread has been writing silence since it opened, as long as a busy machine took to get
    // here: wait (bounded) until it has written a few tenths of a second more.
    std::error_code error;
    const auto handed = fs::file_size(file, error);
    if (!error) before = handed;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until && fs::file_size(file, error) < before + 44100 * 8 / 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine_->Shutdown();
    engine_->RemoveModule(&audio);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), before);
  std::vector<float> samples((bytes.size() - before) / sizeof(float));
  std::memcpy(samples.data(), bytes.data() + before, samples.size() * sizeof(float));
  ASSERT_GE(samples.size(), 44100u);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 0.02f);
  fs::remove_all(pattern);
}

}  // namespace
