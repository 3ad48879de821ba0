#pragma once
// The first-run rider page: the player taps one of the avatar portraits (the tick mark moves onto it), types
// a name and continues to the menu. The avatar number is saved at the tap; the name only once, by the first
// save that finds none. A name that would be saved is checked first (see CheckName) and the error strip says
// why it was refused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {
class LocalizeStringEvent;
}

namespace game {

// What is wrong with a typed name, in the order it is checked.
enum class NameProblem : std::uint8_t { none, empty, unprintable, tooLong };

struct NameCheck {
  NameProblem problem = NameProblem::none;
  std::string name;  // trimmed; what would be saved when problem is none
};

class AvatarSelection : public engine::Behaviour {
 public:
  static constexpr std::size_t kMaxNameLength = 16;  // characters (code points)
  static constexpr float kErrorSeconds = 5;

  static inline engine::Ref<AvatarSelection> instance;

  engine::Ref<engine::Image> myImage;
  engine::Ref<engine::GameObject> tickMark;
  engine::Ref<engine::Text> playerName;
  std::vector<engine::Ref<engine::Image>> allSprites;  // avatar n at element n - 1
  engine::Ref<engine::GameObject> adtext;
  int imgInt = 0;
  engine::Ref<engine::GameObject> errorStrip;
  engine::Ref<engine::Text> errorTxt;

  // Trims spaces, tabs and line breaks at both ends, then wants 1 to kMaxNameLength characters of valid
  // UTF-8 without control characters. Letters of every script, digits and signs are fine.
  static NameCheck CheckName(std::string_view typed);
  // The string-table key of the error strip's text for a refused name; empty for none.
  static std::string_view ErrorKey(NameProblem problem);

  void Awake() override;
  void Start() override;

  void SelectAvatar(int number);
  void ContinueBtnClick();
  void OpenVsPage();
  void SavePlayerDetails();
  // Shows the strip with the key's text and hides it kErrorSeconds later; a new error restarts the wait.
  void ShowError(std::string_view key);

 private:
  std::string TypedName() const;
  // False (and the strip explains) when the name would be saved now and is refused.
  bool NameAccepted();
  void PutTickOn(engine::Image& image);
  // Hides the page through the menu and has the menu show the saved profile.
  void CloseThroughMenu();
  engine::Routine ErrorRoutine();
  engine::RoutineHandle errorRoutine_;
  engine::Ref<engine::LocalizeStringEvent> errorLocalizer_;
};

}  // namespace game
