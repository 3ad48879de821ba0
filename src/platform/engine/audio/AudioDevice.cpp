#include "platform/engine/audio/AudioDevice.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

void Callback(void* user, Uint8* stream, int length) {
  auto* output = static_cast<AudioDevice::Output*>(user);
  if (!output->mixer) {
    std::fill(stream, stream + length, Uint8{0});
    return;
  }
  const auto frames =
      static_cast<std::size_t>(length) / (sizeof(float) * static_cast<std::size_t>(output->mixer->channels()));
  output->mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioDevice::AudioDevice(Key, std::uint32_t id, std::unique_ptr<Output> output, std::string driver)
    : id_(id), output_(std::move(output)), driver_(std::move(driver)) {}

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto output = std::make_unique<Output>();
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: short enough for a click to feel instant
  want.callback = Callback;
  want.userdata = output.get();
  SDL_AudioSpec have{};
  // Any rate the device prefers is fine (the mixer resamples); SDL converts format and channels.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Devices open paused, so the callback has not run yet.
  output->mixer = std::make_unique<AudioMixer>(have.freq, have.channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  auto device = std::make_unique<AudioDevice>(Key{}, id, std::move(output), driver ? driver : "");
  SDL_PauseAudioDevice(id, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(id_);  // waits for a running callback, so the mixer may go after this
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
