/*
 * Drives the menu's sound players, the settings page and the coin sound in a headless engine and
 * audio system. Tests build objects in the fixture's scene, call the players directly and move
 * time with Step or RunSeconds. Results are then read from the audio system's recorded events,
 * from the state of the sources, or from the log. Effects, music and loop players are reached
 * through their Instance methods, while a sound list made by MakeList routes numbers to them.
 */
#include <gtest/gtest.h>

#include "menu/AudioClipManager.hpp"
#include "menu/BGSoundManager.hpp"
#include "menu/LoopSoundManager.hpp"
#include "menu/PlaySound.hpp"
#include "menu/SettingsHCT.hpp"
#include "menu/SoundManager.hpp"
#include "menu/soundManagernew.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "support/EngineFixture.hpp"

using namespace game;
using engine::AudioEventKind;

namespace {

// Makes a clip of constant samples at 1000 frames a second, so the length in seconds is exact
// enough to time against: 0.5 gives 500 samples.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
  int frames = static_cast<int>(seconds * 1000);
  return engine::AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(frames), 0.1f), 1, 1000);
}

class SoundList : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    engine_->RegisterScene("InGame", [](engine::Scene& s) { s.CreateObject("Placed").AddComponent<SoundManager>(); });
    engine_->RegisterScene("MainMenu", [](engine::Scene&) {});
  }
  // The engine shuts down while the audio system still exists; the base fixture goes last,
  // mirroring SetUp.
  void TearDown() override {
    engine_->Shutdown();
    audio_.reset();
    EngineFixture::TearDown();
  }
  // A sound's number is its position here: menu_music is 0, click 1, beep 2, won 3, lost 4 and
  // crash 5. The clips are added after AddComponent, so whatever the component does on being added
  // sees an empty list.
  AudioClipManager& MakeList() {
    auto* list = scene().CreateObject("AudioClipManager").AddComponent<AudioClipManager>();
    for (const char* n : {"menu_music", "click", "beep", "won", "lost", "crash"}) list->Sounds.push_back(Clip(n, 0.5f));
    return *list;
  }
  std::unique_ptr<engine::AudioSystem> audio_;
};

TEST_F(SoundList, NumbersRouteToMusicOrEffectsAndUnknownNumbersDoNothing) {
  auto& list = MakeList();
  list.Play(0);
  list.Play(InGameSounds::Button);
  list.Play(7);
  list.Play(-1);
  // Nulling the entry keeps the list at six, so 4 is still in range and it takes a check of the
  // clip itself to stop the sound.
  list.Sounds[4] = nullptr;
  list.Play(4);
  Step();
  auto music = audio_->EventsOf("menu_music", AudioEventKind::Loop);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].source, "BGSoundManager");
  auto click = audio_->EventsOf("click", AudioEventKind::Play);
  ASSERT_EQ(click.size(), 1u);
  EXPECT_EQ(audio_->EventsOf("lost").size(), 0u);
  // With six sounds, 6 is one past the end and 5 is the last valid number.
  EXPECT_FALSE(list.canPlay(6));
  EXPECT_TRUE(list.canPlay(5));
}

// No time passes between plays unless RunSeconds is called, so a source stays busy. The second
// click needs a second source; after 0.6 s both 0.5 s clips are over and beep and won reuse them;
// crash then finds both busy and adds a third.
TEST_F(SoundList, PoolGrowsOnlyWhenEverySourceIsBusy) {
  auto& list = MakeList();
  SoundManager* effects = SoundManager::Instance();
  list.Play(1);
  list.Play(1);
  EXPECT_EQ(effects->AudioSources.size(), 2u);  // two clicks within one clip's length
  RunSeconds(0.6);                              // both have ended
  list.Play(2);
  list.Play(3);
  EXPECT_EQ(effects->AudioSources.size(), 2u);
  list.Play(5);
  EXPECT_EQ(effects->AudioSources.size(), 3u);
  EXPECT_TRUE(Logged("creating a new one"));
}

TEST_F(SoundList, MuteAndVolumeReachEveryPooledSource) {
  SoundManager* effects = SoundManager::Instance();
  effects->PlayAudioClip(Clip("a", 1));
  effects->PlayAudioClip(Clip("b", 1));
  effects->SetIsMute(true);
  // Clips a and b last a second and no time has passed, so c cannot take over one of their
  // sources.
  effects->PlayAudioClip(Clip("c", 1));  // a new source starts muted
  for (auto& s : effects->AudioSources) EXPECT_TRUE(s->source()->mute);
  // Volume is given in percent: 40 becomes 0.4 on each source.
  effects->SetVolume(40);
  for (auto& s : effects->AudioSources) EXPECT_FLOAT_EQ(s->source()->volume, 0.4f);
}

TEST_F(SoundList, EffectsPlayerInTheRaceIsMadeThroughInstanceAndStopsOnSceneLoad) {
  engine_->LoadSceneNow("InGame");
  Step();
  EXPECT_EQ(engine::GameObject::Find("Placed"), nullptr);  // the placed one stepped aside
  SoundManager* made = SoundManager::Instance();
  // Ten seconds is far longer than the step below, so the clip cannot have ended by itself when
  // isPlayingClip is read.
  made->PlayAudioClip(Clip("long", 10));
  Step();
  ASSERT_TRUE(SoundManager::_instance);  // and the one Instance made stays
  EXPECT_TRUE(made->AudioSources[0]->isPlayingClip);
}

TEST_F(SoundList, MusicPlayerSurvivesSceneLoadsAndLoops) {
  auto* music = BGSoundManager::Instance();
  music->PlayAudioClip(Clip("theme", 0.5f));
  engine_->LoadSceneNow("MainMenu");
  // Four times the length of the clip: the source can still be playing only if it loops.
  RunSeconds(2);
  ASSERT_TRUE(BGSoundManager::_instance);
  EXPECT_TRUE(music->source()->isPlaying());
  music->SetVolume(50);
  EXPECT_FLOAT_EQ(music->source()->volume, 0.5f);
  music->StopPlaying();
  EXPECT_FALSE(music->source()->isPlaying());
}

TEST_F(SoundList, SoundSwitchStartsOnAndToggles) {
  // The page is created inactive so that the label and the stored coins are in place before
  // SetActive lets the component start.
  auto& page = scene().CreateObject("SettingsHCT", nullptr, false);
  auto* settings = page.AddComponent<SettingsHCT>();
  engine::Prefs::SetInt("totalCoins", 1234);
  auto& label = scene().CreateObject("coinsText", &page.transform());
  settings->coinsText = label.AddComponent<engine::Text>();
  page.SetActive(true);
  Step();
  EXPECT_EQ(settings->coinsText->text, "1234");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_TRUE(Logged("SoundOn"));
  settings->CheckSound();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
  settings->CheckSound();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_TRUE(Logged("Value__0"));
}

// Levels are kept as whole percents and move by 10: three steps down from 100 give 70, which the
// listener holds as 0.7.
TEST_F(SoundList, MusicAndEffectsLevelsStepByATenthAreKeptAndAppliedByEverySoundList) {
  engine::PrefsStore prefs;
  engine::Prefs::Bind(&prefs);
  auto& page = scene().CreateObject("Settings", nullptr, false);
  auto* settings = page.AddComponent<SettingsHCT>();
  settings->musicVolumeText = scene().CreateObject("Music", &page.transform()).AddComponent<engine::Text>();
  settings->effectsVolumeText = scene().CreateObject("Effects", &page.transform()).AddComponent<engine::Text>();
  page.SetActive(true);
  Step();
  EXPECT_EQ(settings->musicVolumeText->text, "100%");
  EXPECT_EQ(settings->effectsVolumeText->text, "100%");

  for (int i = 0; i < 3; ++i) settings->MusicVolumeDown();
  settings->EffectsVolumeDown();
  EXPECT_EQ(settings->musicVolumeText->text, "70%");
  EXPECT_EQ(settings->effectsVolumeText->text, "90%");
  EXPECT_FLOAT_EQ(engine::AudioListener::musicVolume, 0.7f);
  EXPECT_FLOAT_EQ(engine::AudioListener::effectsVolume, 0.9f);
  EXPECT_EQ(engine::Prefs::GetInt(SettingsHCT::kMusicVolumeKey), 70);

  // The music player's source is on the music channel, the clicks on the effects channel.
  auto& list = MakeList();
  list.Play(0);
  list.Play(1);
  EXPECT_FLOAT_EQ(audio_->EventsOf("menu_music", AudioEventKind::Loop).at(0).volume, 0.7f);
  EXPECT_FLOAT_EQ(audio_->EventsOf("click", AudioEventKind::Play).at(0).volume, 0.9f);

  // Twenty steps are more than either level has left (nine down from 90, three up from 70), so
  // both must stop at their limits.
  for (int i = 0; i < 20; ++i) settings->EffectsVolumeDown();
  for (int i = 0; i < 20; ++i) settings->MusicVolumeUp();
  EXPECT_EQ(settings->effectsVolumeText->text, "0%");
  EXPECT_EQ(settings->musicVolumeText->text, "100%");

  // The next run's sound list applies what was kept; a stored level out of range is read inside it.
  engine::Prefs::SetInt(SettingsHCT::kMusicVolumeKey, 4000);
  engine::Prefs::SetInt(SettingsHCT::kEffectsVolumeKey, 40);
  // Resets the live levels, so the 0.4 below can only come from the stored 40. The stored 4000 is
  // read as 100, giving 1.0.
  engine::AudioListener::musicVolume = engine::AudioListener::effectsVolume = 1;
  MakeList();
  EXPECT_FLOAT_EQ(engine::AudioListener::musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::effectsVolume, 0.4f);
  // The stored value is limited before the step: -30 counts as 0 and goes up to 10. Stepping first
  // would give -20 and show 0%.
  engine::Prefs::SetInt(SettingsHCT::kEffectsVolumeKey, -30);
  settings->EffectsVolumeUp();
  EXPECT_EQ(settings->effectsVolumeText->text, "10%");
  // The store is a local, so it is unbound before it goes out of scope.
  engine::Prefs::Bind(nullptr);
}

TEST_F(SoundList, CoinSoundAndLoopPlayer) {
  auto& coinObject = scene().CreateObject("coins");
  coinObject.AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* coins = coinObject.AddComponent<soundManagernew>();
  Step();
  coins->Coin_Collect();
  EXPECT_TRUE(Logged("No audio clips assigned"));
  coins->audioClips = {Clip("coin1", 0.2f), Clip("coin2", 0.2f)};
  coins->Coin_Collect();
  Step();
  // Either clip may be picked, so the two counts are summed.
  EXPECT_EQ(audio_->EventsOf("coin1").size() + audio_->EventsOf("coin2").size(), 1u);
  auto& second = scene().CreateObject("coins2");
  second.AddComponent<soundManagernew>();
  // The duplicate object is destroyed during the step; the Ref can be tested afterwards, where the
  // plain reference would dangle.
  engine::Ref<engine::GameObject> secondRef(&second);
  Step();
  EXPECT_FALSE(secondRef);  // only one for the run

  auto* loop = LoopSoundManager::Instance();
  loop->Playclip(Clip("engine", 0.3f));
  RunSeconds(1);
  loop->Pause();
  EXPECT_TRUE(loop->isPauseCalled);
  loop->Resume();
  EXPECT_FALSE(loop->isPauseCalled);
}

}  // namespace
