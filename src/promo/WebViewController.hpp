#pragma once
// The game's end of the native promotion web view (more games, exit page, toasts). The policy raises its
// flags; the native side calls back by name with one string argument (ReceiveNativeMessage). The exit pop-up
// reads the flags to leave the back key to the native view while it is up. Callers check the instance first.
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.hpp"

namespace game {

class WebViewController : public engine::Behaviour {
 public:
  static inline engine::Ref<WebViewController> instance;

  // The platform activity native calls need; the desktop build has none.
  const void* activityContext = nullptr;
  bool showWebView = false;
  bool showExitView = false;

  void Awake() override;

  void ShowMoreGames();
  void ShowToastMsg(const std::string& msg);
  void BackPressedAction();
  void SetToastObj();
  void LoadDummyUrls();

  // Called by the native side.
  void OpenLink(const std::string& str);
  void ExitApp(const std::string& str);
  void orvohideWebView(const std::string& str);

  // The native side's way in: "OpenLink", "ExitApp" or "orvohideWebView" with its argument. Any other name is
  // refused with a warning (false).
  bool ReceiveNativeMessage(std::string_view method, const std::string& argument);

  // Letters, digits, dots and underscores, at least one: what a store listing's id can be.
  static bool IsApplicationId(std::string_view id);
};

}  // namespace game
