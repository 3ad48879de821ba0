/*
 * Drives the tracked sources once a frame and keeps a bounded list of what they recorded.
 * BeginFrame moves voices on by unscaled time, and EndFrame hands the mixer the full set as it
 * then stands. Without a device, timing and recording go on and just the submission is skipped. A
 * listed source carries this system's id in trackedBy, so list and id must change together.
 */
#include "platform/engine/audio/AudioSystem.hpp"

#include <stdexcept>

#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioDevice.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSource.hpp"

namespace engine {
namespace {

AudioSystem* current = nullptr;
// Starts at 1 because a trackedBy of 0 means untracked.
std::uint64_t nextSystemId = 1;

}  // namespace

AudioSystem::AudioSystem(AudioBackend requested) : backend_(AudioBackend::Headless), id_(nextSystemId++) {
  if (current) throw std::logic_error("only one AudioSystem may exist at a time");
  // These statics outlive a system, so player settings must be applied after construction or they
  // are lost.
  AudioListener::volume = 1.0f;
  AudioListener::pause = false;
  AudioListener::musicVolume = 1.0f;
  AudioListener::effectsVolume = 1.0f;
  if (requested == AudioBackend::Device) {
    std::string error;
    device_ = AudioDevice::Open(error);
    if (device_) {
      // Set once the device is open; after a failure the backend stays Headless.
      backend_ = AudioBackend::Device;
      Log::Info("Audio output opened ({}, {} Hz)", device_->driverName(), device_->mixer().frequency());
    } else {
      Log::Warning("Audio output unavailable ({}); sounds are recorded but not played", error);
    }
  }
  // Set last, so a constructor that throws never leaves a pointer to a dead object.
  current = this;
}

AudioSystem::~AudioSystem() {
  if (current == this) current = nullptr;
  for (auto& ref : sources_)
    if (AudioSource* s = ref.get(); s && s->trackedBy == id_) s->trackedBy = 0;
  device_.reset();
}

AudioSystem* AudioSystem::Current() { return current; }

std::string AudioSystem::deviceDriver() const { return device_ ? device_->driverName() : std::string(); }

// Adds without looking for duplicates; AudioSource::Track makes that check before calling.
void AudioSystem::Track(AudioSource& source) {
  source.trackedBy = id_;
  sources_.emplace_back(&source);
}

void AudioSystem::Record(AudioEvent event) {
  // When full, the oldest event gives way and is counted as dropped.
  if (events_.size() >= maxEvents) {
    events_.pop_front();
    ++dropped_;
  }
  events_.push_back(std::move(event));
}

void AudioSystem::ClearEvents() {
  events_.clear();
  dropped_ = 0;
}

// Returns copies, oldest first, which stay valid after ClearEvents.
std::vector<AudioEvent> AudioSystem::EventsOf(std::string_view clip, std::optional<AudioEventKind> kind) const {
  std::vector<AudioEvent> found;
  for (const auto& e : events_)
    if (e.clip == clip && (!kind || e.kind == *kind)) found.push_back(e);
  return found;
}

// Drops destroyed sources and those without voices; a paused source still has voices and stays.
void AudioSystem::Prune() {
  std::erase_if(sources_, [](const Ref<AudioSource>& ref) {
    AudioSource* s = ref.get();
    if (!s) return true;
    if (s->HasVoices()) return false;
    s->trackedBy = 0;  // tracked again on its next Play
    return true;
  });
}

void AudioSystem::BeginFrame() {
  const double dt = Time::unscaledDeltaTime;
  for (std::size_t i = 0; i < sources_.size(); ++i)  // Advance records events but never adds sources
    if (AudioSource* s = sources_[i].get()) s->Advance(dt);
  Prune();
}

void AudioSystem::EndFrame() {
  Prune();
  if (!device_) return;
  std::vector<AudioMixer::Voice> voices;
  for (auto& ref : sources_)
    if (AudioSource* s = ref.get()) s->CollectVoices(voices);
  // Submitted even when empty, since that is how the mixer learns to fade out the last voices.
  device_->mixer().Submit(std::move(voices));
}

// Counted from the game's own state, so it works without a device. isPlaying skips paused sources,
// and the paused flag catches the listener's pause.
std::size_t AudioSystem::AudibleVoices() const {
  std::vector<AudioMixer::Voice> voices;
  for (auto& ref : sources_)
    if (AudioSource* s = ref.get(); s && s->isPlaying()) s->CollectVoices(voices);
  std::size_t count = 0;
  for (auto& v : voices)
    if (!v.paused && v.gain > 0) ++count;
  return count;
}

// Unlike AudibleVoices, this includes paused and muted sources.
std::size_t AudioSystem::ActiveSources() const {
  std::size_t count = 0;
  for (auto& ref : sources_)
    if (AudioSource* s = ref.get(); s && s->HasVoices()) ++count;
  return count;
}

}  // namespace engine
