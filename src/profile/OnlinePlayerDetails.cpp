/*
 * Fakes an opponent joining one lobby slot: a random wait behind a spinner, then a drawn picture
 * and name. OnEnable leads to LoadAllInitially, which starts the wait and the dots routine side by
 * side. When the wait ends, LoadingRoutine draws the picture first and the name second. The
 * picture step sets isConnected, which OnEnable reads to decide whether a later showing must begin
 * again. Pictures come from loaders registered by folder name, shared by the slots.
 */
#include "profile/OnlinePlayerDetails.hpp"

#include <map>
#include <optional>

#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Resources.hpp"
#include "profile/LobbyCard.hpp"
#include "profile/Multiplayerpage.hpp"

namespace game {

namespace {

// Built on first use, so a folder can be registered whatever the initialisation order of other
// statics. The transparent std::less<> lets find take a string_view without making a std::string.
std::map<std::string, OnlinePlayerDetails::PictureFolder, std::less<>>& Folders() {
  static std::map<std::string, OnlinePlayerDetails::PictureFolder, std::less<>> folders;
  return folders;
}

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Registering a folder name again replaces its earlier loader.
void OnlinePlayerDetails::RegisterPictureFolder(std::string folder, PictureFolder pictures) {
  Folders()[std::move(folder)] = std::move(pictures);
}

std::vector<engine::Sprite> OnlinePlayerDetails::LoadPictureFolder(std::string_view folder) {
  const auto found = Folders().find(folder);
  // An unregistered folder and an empty loader both give an empty list, which
  // GenerateRandomProfilePics handles as no pictures.
  if (found == Folders().end() || !found->second) return {};
  return found->second();
}

void OnlinePlayerDetails::OnEnable() {
  // A slot hidden while it was still waiting (the race loaded first) would otherwise never connect.
  if (!setUp_ || !isConnected) LoadAllInitially();
}

void OnlinePlayerDetails::Update() {
  if (rotate && loadingImg) TurnSpinner(*loadingImg);
}

void OnlinePlayerDetails::LoadAllInitially() {
  setUp_ = true;
  if (profilePic) Show(profilePic->gameObject(), false);
  Show(loadingImg.get(), true);
  // Ends a wait left from an earlier start, so two waits can't each draw an opponent for the same
  // slot.
  StopRoutine(loading_);
  // The upper bound is exclusive, so the wait is 3 to 14 whole seconds.
  loading_ = StartRoutine(LoadingRoutine(engine::Random::Range(kMinWait, kMaxWait)));
  if (connectingTxt) Show(connectingTxt->gameObject(), true);
  rotate = true;
  StartRoutine(DotsRoutine());
}

engine::Routine OnlinePlayerDetails::LoadingRoutine(int seconds) {
  co_await engine::Wait(static_cast<float>(seconds));
  Show(loadingImg.get(), false);
  rotate = false;
  if (profilePic) Show(profilePic->gameObject(), true);
  GenerateRandomProfilePics();
  GenerateRandomProfileNames();
}

engine::Routine OnlinePlayerDetails::DotsRoutine() {
  return ConnectingDots(connectingTxt, isConnected, delayToDots, [] { engine::Log::Info("______________"); });
}

void OnlinePlayerDetails::GenerateRandomProfilePics() {
  profilePicArray = LoadPictureFolder(kPictureFolder);
  profilePicList = profilePicArray;
  if (profilePicList.empty()) {
    engine::Log::Warning("No opponent pictures in '{0}'; the slot keeps its picture", kPictureFolder);
  } else if (profilePic) {
    const int pick = engine::Random::Range(0, static_cast<int>(profilePicList.size()));
    profilePic->sprite = profilePicList[static_cast<std::size_t>(pick)];
  }
  // Set even when no picture was found, so a missing folder doesn't make the next showing start
  // the wait again.
  isConnected = true;
}

void OnlinePlayerDetails::GenerateRandomProfileNames() {
  const std::optional<std::string> text = engine::Resources::LoadText(resourcesNameTxtFile);
  if (!text) {
    engine::Log::Info(
        "Names not found! Please add a .txt file named 'ainames' with a list of names to /Resources folder.");
    return;
  }
  opponentNames = *text;
  const std::vector<std::string> lines = nameReader ? nameReader(opponentNames) : std::vector<std::string>{};
  for (std::size_t n = 1; n <= lines.size(); ++n)
    if (opponentNamesList.size() < n) opponentNamesList.push_back(lines[n - 1]);

  // A file without names still gives the opponent a name to race under.
  const std::vector<std::string>& names = opponentNamesList.empty() ? fallbackNames : opponentNamesList;
  if (opponentNamesList.empty())
    engine::Log::Warning("Names file '{0}' has no names; drawing from the built-in ones", resourcesNameTxtFile);
  // With no fallback names either, Range would have nothing to pick from; name and label keep
  // their values.
  if (names.empty()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(names.size()));
  const std::string& drawn = names[static_cast<std::size_t>(pick)];
  if (nameTxt) nameTxt->text = drawn;
  engine::Log::Info("random num: {0}", pick);
  name = nameTxt ? nameTxt->text : drawn;
  // Comes after name is set, so the page refreshes with the new one.
  if (Multiplayerpage* page = Multiplayerpage::_instance.get()) page->RefreshNames();
}

}  // namespace game
