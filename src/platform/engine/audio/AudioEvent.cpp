/*
 * Maps an event kind to a string literal, which the caller must not free; a value outside the
 * enumerators falls past the switch to "?".
 */
#include "platform/engine/audio/AudioEvent.hpp"

namespace engine {

const char* AudioEventKindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play: return "Play";
    case AudioEventKind::Loop: return "Loop";
    case AudioEventKind::OneShot: return "OneShot";
    case AudioEventKind::Stop: return "Stop";
    case AudioEventKind::End: return "End";
    case AudioEventKind::Pause: return "Pause";
    case AudioEventKind::UnPause: return "UnPause";
  }
  return "?";
}

}  // namespace engine
