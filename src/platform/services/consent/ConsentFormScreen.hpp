#pragma once
// The consent form as the simulated SDK draws it: "ConsentForm", a canvas of its own above everything (the
// test ads included), kept across scene loads while it shows, with a backdrop that takes every tap so the
// game underneath gets none. A short privacy text and the two answers, "ConsentAccept" and "ConsentDecline".
// Keys and the gamepad move between the two answers (the focus starts on accepting); the game's own key
// play is held while the form is up, or the same keys would work the page underneath too.
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.hpp"

namespace engine {

class ConsentForm;
class FocusNavigator;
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
  void HoldGameNavigation();

  std::shared_ptr<ConsentForm> form_;
  std::vector<Ref<FocusNavigator>> heldNavigators_;
};

}  // namespace engine
