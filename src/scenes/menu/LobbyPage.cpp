// The online lobby between the level page and the race: the player's card and one card per opponent on a
// dark panel, each with its picture, name, spinner and "CONNECTING" dots. The page has its own canvas so it
// can outlive the menu scene; a later menu scene finds it kept and shows that one again.
#include <string>

#include "art/RiderIconArt.hpp"
#include "art/ui/IconArt.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "profile/Multiplayerpage.hpp"
#include "profile/OnlinePlayerDetails.hpp"
#include "scenes/RiderNames.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;
using engine::Color;
using engine::GameObject;

namespace {

// Over the menu's pages and their countdown.
constexpr int kLobbySortingOrder = 20;
constexpr int kOpponentSlots = 5;
// The cards sit in a row inside the sliding panel; with its race-size offsets (370, 200, 0) the shown
// cards come out centred on screen.
constexpr float kCardPitch = 195;
constexpr float kFirstCardX = -2.5f * kCardPitch;
constexpr engine::Vector2 kCard{182, 330};
constexpr engine::Vector2 kPicture{150, 150};

struct Card {
  GameObject* root = nullptr;
  engine::Image* picture = nullptr;
  engine::Text* name = nullptr;
  engine::Text* connecting = nullptr;
  GameObject* spinner = nullptr;
};

// `spinner`: where the card's spinner turns inside the picture frame.
Card MakeCard(GameObject& popup, std::string name, int column, Color ring, std::string caption, std::string captionKey,
              Place spinner) {
  Card card;
  card.root = &Panel(popup, name, Place::Centre(kCard, {kFirstCardX + kCardPitch * column, 0}),
                     PanelStyle{.title = "", .popIn = false});
  Localize(Label(*card.root, name + "Caption", std::move(caption), Place::At({0.5f, 1}, {160, 40}, {0, -14}),
                 TextLook{.size = 28, .color = ring}),
           std::move(captionKey));
  GameObject& frame = Box(*card.root, name + "PictureFrame", Place::At({0.5f, 1}, kPicture, {0, -58}));
  auto* disc = frame.AddComponent<engine::Image>(Color::Hex(0x0D1730));
  disc->shape = engine::ImageShape::Ellipse;
  disc->borderWidth = 6;
  disc->borderColor = ring;
  disc->raycastTarget = false;
  card.picture = &ImageBox(frame, name + "Picture", Place::Fill(8, 8, 8, 8), Color::white());
  card.picture->preserveAspect = true;
  card.name = &Label(*card.root, name + "Name", "", Place::At({0.5f, 0}, {170, 46}, {0, 96}),
                     TextLook{.font = engine::FontFace::Body, .size = 30});
  card.connecting = &Label(*card.root, name + "Connecting", "CONNECTING\n", Place::At({0.5f, 0}, {170, 80}, {0, 14}),
                           TextLook{.size = 26, .color = palette::kSoftText});
  card.spinner = IconBox(frame, name + "Spinner", IconKind::Spinner, spinner.Centred(), palette::kOrange).gameObject();
  return card;
}

void RegisterOpponentPictures() {
  OnlinePlayerDetails::RegisterPictureFolder(std::string(OnlinePlayerDetails::kPictureFolder), [] {
    std::vector<engine::Sprite> pictures;
    for (int i = 0; i < RiderIconArt::Count(); ++i)
      if (i != RiderIconArt::kPlayer) pictures.push_back(RiderIconArt::Get(i));
    return pictures;
  });
}

}  // namespace

engine::GameObject& BuildLobbyPage(engine::Scene& scene) {
  RegisterOpponentPictures();
  if (Multiplayerpage* kept = Multiplayerpage::_instance.get()) return *kept->gameObject();

  engine::Canvas& canvas = MakeCanvas(scene, "multiPlayerConnectingPage", kLobbySortingOrder);
  GameObject& root = *canvas.gameObject();
  auto* dim = root.AddComponent<engine::Image>(palette::kDim);
  dim->raycastTarget = true;  // the lobby keeps taps off the pages behind it
  Panel(root, "Panel", Place::Centre({1320, 620}, {0, -10}),
        PanelStyle{.title = "Online match", .titleKey = "lobby_title"});
  Localize(Body(root, "Tip", "Finding riders near you...", Place::Centre({900, 56}, {0, -250}), 36), "lobby_finding");

  auto* page = root.AddComponent<Multiplayerpage>();
  GameObject& popup = Box(root, "popup", Place::Centre({1200, 360}, {Multiplayerpage::kTwoRacersX, -20}));
  page->popup = &popup;

  const Card player =
      MakeCard(popup, "Player", 0, palette::kGold, "YOU", "lobby_you", Place::At({1, 0}, {64, 64}, {14, -14}));
  page->playerImage = player.picture;
  page->playerName = player.name;
  page->playerConnectingTxt = player.connecting;
  page->playerLoadingImg = player.spinner;
  player.picture->sprite = RiderIconArt::Get(RiderIconArt::kPlayer);
  // Avatar number n is the menu's picture n: the menu's list starts with the player's own portrait.
  for (int n = 1; n < RiderIconArt::Count(); ++n)
    page->allSprites.push_back(RiderIconArt::Get((RiderIconArt::kPlayer + n) % RiderIconArt::Count()));

  for (int i = 0; i < kOpponentSlots; ++i) {
    const Card card = MakeCard(popup, "Opponent" + std::to_string(i + 1), i + 1, palette::kIce, "RIDER", "rider",
                               Place::Centre({96, 96}));
    auto* slot = card.root->AddComponent<OnlinePlayerDetails>();
    slot->profilePic = card.picture;
    slot->loadingImg = card.spinner;
    slot->connectingTxt = card.connecting;
    slot->nameTxt = card.name;
    slot->resourcesNameTxtFile = std::string(RiderNames::kPath);
    slot->nameReader = &RiderNames::Parse;
    slot->fallbackNames = RiderNames::BuiltIn();
    card.name->text = "???";
    // Shown when the picture folder is empty.
    card.picture->sprite = IconArt::Get(IconKind::Bike);
    card.picture->color = palette::kGrey;
    page->aiIcons.emplace_back(card.root);
  }
  root.SetActive(false);
  return root;
}

}  // namespace game
