/*
 * Two clocks run side by side here. Start books the name label and sets off the icon loop, in
 * which the two tween methods keep booking each other through Invoke. Update, once the race has
 * started, adds up race time and measures the distance to the finish.
 */
#include "race/BikerDetails.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/tween/Tween.hpp"
#include "race/LevelData.hpp"
#include "race/RaceManager.hpp"

namespace game {

BikerDetails::BikerDetails() {
  // Invoke finds a method by this string, so it must match the text used where the call is booked.
  RegisterInvokable("TweenIconZero", [this] { TweenIconZero(); });
  RegisterInvokable("TweenIconOne", [this] { TweenIconOne(); });
  RegisterInvokable("ShowName", [this] { ShowName(); });
}

void BikerDetails::Start() {
  if (iconHolder) TweenIconZero();
  Invoke("ShowName", kNameDelay);
}

void BikerDetails::ShowName() {
  if (meshText) meshText->text = name;
}

void BikerDetails::TweenIconZero() {
  if (iconHolder)
    engine::Tween::ScaleTo(*iconHolder, engine::Axes::XY(0, 0),
                           engine::TweenParams{}.Duration(0.2f).Easing(engine::EaseType::linear));
  // Each delay counts from the start of the 0.2 s tween, so the icon shows for about 2 s, then
  // hides for 5 to 15 s.
  Invoke("TweenIconOne", engine::Random::Range(5.0f, 15.0f));
}

void BikerDetails::TweenIconOne() {
  if (iconHolder)
    engine::Tween::ScaleTo(*iconHolder, engine::Axes::XY(kIconShownScale, kIconShownScale),
                           engine::TweenParams{}.Duration(0.2f).Easing(engine::EaseType::linear));
  Invoke("TweenIconZero", 2.0f);
}

void BikerDetails::Update() {
  RaceManager* race = RaceManager::_instance.get();
  if (!race || !race->isRaceStarted) return;
  // stopCurrentTime freezes the clock only; the distance below keeps changing.
  if (!stopCurrentTime) currentTime += engine::Time::deltaTime;
  LevelData* level = LevelData::_instance.get();
  if (level && level->finishPoint) {
    distance = engine::Vector3::Distance(transform().position(), level->finishPoint->transform().position());
  } else {
    engine::Log::Warning("BikerDetails: the level data or its finish point is missing");
  }
}

}  // namespace game
