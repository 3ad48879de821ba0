#pragma once
// Moves the banner and app-open SDK along every frame (requests reaching their result, the app-open close
// button appearing). Lives on an object of its own that survives scene loads; the SDK makes it when needed.
#include "platform/engine/Behaviour.hpp"

namespace engine {

class MediationTicker : public Behaviour {
 public:
  // Makes the ticker when an engine runs and none exists yet.
  static void Ensure();

  void Update() override;

 private:
  static inline Ref<MediationTicker> _instance;
};

}  // namespace engine
