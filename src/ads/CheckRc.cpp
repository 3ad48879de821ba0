/*
 * Delays the text through a named timer started on each enable.
 */
#include "ads/CheckRc.hpp"

#include <exception>

#include "platform/engine/Log.hpp"

namespace game {

CheckRc::CheckRc() {
  // The name must match the one OnEnable passes to Invoke.
  RegisterInvokable("CheckRCAD", [this] { CheckRCAD(); });
}

void CheckRc::OnEnable() { Invoke("CheckRCAD", 0.5f); }

void CheckRc::CheckRCAD() {
  try {
    text->SetActive(true);
  } catch (const std::exception& e) {
    engine::Log::Warning("CheckRc: {}", e.what());
  }
}

}  // namespace game
