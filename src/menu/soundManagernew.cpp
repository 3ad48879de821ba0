/*
 * Keeps the first instance in a static reference, destroys later ones, and plays a randomly picked
 * clip on the object's own source.
 */
#include "menu/soundManagernew.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Scene.hpp"

namespace game {

void soundManagernew::Awake() {
  if (!instance)
    instance = this;
  else
    engine::Destroy(gameObject());
  if (!gameObject()->parentObject()) engine::DontDestroyOnLoad(*gameObject());
}

void soundManagernew::Start() {
  audioSource = gameObject()->GetComponent<engine::AudioSource>();
  // A missing source is reported here; playRandomSound then skips playback without a message.
  if (!audioSource) engine::Log::Error("soundManagernew: {0} has no AudioSource", gameObject()->name);
}

void soundManagernew::Coin_Collect() { playRandomSound(); }

void soundManagernew::playRandomSound() {
  if (audioClips.empty()) {
    engine::Log::Warning("No audio clips assigned");
    return;
  }
  // An empty list has no index to draw, so the check above must come first.
  auto& clip = audioClips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(audioClips.size())))];
  if (audioSource) audioSource->PlayOneShot(clip);
}

}  // namespace game
