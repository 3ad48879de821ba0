#pragma once
// The audio module of the frame loop. At the start of each frame it moves every playing source on by the
// frame's real time (so clips end, loops wrap and `time` advances the same with or without a sound card);
// at the end of the frame it hands what plays to the device's mixer. Every Play, one-shot, stop, end and
// pause is recorded, so headless runs and tests can see what would have been heard.
//
// Backends: Device opens the default sound output through SDL; when that fails the system warns once and
// goes on as Headless, which has no device at all and only records.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineModule.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/audio/AudioEvent.hpp"

namespace engine {

class AudioDevice;
class AudioSource;

enum class AudioBackend { Device, Headless };

class AudioSystem final : public EngineModule {
 public:
  // Oldest events give way beyond this, so a long run does not grow without end.
  static constexpr std::size_t maxEvents = 8192;

  // One at a time. Resets the listener's volume and pause: a new game session starts with sound on.
  explicit AudioSystem(AudioBackend requested = AudioBackend::Headless);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();

  // What runs: Headless after a device that failed to open.
  AudioBackend backend() const { return backend_; }
  bool hasDevice() const { return device_ != nullptr; }
  // SDL's audio driver in use ("pulseaudio", "alsa", ...); empty when headless.
  std::string deviceDriver() const;
  std::uint64_t id() const { return id_; }

  const std::deque<AudioEvent>& events() const { return events_; }
  std::size_t droppedEvents() const { return dropped_; }
  void ClearEvents();
  // Events of one clip (and kind), oldest first.
  std::vector<AudioEvent> EventsOf(std::string_view clip, std::optional<AudioEventKind> kind = std::nullopt) const;
  // Voices that would be heard now: playing, not paused, not muted, volume above 0.
  std::size_t AudibleVoices() const;
  // Sources with a clip or one-shot under way.
  std::size_t ActiveSources() const;

  void BeginFrame() override;
  void EndFrame() override;

  // For AudioSource.
  void Track(AudioSource& source);
  void Record(AudioEvent event);

 private:
  void Prune();

  AudioBackend backend_;
  std::unique_ptr<AudioDevice> device_;
  std::uint64_t id_;
  std::vector<Ref<AudioSource>> sources_;
  std::deque<AudioEvent> events_;
  std::size_t dropped_ = 0;
};

}  // namespace engine
