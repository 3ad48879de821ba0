/*
 * Runs audio sources through the engine's frames against a headless audio system, then checks
 * their play state, their position and the events the system recorded. MakeSource builds a source
 * with a one-second clip and steps the engine; a test then sets fields, calls Play and the like,
 * and lets time pass with RunSeconds. Listener volume, channel levels and pause are static and so
 * shared by all sources; a new audio system puts them back to their defaults, which gives each
 * test a fresh start. Some tests take the system away or replace it to see how sources cope.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AudioTestClips.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class AudioSourceTest : public testsupport::EngineFixture {
 protected:
  // The base class goes first because engine_ must exist before the module is added. The engine
  // gets a plain pointer, so audio_ stays the owner.
  void SetUp() override {
    EngineFixture::SetUp();
    audio_ = std::make_unique<AudioSystem>(AudioBackend::Headless);
    engine_->AddModule(audio_.get());
    oneSecond_ = audiotest::Tone("beep", 1.0);
  }
  // Shutdown comes while the audio system is still registered, and the system is freed last, after
  // the engine has let go of its pointer. A test may have reset audio_ already, in which case
  // RemoveModule gets null here.
  void TearDown() override {
    engine_->Shutdown();
    engine_->RemoveModule(audio_.get());
    EngineFixture::TearDown();
    audio_.reset();
  }

  // A source on its own object, wired like a scene builder does before the lifecycle runs.
  AudioSource& MakeSource(const std::string& name, bool playOnAwake = false, bool active = true) {
    engine_->BeginBuild();
    auto& object = scene().CreateObject(name, nullptr, active);
    auto* source = object.AddComponent<AudioSource>();
    source->playOnAwake = playOnAwake;
    source->clip = oneSecond_;
    engine_->EndBuild();
    Step();
    return *source;
  }

  std::vector<AudioEventKind> Kinds() const {
    std::vector<AudioEventKind> kinds;
    for (const auto& e : audio_->events()) kinds.push_back(e.kind);
    return kinds;
  }

  std::unique_ptr<AudioSystem> audio_;
  std::shared_ptr<AudioClip> oneSecond_;
};

TEST_F(AudioSourceTest, RecordsPlayOneShotAndStopWithClipAndSourceNames) {
  AudioSource& source = MakeSource("Music");
  auto click = audiotest::Tone("click", 0.05);
  source.volume = 0.8f;
  source.Play();
  source.PlayOneShot(click, 0.5f);
  source.Stop();

  const auto& events = audio_->events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, AudioEventKind::Play);
  EXPECT_EQ(events[0].clip, "beep");
  EXPECT_EQ(events[0].source, "Music");
  EXPECT_FLOAT_EQ(events[0].volume, 0.8f);
  EXPECT_EQ(events[1].kind, AudioEventKind::OneShot);
  EXPECT_EQ(events[1].clip, "click");
  // A one-shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(events[1].volume, 0.4f);
  EXPECT_EQ(events[2].kind, AudioEventKind::Stop);
  EXPECT_EQ(events[2].source, "Music");
  EXPECT_FALSE(source.isPlaying());
  // Both calls come with no frame between them, so equal times are allowed.
  EXPECT_GE(events[1].time, events[0].time);
}

TEST_F(AudioSourceTest, LoopingPlayIsRecordedAsLoopAndStopOfNothingIsNotRecorded) {
  AudioSource& source = MakeSource("Engine");
  // Stopping a source that plays nothing must leave the log empty, so that a Stop event always
  // means something was cut off.
  source.Stop();
  EXPECT_TRUE(audio_->events().empty());
  source.loop = true;
  source.Play();
  ASSERT_EQ(Kinds(), std::vector{AudioEventKind::Loop});
}

// Both ways of playing are refused while the source is disabled: nothing is recorded, and the
// warning names the object.
TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndSaysWhy) {
  AudioSource& source = MakeSource("Throttle");
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot(oneSecond_);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio_->events().empty());
  EXPECT_TRUE(Logged("Audio source Throttle is disabled and cannot play"));
}

TEST_F(AudioSourceTest, SourceOnAnInactiveObjectDoesNotPlay) {
  // The last argument makes the object inactive. The source itself has a clip and is not disabled,
  // so the object's state alone keeps it silent.
  AudioSource& source = MakeSource("Hidden", false, false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio_->events().empty());
}

// Muting takes a source out of the audible count, but its Play is still recorded and its clip
// still runs.
TEST_F(AudioSourceTest, MutedSourcePlaysOnInSilence) {
  AudioSource& source = MakeSource("Muted");
  source.mute = true;
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  ASSERT_EQ(audio_->events().size(), 1u);
  EXPECT_TRUE(audio_->events()[0].muted);
  EXPECT_FALSE(audio_->events()[0].audible());
  EXPECT_EQ(audio_->AudibleVoices(), 0u);
  RunSeconds(0.5);
  EXPECT_NEAR(source.time(), 0.5f, 0.02f);  // a muted clip still moves on
  source.mute = false;
  // No frame passes after the unmute, so the count reads the source's present state and not that
  // of the last step.
  EXPECT_EQ(audio_->AudibleVoices(), 1u);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysAgainWithPlayOnAwake) {
  AudioSource& source = MakeSource("Idle", true);
  EXPECT_TRUE(source.isPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  source.gameObject()->SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // In order: the first enable, the disable, the second enable, and the object being switched off.
  // Each change of state gives one event.
  EXPECT_EQ(Kinds(),
            (std::vector{AudioEventKind::Play, AudioEventKind::Stop, AudioEventKind::Play, AudioEventKind::Stop}));
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeEnablingDoesNotPlay) {
  AudioSource& source = MakeSource("Quiet", false);
  source.SetEnabled(false);
  source.SetEnabled(true);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio_->events().empty());
}

TEST_F(AudioSourceTest, ShowingAnObjectWithASourcePlaysItsClip) {
  // The race shows countdown and coin sources by activating their objects.
  AudioSource& source = MakeSource("Coinscollect", true, false);
  EXPECT_TRUE(audio_->events().empty());
  source.gameObject()->SetActive(true);
  // The event is there without a Step, so the clip starts within SetActive itself.
  ASSERT_EQ(audio_->events().size(), 1u);
  EXPECT_EQ(audio_->events()[0].source, "Coinscollect");
}

TEST_F(AudioSourceTest, AClipGivenAfterTheSourceWasEnabledWaitsForPlay) {
  // Made outside BeginBuild and EndBuild, unlike in MakeSource, so the chance to play on enable is
  // gone before the clip is set. Setting a clip later starts nothing.
  auto& object = scene().CreateObject("Late");
  auto* source = object.AddComponent<AudioSource>();  // enabled at once, with no clip yet
  source->clip = oneSecond_;
  Step();
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLength) {
  AudioSource& source = MakeSource("Once");
  source.Play();
  RunSeconds(0.9);
  EXPECT_TRUE(source.isPlaying());
  // Takes the total to 1.05 s, just past the one-second clip. A clip that runs out is logged as
  // End, not Stop.
  RunSeconds(0.15);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Play, AudioEventKind::End}));
}

TEST_F(AudioSourceTest, LoopKeepsPlayingPastTheLengthAndWrapsItsTime) {
  AudioSource& source = MakeSource("Loop");
  source.loop = true;
  source.Play();
  RunSeconds(3.25);
  EXPECT_TRUE(source.isPlaying());
  // 3.25 s in a one-second loop is three rounds and a quarter.
  EXPECT_NEAR(source.time(), 0.25f, 0.02f);
  source.loop = false;  // the current time round finishes, then it stops
  // From 0.25 this reaches 0.95, still inside the last round; the next 0.1 s passes the end.
  RunSeconds(0.7);
  EXPECT_TRUE(source.isPlaying());
  RunSeconds(0.1);
  EXPECT_FALSE(source.isPlaying());
}

// A one-second clip lasts 1 / pitch seconds. Pitch is capped at 3, which is why 7 lasts a third of
// a second as well.
struct PitchCase {
  float pitch;
  double heardFor;  // seconds of real time a one-second clip lasts
};

class AudioSourcePitchTest : public AudioSourceTest, public testing::WithParamInterface<PitchCase> {};

TEST_P(AudioSourcePitchTest, PitchChangesHowLongTheClipPlays) {
  AudioSource& source = MakeSource("Pitched");
  source.pitch = GetParam().pitch;
  source.Play();
  // Checks 0.05 s on either side of the expected end: at pitch 2 the source still plays at 0.45 s
  // and is done at 0.55 s.
  RunSeconds(GetParam().heardFor - 0.05);
  EXPECT_TRUE(source.isPlaying());
  RunSeconds(0.1);
  EXPECT_FALSE(source.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(AudioPitches, AudioSourcePitchTest,
                         testing::Values(PitchCase{1.0f, 1.0}, PitchCase{2.0f, 0.5}, PitchCase{0.5f, 2.0},
                                         PitchCase{3.0f, 1.0 / 3.0}, PitchCase{7.0f, 1.0 / 3.0}));

// At pitch zero the clip neither moves nor ends, yet the source counts as playing.
TEST_F(AudioSourceTest, PitchZeroHoldsStill) {
  AudioSource& source = MakeSource("Held");
  source.pitch = 0;
  source.Play();
  RunSeconds(2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.f);
}

TEST_F(AudioSourceTest, ListenerVolumeScalesWhatIsHeard) {
  AudioSource& source = MakeSource("Click");
  source.volume = 0.8f;
  AudioListener::volume = 0.5f;
  source.Play();
  AudioListener::volume = 0.f;
  source.Play();
  AudioListener::volume = 3.f;  // clamped
  source.Play();
  const auto& events = audio_->events();
  ASSERT_EQ(events.size(), 3u);
  // Each event keeps the volume at the moment of its Play, so later changes to the listener leave
  // it alone: 0.8 * 0.5 = 0.4 here.
  EXPECT_FLOAT_EQ(events[0].volume, 0.4f);
  EXPECT_TRUE(events[0].audible());
  EXPECT_FLOAT_EQ(events[1].volume, 0.f);
  // A listener volume of zero marks the event muted although the source's own mute is off.
  EXPECT_TRUE(events[1].muted);
  // A listener volume of 3 counts as 1, leaving the source's 0.8.
  EXPECT_FLOAT_EQ(events[2].volume, 0.8f);
}

// What is heard is the master volume times the level of the source's channel. With master 0.5 and
// music 0.5, music comes out at 0.25 while effects stay at 0.5. Out-of-range levels are clamped,
// so 7 acts as 1 and -2 as 0.
TEST_F(AudioSourceTest, ChannelLevelsScaleOnlyTheirOwnSourcesUnderTheMasterVolume) {
  AudioSource& music = MakeSource("Theme");
  music.channel = AudioChannel::Music;
  // Keeps its default channel, which is the one effectsVolume governs.
  AudioSource& effects = MakeSource("Click");
  struct Case {
    float master, musicLevel, effectsLevel;
    float heardMusic, heardEffects;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1}, {1, 0.3f, 1, 0.3f, 1}, {1, 1, 0.25f, 1, 0.25f}, {0.5f, 0.5f, 1, 0.25f, 0.5f},
      {0, 1, 1, 0, 0}, {1, 7, -2, 1, 0},  // levels are clamped
  };
  for (const Case& c : cases) {
    AudioListener::volume = c.master;
    AudioListener::musicVolume = c.musicLevel;
    AudioListener::effectsVolume = c.effectsLevel;
    // Clears the previous case's events so that indexes 0 and 1 below belong to this one.
    audio_->ClearEvents();
    music.Play();
    effects.Play();
    std::vector<AudioMixer::Voice> voices;
    // CollectVoices appends, so the order of the calls decides which voice is which. The gain
    // handed to the mixer must match the recorded volume.
    music.CollectVoices(voices);
    effects.CollectVoices(voices);
    ASSERT_EQ(audio_->events().size(), 2u);
    EXPECT_FLOAT_EQ(audio_->events()[0].volume, c.heardMusic);
    EXPECT_FLOAT_EQ(audio_->events()[1].volume, c.heardEffects);
    // Still two voices after several rounds: a repeated Play restarts the source's voice instead
    // of adding another. Voices with zero gain are collected too.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0].gain, c.heardMusic);
    EXPECT_FLOAT_EQ(voices[1].gain, c.heardEffects);
  }
  engine_->RemoveModule(audio_.get());
  // The old system must be gone before the next is built, since a second one throws while the
  // first lives. Assigning straight from make_unique would construct the new one too early.
  audio_.reset();
  audio_ = std::make_unique<AudioSystem>(AudioBackend::Headless);
  engine_->AddModule(audio_.get());
  EXPECT_FLOAT_EQ(AudioListener::musicVolume, 1.f) << "a new audio system starts at full levels";
  EXPECT_FLOAT_EQ(AudioListener::effectsVolume, 1.f);
}

TEST_F(AudioSourceTest, NewAudioSystemStartsWithSoundOn) {
  // These statics outlive the system that is removed, so only the new system's start can turn
  // sound back on.
  AudioListener::volume = 0;
  AudioListener::pause = true;
  engine_->RemoveModule(audio_.get());
  audio_.reset();
  audio_ = std::make_unique<AudioSystem>(AudioBackend::Headless);
  engine_->AddModule(audio_.get());
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.f);
  EXPECT_FALSE(AudioListener::pause);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceWhereItIs) {
  AudioSource& a = MakeSource("A");
  AudioSource& b = MakeSource("B");
  a.Play();
  b.Play();
  RunSeconds(0.2);
  AudioListener::pause = true;
  RunSeconds(2);
  // Unlike a source's own Pause, the listener's pause leaves isPlaying true; only the position
  // stands still.
  EXPECT_TRUE(a.isPlaying());
  EXPECT_NEAR(a.time(), 0.2f, 0.02f);
  EXPECT_NEAR(b.time(), 0.2f, 0.02f);
  AudioListener::pause = false;
  RunSeconds(0.3);
  EXPECT_NEAR(a.time(), 0.5f, 0.02f);
}

TEST_F(AudioSourceTest, SoundGoesOnWhileTheGameIsFrozen) {
  AudioSource& source = MakeSource("PauseMenuClick");
  // Sources run on real time, not scaled time, so a one-second clip still ends after 1.05 s.
  Time::timeScale = 0;
  source.Play();
  RunSeconds(1.05);
  EXPECT_FALSE(source.isPlaying());
  // timeScale is static, so it is put back before other tests run.
  Time::timeScale = 1;
}

TEST_F(AudioSourceTest, PauseAndUnPauseHoldTheTime) {
  AudioSource& source = MakeSource("Music");
  source.loop = true;
  source.Play();
  RunSeconds(0.3);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  RunSeconds(1);
  EXPECT_NEAR(source.time(), 0.3f, 0.02f);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  RunSeconds(0.2);
  EXPECT_NEAR(source.time(), 0.5f, 0.02f);
  EXPECT_EQ(Kinds(), (std::vector{AudioEventKind::Loop, AudioEventKind::Pause, AudioEventKind::UnPause}));
  // Stop also ends a pause, and the UnPause after it must not bring the source back.
  source.Pause();
  source.Stop();
  EXPECT_FALSE(source.isPaused());
  source.UnPause();  // nothing to resume
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TimeSeeksWhilePlayingAndSetsTheStartWhileStopped) {
  AudioSource& source = MakeSource("Seek");
  source.SetTime(0.75f);
  EXPECT_FLOAT_EQ(source.time(), 0.75f);
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.75f);
  // 0.75 + 0.3 = 1.05, so starting late in the clip also makes it end sooner.
  RunSeconds(0.3);
  EXPECT_FALSE(source.isPlaying());
  source.Play();  // the start time was used up: from the beginning again
  EXPECT_FLOAT_EQ(source.time(), 0.f);
  // The source is playing now, so this moves the running clip: 0.9 + 0.15 passes the end.
  source.SetTime(0.9f);
  RunSeconds(0.15);
  EXPECT_FALSE(source.isPlaying());
  // Times are clamped to the clip: below zero gives 0, and 40 gives the length, 1 s.
  source.SetTime(-4.f);
  EXPECT_FLOAT_EQ(source.time(), 0.f);
  source.SetTime(40.f);
  EXPECT_FLOAT_EQ(source.time(), 1.f);
}

TEST_F(AudioSourceTest, PlayRestartsTheClip) {
  AudioSource& source = MakeSource("Again");
  source.Play();
  RunSeconds(0.6);
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.f);
  // Without the restart the position would be 1.2 s and the clip would have ended.
  RunSeconds(0.6);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlayingUntilTheLastEnds) {
  AudioSource& source = MakeSource("Effects");
  auto shortClip = audiotest::Tone("short", 0.2);
  source.PlayOneShot(oneSecond_);
  RunSeconds(0.5);
  source.PlayOneShot(shortClip);
  EXPECT_EQ(audio_->AudibleVoices(), 2u);
  // The long clip runs from 0 to 1 s and the short one from 0.5 to 0.7 s. At 0.8 s only the long
  // one is left, and at 1.05 s neither.
  RunSeconds(0.3);
  EXPECT_EQ(audio_->AudibleVoices(), 1u);
  RunSeconds(0.25);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio_->EventsOf("short", AudioEventKind::End).size(), 1u);
  EXPECT_EQ(audio_->EventsOf("beep", AudioEventKind::End).size(), 1u);
}

TEST_F(AudioSourceTest, OneShotIgnoresLoopAndStopEndsEveryVoice) {
  AudioSource& source = MakeSource("Effects");
  source.loop = true;
  source.PlayOneShot(oneSecond_);
  source.Play();
  // Ends the one-shot and the looping clip together.
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.PlayOneShot(oneSecond_);
  // loop is still true here, so a one-shot that obeyed it would be playing after 1.1 s.
  RunSeconds(1.1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotWithoutAClipWarnsAndPlaysNothing) {
  AudioSource& source = MakeSource("Effects");
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(Logged("PlayOneShot was called with no clip (Effects)"));
  source.clip = nullptr;
  source.Play();  // no clip: nothing, quietly
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio_->events().empty());
}

TEST_F(AudioSourceTest, ManyOneShotsOnOneSourceDropTheOldest) {
  AudioSource& source = MakeSource("Spam");
  // No time passes between the calls, so none of the forty ends by itself and the count shows the
  // source's own limit.
  for (int i = 0; i < 40; ++i) source.PlayOneShot(oneSecond_);
  EXPECT_EQ(audio_->AudibleVoices(), AudioSource::maxOneShots);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsItAndLeavesNothingBehind) {
  AudioSource& source = MakeSource("Doomed");
  source.loop = true;
  source.Play();
  Destroy(source.gameObject());
  Step();
  // The source is gone by now, so the checks go through the audio system. The event still gives
  // the object's name.
  EXPECT_EQ(audio_->ActiveSources(), 0u);
  EXPECT_EQ(audio_->events().back().kind, AudioEventKind::Stop);
  EXPECT_EQ(audio_->events().back().source, "Doomed");
}

TEST_F(AudioSourceTest, ClipsEndWithoutAnAudioSystemToo) {
  engine_->RemoveModule(audio_.get());
  audio_.reset();
  // Built and played with no audio system at all, so the source has to keep track of its clip's
  // end by itself.
  AudioSource& source = MakeSource("Alone");
  source.Play();
  RunSeconds(0.5);
  EXPECT_TRUE(source.isPlaying());
  RunSeconds(0.6);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ASystemThatArrivesLaterTakesOverPlayingSources) {
  engine_->RemoveModule(audio_.get());
  audio_.reset();
  AudioSource& source = MakeSource("Early");
  source.loop = true;
  source.Play();
  RunSeconds(0.2);
  audio_ = std::make_unique<AudioSystem>(AudioBackend::Headless);
  engine_->AddModule(audio_.get());
  RunSeconds(0.3);
  // 0.2 s alone plus 0.3 s with the system. If source and system both moved the clip, it would
  // stand near 0.8.
  EXPECT_NEAR(source.time(), 0.5f, 0.04f);  // moved on once a frame, not twice
  EXPECT_EQ(audio_->ActiveSources(), 1u);
}

TEST_F(AudioSourceTest, TheEventLogKeepsTheNewest) {
  AudioSource& source = MakeSource("Chatty");
  // Each Play adds exactly one event, even when it restarts a playing source, so ten more than the
  // log holds means ten dropped.
  for (std::size_t i = 0; i < AudioSystem::maxEvents + 10; ++i) source.Play();
  EXPECT_EQ(audio_->events().size(), AudioSystem::maxEvents);
  EXPECT_EQ(audio_->droppedEvents(), 10u);
  audio_->ClearEvents();
  EXPECT_TRUE(audio_->events().empty());
}

}  // namespace
