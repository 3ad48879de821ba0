#pragma once
// The consent form as the simulated SDK draws it: "ConsentForm", a canvas of its own above everything (the
// test ads included), kept across scene loads while it shows, with a backdrop that takes every tap so the
// game underneath gets none. A short privacy text and the two answers, "ConsentAccept" and "ConsentDecline".
#include <memory>

#include "platform/engine/Behaviour.hpp"

namespace engine {

class ConsentForm;
enum class ConsentChoice;

class ConsentFormScreen : public Behaviour {
 public:
  // Above every page and test ad of the game.
  static constexpr int kSortingOrder = 30100;

  // Builds the screen in the persistent scene; false when there is no engine to show it in.
  static bool Open(std::shared_ptr<ConsentForm> form);
  static ConsentFormScreen* Current() { return _instance.get(); }

  // The buttons' actions.
  void Answer(ConsentChoice choice);

  void OnDestroy() override;

 private:
  static inline Ref<ConsentFormScreen> _instance;
  void Build();

  std::shared_ptr<ConsentForm> form_;
};

}  // namespace engine
