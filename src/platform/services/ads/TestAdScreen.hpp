#pragma once
// The full-screen test ad the simulated network shows: its own canvas over everything, kept across scene
// loads while it shows, taking every tap so the game underneath gets none. Title, the unit identifier, a
// countdown ring and the close button "AdClose", which appears once the ad may be closed: an interstitial
// after its short wait, a rewarded ad after its countdown (earlier as a skip that forfeits the reward).
// Escape and a gamepad's B close it too when allowed. While it shows, it holds the game (its input, so also the
// keyboard and gamepad play of the game's pages, and its scaled time: ScreenHold) and the game's sound.
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/ScreenHold.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {

class TestAdScreen : public Behaviour {
 public:
  struct Options {
    std::string unit;
    bool rewarded = false;
    double closeDelay = 2;  // interstitial: seconds until it may be closed
    double countdown = 15;  // rewarded: seconds to watch for the reward
    double skipDelay = 5;   // rewarded: seconds until it may be skipped
  };

  // Builds "TestAd" in the persistent scene; false when there is no engine to show it in.
  static bool Open(const Options& options);
  static TestAdScreen* Current() { return _instance.get(); }

  // The close button's action: ends the ad when it may be closed.
  void Close();
  bool closable() const { return closable_; }
  bool rewarded() const { return options_.rewarded; }
  bool watchedToEnd() const { return options_.rewarded && complete_; }
  const std::string& unit() const { return options_.unit; }

  void Update() override;
  void OnDestroy() override;

 private:
  static inline Ref<TestAdScreen> _instance;
  void Build();
  void Refresh(double elapsed);
  void Finish();

  Options options_;
  double start_ = 0;
  bool closable_ = false;
  bool complete_ = false;
  bool finished_ = false;
  bool previousPause_ = false;
  int shownSeconds_ = -1;
  Ref<Image> ringFill_;
  Ref<Text> count_;
  Ref<Text> hint_;
  Ref<GameObject> close_;
  ScreenHold hold_;
};

}  // namespace engine
