#pragma once
// One opponent slot of the lobby. On its first showing it pretends to connect after a few seconds, then
// shows a picture and a name drawn at random from the opponent pictures and the names file. The race reads
// the drawn name, so a slot that never connected hands it an empty one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

class OnlinePlayerDetails : public engine::Behaviour {
 public:
  static constexpr int kMinWait = 3;   // seconds, inclusive
  static constexpr int kMaxWait = 15;  // seconds, exclusive
  // Painted pictures stand in for a folder of picture files; the scene set-up registers the folders it paints.
  using PictureFolder = std::function<std::vector<engine::Sprite>()>;
  static constexpr std::string_view kPictureFolder = "iconss";
  static void RegisterPictureFolder(std::string folder, PictureFolder pictures);
  static std::vector<engine::Sprite> LoadPictureFolder(std::string_view folder);

  std::string name;
  engine::Ref<engine::Image> profilePic;
  engine::Ref<engine::GameObject> loadingImg;
  engine::Ref<engine::Text> connectingTxt;
  engine::Ref<engine::Text> nameTxt;
  bool rotate = false;
  std::vector<engine::Sprite> profilePicArray;
  std::vector<engine::Sprite> profilePicList;
  std::vector<std::string> opponentNamesList;
  std::string opponentNames;
  // Splits the names file into its names, in file order; the scene set-up gives the game's reader.
  std::function<std::vector<std::string>(std::string_view)> nameReader;
  // Drawn from when the names file holds no names.
  std::vector<std::string> fallbackNames;
  std::string resourcesNameTxtFile = "names.txt";
  bool isConnected = false;
  float delayToDots = 0.3f;

  void OnEnable() override;
  void Update() override;

  void LoadAllInitially();
  engine::Routine LoadingRoutine(int seconds);
  engine::Routine DotsRoutine();
  void GenerateRandomProfilePics();
  void GenerateRandomProfileNames();
  // Whether the slot has been set up by a showing.
  bool setUp() const { return setUp_; }

 private:
  void StartConnecting();

  bool setUp_ = false;
  engine::RoutineHandle loading_;
};

}  // namespace game
