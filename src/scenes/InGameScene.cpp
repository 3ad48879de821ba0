#include "scenes/InGameScene.hpp"

#include <fmt/format.h>

#include "art/Backdrop.hpp"
#include "art/PropDrawable.hpp"
#include "art/RaceEffects.hpp"
#include "career/LevelSelection.hpp"
#include "career/RewardManager.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/ParticleSystem.hpp"
#include "race/GameManager.hpp"
#include "race/RaceManager.hpp"
#include "race/RaceReport.hpp"
#include "race/SmoothFollow.hpp"
#include "scenes/BikeBuilder.hpp"
#include "scenes/BikeCatalog.hpp"
#include "scenes/LevelArt.hpp"
#include "scenes/LevelBuilder.hpp"
#include "scenes/LevelLibrary.hpp"
#include "scenes/RacerPictures.hpp"
#include "scenes/controls/ControlsOverlay.hpp"
#include "scenes/race/RaceScreen.hpp"
#include "screen/UIResolutionSet.hpp"

namespace game {
namespace {

constexpr float kCameraSize = 6.2f;   // half the view's height, metres
constexpr float kBackdropZ = 100.0f;

engine::AudioSource& Source(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                            const char* clip, bool loop, float volume, bool active, bool playOnAwake = true) {
  auto& obj = scene.CreateObject(name, &parent, active);
  auto* source = obj.AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Load(clip);
  source->loop = loop;
  source->volume = volume;
  source->playOnAwake = playOnAwake;
  return *source;
}

playVs RaceSize(int racers) {
  switch (racers) {
    case 1: return playVs::onePlayer;
    case 4: return playVs::fourPlayers;
    case 6: return playVs::sixPlayers;
    default: return playVs::twoPlayers;
  }
}

}  // namespace

void BuildInGameScene(engine::Scene& scene) {
  if (!GameManager::cameFromMenu && RaceLaunch::level > 0) {
    LevelSelection::levelNumber = RaceLaunch::level;
    RaceLaunch::level = 0;
  }

  // First of the scene, so it is the first to go on unload and still sees the race when it notes it down.
  scene.CreateObject("RaceReport").AddComponent<RaceReport>();

  // The race tracker starts the race; the player's bike creates its control overlay by the asset's name.
  auto* race = scene.CreateObject("RaceManager").AddComponent<RaceManager>();
  race->aiIcons = RacerPictures::RacerIcons();
  ControlsOverlay::Register();

  // Pays the race's rewarded ads: the snow level, the bike offer and the level-complete doubling.
  scene.CreateObject("RewardManager").AddComponent<RewardManager>();

  auto& managerObject = scene.CreateObject("GameManager");
  auto* gm = managerObject.AddComponent<GameManager>();
  gm->bikeNumber = RaceLaunch::bike;
  gm->PlayVs = RaceSize(RaceLaunch::racers);

  // Camera rig: the follower keeps the bike in view, the camera sits ahead of it so the track to come shows.
  auto& rig = scene.CreateObject("CameraRig");
  gm->camFollow = rig.AddComponent<SmoothFollow>();
  auto& cameraObject = scene.CreateObject("Main Camera", &rig.transform());
  cameraObject.tag = "MainCamera";
  cameraObject.transform().localPosition = {4.5f, -3.6f, 0};
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  camera->orthographicSize = kCameraSize;
  camera->backgroundColor = engine::Color::Hex(0x5EB6F0);
  cameraObject.AddComponent<engine::AudioListener>();

  // Theme scenery, switched by the chosen level.
  auto makeBackdrop = [&](const char* name, LevelTheme theme) -> engine::GameObject& {
    auto& obj = scene.CreateObject(name, nullptr, false);
    obj.transform().localPosition.z = kBackdropZ;
    obj.AddComponent<Backdrop>(theme, 7)->sortingOrder = ArtOrder::kBackdrop;
    return obj;
  };
  gm->desertTheme = &makeBackdrop("desertTheme", LevelTheme::desert);
  gm->greenTheme = &makeBackdrop("greenTheme", LevelTheme::jungle);
  gm->snowTheme = &makeBackdrop("snowTheme", LevelTheme::snow);
  auto& snow = scene.CreateObject("snowParticleEffect", &cameraObject.transform(), false);
  snow.transform().localPosition = {0, kCameraSize, -20};
  auto* snowfall = snow.AddComponent<engine::ParticleSystem>();
  RaceEffects::ConfigureSnowfall(*snowfall, kCameraSize * 2 * 16 / 9, kCameraSize * 2);
  snowfall->sortingOrder = ArtOrder::kEffects;
  gm->snowParticleEffect = &snow;
  // Set for a 16:9 view: the snow's emitter spans the view's width, and the camera's lead on the bike keeps
  // the same share of the width on wider and narrower screens.
  auto* screenFit = scene.CreateObject("UIResolutionSet").AddComponent<UIResolutionSet>();
  screenFit->UICamera = camera;
  screenFit->UIObjects = {{&snow, TransformProperty::SCALE, Direction::X, 0.0f},
                          {&cameraObject, TransformProperty::POSITION, Direction::X, 0.0f}};

  // Levels, each moved so its start is at the origin, all hidden until one is chosen. Each takes the place
  // of its number, so a missing or damaged file leaves its place empty and moves no other level.
  LevelLibrary library;
  library.Load();
  if (library.levels().empty() && (engine::Application::isBatchMode() || RaceLaunch::autoplay)) {
    engine::Application::QuitWithError(1, fmt::format("dirtline: no valid level file in {}; nothing to ride",
                                                      (engine::Resources::Root() / LevelLibrary::kFolder).string()));
  }
  auto& levelsRoot = scene.CreateObject("Levels");
  if (!library.levels().empty()) gm->levels.resize(static_cast<std::size_t>(library.levels().back().number));
  for (const LevelFile& level : library.levels()) {
    gm->levels[static_cast<std::size_t>(level.number - 1)] =
        &LevelBuilder::BuildDeferred(scene, level, &levelsRoot.transform());
  }

  // The start stand beside the start line; computer riders get copies one depth layer behind.
  gm->startStandPrefab = [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
    auto& stand = s.CreateObject("startStand", parent);
    stand.transform().localPosition = {-6.0f, 0, 12};
    auto& banner = s.CreateObject("StandBanner", &stand.transform());
    banner.AddComponent<PropDrawable>("startStand", LevelTheme::desert)->sortingOrder = ArtOrder::kPropsBehind;
    return stand;
  };
  gm->startStand = &gm->startStandPrefab(scene, nullptr);

  // Player bikes in garage order, hidden; computer riders as templates.
  BikeCatalog catalog = BikeCatalog::Load();
  auto& bikesRoot = scene.CreateObject("PlayerBikes");
  for (std::size_t i = 0; i < catalog.playerBikes.size(); ++i) {
    BuiltBike bike = BikeBuilder::Build(scene, fmt::format("PlayerBike{}", i), catalog.playerBikes[i],
                                        &bikesRoot.transform(), false);
    gm->playerBikes.emplace_back(bike.chassis);
  }
  for (std::size_t i = 0; i < catalog.rivals.size(); ++i) {
    BikeSpec spec = catalog.rivals[i];
    gm->aiBikes.push_back([spec, i](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
      return *BikeBuilder::Build(s, fmt::format("AIBike{}", i), spec, parent, true, LevelTheme::desert, controlType::AI)
                  .chassis;
    });
  }

  // Sounds: the numbered list and the race's own sources.
  auto& soundsObject = scene.CreateObject("AudioClipManager");
  auto* sounds = soundsObject.AddComponent<AudioClipManager>();
  for (const char* clip : {"music_menu", "ui_click", "countdown_beep", "race_won", "race_lost", "bike_crash"})
    sounds->Sounds.push_back(engine::AudioClip::Load(clip));
  auto& audio = scene.CreateObject("RaceSounds");
  gm->playBgSound = engine::AudioClip::Load("music_race");
  gm->playBg = &Source(scene, audio.transform(), "playBg", "music_race", true, 0.7f, true, false);
  const char* counts[] = {"countdown_beep", "countdown_beep", "countdown_beep", "countdown_go"};
  for (int i = 0; i < 4; ++i)
    gm->contdown.emplace_back(&Source(scene, audio.transform(), fmt::format("contdown{}", i), counts[i], false, 1, true));
  gm->Gplaysound.emplace_back(&Source(scene, audio.transform(), "Gplaysound0", "engine_throttle", true, 0.45f, false));
  gm->Gplaysound.emplace_back(&Source(scene, audio.transform(), "Gplaysound1", "race_won", false, 1, false));
  gm->Gplaysound.emplace_back(&Source(scene, audio.transform(), "Gplaysound2", "reward_jingle", true, 0.8f, false));
  gm->Coinscollect = &Source(scene, audio.transform(), "Coinscollect", "coin", false, 0.9f, false);
  auto& idle = Source(scene, audio.transform(), "bikeidle", "engine_idle", true, 0.5f, true);
  idle.SetEnabled(false);
  gm->bikeidle = &idle;
  gm->engagingVoiceClip = &Source(scene, audio.transform(), "engagingVoiceClip", "stunt_whoosh", false, 1, true, false);
  for (int i = 0; i < 8; ++i)
    if (auto clip = engine::AudioClip::Load(fmt::format("voice_{}", i))) gm->engagingVoice.push_back(clip);
  if (gm->engagingVoice.empty()) gm->engagingVoice.push_back(engine::AudioClip::Load("stunt_whoosh"));

  // Fire for blown-up bikes.
  gm->fireEffect = [](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
    auto& fire = s.CreateObject("fireEffect", parent);
    RaceEffects::ConfigureFire(*fire.AddComponent<engine::ParticleSystem>());
    return fire;
  };

  // Element L-1 is the bike offered after level L; only this race's offer is ever shown, so only its
  // picture is drawn.
  gm->RewardBikesA.assign(RacerPictures::kRewardBikes, engine::Sprite{});
  if (const int offered = LevelSelection::levelNumber; offered >= 1 && offered <= RacerPictures::kRewardBikes)
    gm->RewardBikesA[static_cast<std::size_t>(offered - 1)] = RacerPictures::RewardBike(offered);
  BuildRaceScreen(scene, *gm);
  engine::Log::Info("InGame scene built: {} levels, {} bikes, {} rival templates", library.Count(),
                    gm->playerBikes.size(), gm->aiBikes.size());
}

}  // namespace game
