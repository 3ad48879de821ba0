/*
 * Keeps the game's side of playback: which voices a source has, how far along they are and what is
 * recorded about them. Play and PlayOneShot make voices and register the source with the current
 * AudioSystem, which moves them on through Advance and gathers them for the mixer through
 * CollectVoices. With no system, Update calls Advance itself. Positions here decide when a clip
 * ends; the mixer runs its own cursor and follows a jump when the seek counter changes.
 */
#include "platform/engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/audio/AudioListener.hpp"
#include "platform/engine/audio/AudioSystem.hpp"

namespace engine {
namespace {

// One counter serves all sources, because the mixer matches voices by id alone. Replaying a clip
// takes a new id, so the old voice fades while the new one starts.
std::uint64_t NextVoiceId() {
  static std::uint64_t next = 1;
  return next++;
}

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

}  // namespace

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("Audio source {} is disabled and cannot {}", gameObject() ? gameObject()->name : "?", what);
  return false;
}

// Volume 0.8 at scale 0.5 under a listener level of 0.5 is recorded as 0.2. A muted source keeps
// that figure and sets the flag.
void AudioSource::Record(AudioEventKind kind, const AudioClip* which, float scale) const {
  AudioSystem* system = AudioSystem::Current();
  if (!system) return;
  const float listener = AudioListener::EffectiveVolume(channel);
  AudioEvent event;
  event.time = Time::realtimeSinceStartup;
  event.clip = which ? which->name : std::string();
  event.source = gameObject() ? gameObject()->name : std::string();
  event.kind = kind;
  event.volume = Clamp01(volume) * std::max(0.f, scale) * listener;
  event.muted = mute || listener == 0.f;
  system->Record(std::move(event));
}

// The id check keeps a source from being listed twice, which would advance it twice a frame, and
// notices when a different system has taken over.
void AudioSource::Track() {
  if (AudioSystem* system = AudioSystem::Current(); system && trackedBy != system->id()) system->Track(*this);
}

// -2 becomes 0 and 5 becomes 3, while NaN or infinity plays at normal speed.
float AudioSource::EffectivePitch() const { return std::isfinite(pitch) ? std::clamp(pitch, 0.f, maxPitch) : 1.f; }

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  if (!clip) return;
  // Clamped here because the clip may have changed since SetTime stored the start. Replacing a
  // running main voice records no Stop.
  main_ = Voice{NextVoiceId(), clip, std::clamp(startAt_, 0.0, static_cast<double>(clip->length())), 1.f, 0};
  startAt_ = 0;
  // Clears the pause for the whole source, so held one-shots resume too.
  paused_ = false;
  Record(loop ? AudioEventKind::Loop : AudioEventKind::Play, clip.get(), 1.f);
  Track();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!CanPlay("play a one-shot")) return;
  if (!shot) {
    Log::Warning("PlayOneShot was called with no clip ({})", gameObject() ? gameObject()->name : "?");
    return;
  }
  if (shots_.size() >= maxOneShots) shots_.erase(shots_.begin());
  const float scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f;
  // Must come before the push, which moves the pointer away. A shot added to a paused source stays
  // held with the rest.
  Record(AudioEventKind::OneShot, shot.get(), scale);
  shots_.push_back(Voice{NextVoiceId(), std::move(shot), 0, scale, 0});
  Track();
}

void AudioSource::Stop() {
  startAt_ = 0;
  if (!HasVoices()) {
    paused_ = false;
    return;
  }
  // One event covers all the voices, naming the main clip or else the newest one-shot. It is
  // recorded before the reset because the pointer belongs to a voice.
  const AudioClip* which = main_ ? main_->clip.get() : shots_.back().clip.get();
  Record(AudioEventKind::Stop, which, main_ ? main_->scale : shots_.back().scale);
  main_.reset();
  shots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (!HasVoices() || paused_) return;
  paused_ = true;
  Record(AudioEventKind::Pause, main_ ? main_->clip.get() : shots_.back().clip.get(), 1.f);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // A paused source still has a voice, since Advance ends none while paused and Stop clears the
  // flag; that makes back() valid here.
  Record(AudioEventKind::UnPause, main_ ? main_->clip.get() : shots_.back().clip.get(), 1.f);
}

bool AudioSource::isPlaying() const { return HasVoices() && !paused_; }

float AudioSource::time() const { return static_cast<float>(main_ ? main_->position : startAt_); }

void AudioSource::SetTime(float seconds) {
  const AudioClip* which = main_ ? main_->clip.get() : clip.get();
  const double length = which ? which->length() : 0.0;
  const double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  if (main_) {
    main_->position = t;
    // Without this change the mixer would ignore the new position of a voice it already plays.
    ++main_->seek;
  } else {
    startAt_ = t;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  if (!HasVoices()) return;
  if (AudioSystem::Current()) {
    Track();  // an audio system that came after this source started
  } else {
    Advance(Time::unscaledDeltaTime);  // no audio system: keep time ourselves so clips still end
  }
}

void AudioSource::Advance(double seconds) {
  // Written as a negated test so that NaN is turned away along with zero and negative times.
  if (paused_ || AudioListener::pause || !(seconds > 0)) return;
  const double step = seconds * EffectivePitch();
  if (main_) {
    const double length = main_->clip->length();
    main_->position += step;
    if (loop && length > 0) {
      // Keeps the overshoot: 2.01 s in a 2 s loop becomes 0.01. A zero-length clip ends even when
      // looping.
      main_->position = std::fmod(main_->position, length);
    } else if (main_->position >= length) {
      // Moved out first, so the clip outlives the reset and its name can still be recorded.
      auto ended = std::move(*main_);
      main_.reset();
      Record(AudioEventKind::End, ended.clip.get(), ended.scale);
    }
  }
  for (auto it = shots_.begin(); it != shots_.end();) {
    it->position += step;
    if (it->position >= it->clip->length()) {
      auto ended = std::move(*it);
      it = shots_.erase(it);
      Record(AudioEventKind::End, ended.clip.get(), ended.scale);
    } else {
      ++it;
    }
  }
}

void AudioSource::CollectVoices(std::vector<AudioMixer::Voice>& out) const {
  // Mute sends a gain of 0 instead of leaving the voice out, so the mixer keeps its place and
  // sound returns at the right spot.
  const float base = mute ? 0.f : Clamp01(volume) * AudioListener::EffectiveVolume(channel);
  const bool held = paused_ || AudioListener::pause;
  const float speed = EffectivePitch();
  auto add = [&](const Voice& v, bool loops) {
    AudioMixer::Voice voice;
    voice.id = v.id;
    voice.clip = v.clip;
    voice.position = v.position;
    voice.seek = v.seek;
    voice.gain = base * v.scale;
    voice.pitch = speed;
    voice.loop = loops;
    voice.paused = held;
    out.push_back(std::move(voice));
  };
  if (main_) add(*main_, loop);
  for (const auto& shot : shots_) add(shot, false);
}

}  // namespace engine
