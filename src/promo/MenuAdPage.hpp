#pragma once
// The menu advertisement: a full-screen picture of one of the maker's games with a close button. The
// policy opens it once per run when the menu first shows; it appears `menuAdDelay` seconds later, the
// picture fading in and the close button growing a second after that. The picture is the page's own poster;
// its game slot shows the first more-games picture the remote files brought, and a tap on the poster opens
// that game's link (or the maker's page of games).
#include <string>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

class MenuAdPage : public engine::Behaviour {
 public:
  static constexpr float kFadeSeconds = 1;
  static constexpr float kCloseGrowDelay = 1;
  static constexpr float kCloseGrowSeconds = 0.4f;

  static inline engine::Ref<MenuAdPage> instance;

  engine::Ref<engine::Image> MenuAdImg;
  // The poster's game picture, drawn by the game until a remote one arrives.
  engine::Ref<engine::Image> GameIcon;
  engine::Ref<engine::GameObject> CloseBtn;
  // Where a tap on the poster leads when the remote files name no game.
  std::string GameLink;

  MenuAdPage();
  void Awake() override;

  virtual void Open();
  void Close();
  void MenuAdClick();

 private:
  void Show();
  std::string link_;
};

}  // namespace game
