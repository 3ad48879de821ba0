/*
 * Builds the promotion around the main menu: the games strip and the social card on the menu page
 * itself, and the exit, more-games, rate, share and menu-ad pop-ups on the canvas. A builder
 * creates the objects, hands them to the fields of the component that runs them, and binds the
 * buttons to that component's methods. Button actions look their target up when pressed, through a
 * static instance or an engine::Ref, and do nothing when it is gone. BuildMenuPromotion runs the
 * builders in stacking order, so a pop-up that must cover the others is built later. The rate and
 * share pop-ups can also be built on their own, with another click sound.
 */
#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

#include "ads/AdManager.hpp"
#include "ads/PolicySettings.hpp"
#include "art/ui/OnShown.hpp"
#include "art/ui/PopIn.hpp"
#include "art/ui/Pulse.hpp"
#include "art/ui/TimedNotice.hpp"
#include "menu/AudioClipManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/localization/Localization.hpp"
#include "promo/CrossPromotion.hpp"
#include "promo/ExitPopUp.hpp"
#include "promo/Exitbtn.hpp"
#include "promo/LCMoreGames.hpp"
#include "promo/MenuAdPage.hpp"
#include "promo/RatePage.hpp"
#include "promo/SharePage.hpp"
#include "promo/SocialBtnsController.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/menu/MenuPages.hpp"

namespace game {

using namespace kit;

namespace {

// BuildMoreGamesPanel creates this many entries up front, so valid indices for MGBtnClick run from
// 0 to 9.
constexpr std::size_t kMoreGamesEntries = 10;  // the most icons the promotion file can name
// White at 28% opacity: the unfilled star that stays visible behind each gold one on the rate
// page.
constexpr engine::Color kStarSlot{1, 1, 1, 0.28f};
// Goes into the menu ad's GameLink; the entries of the games strip carry links of their own.
constexpr const char* kMakerGames = "https://play.google.com/store/apps/developer?id=Dirtline+Studio";

// The component of type T on the descendant at `path`, if both are there.
template <typename T>
T* ChildPart(engine::GameObject& object, std::string_view path) {
  // The paths passed in follow the object tree the kit builds. If a child is renamed there, this
  // gives null and the callers skip their step, so a caption or tint is lost without any error.
  engine::Transform* child = object.transform().Find(path);
  return child ? child->gameObject().GetComponent<T>() : nullptr;
}

// A kit button whose caption follows the language; laid out for the caption of the language selected now.
engine::Button& LocalButton(engine::GameObject& parent, std::string name, const char* key, ButtonStyle style,
                            Place place, ClickSound click, std::function<void()> onClick,
                            IconKind icon = IconKind::None) {
  // The caption is fetched once here so the button has a real text to be laid out around; Localize
  // then ties the label to the key. If "Content/Label" is not found, the button keeps the text of
  // the language it was built in.
  engine::Button& button = Button(parent, std::move(name), engine::Localization::GetString("UI", key), style, place,
                                  click, std::move(onClick), icon);
  if (auto* text = ChildPart<engine::Text>(*button.gameObject(), "Content/Label")) Localize(*text, key);
  return button;
}

// A pop-up card that drops in by its page's own motion, its title in the selected language.
engine::GameObject& PopUpCard(engine::GameObject& parent, std::string name, engine::Vector2 size, const char* titleKey,
                              engine::Color header) {
  // The single space only holds the title's place until Localize binds the key to "Header/Title".
  // The panel's own pop-in is off so that it does not run on top of the motion the page gives the
  // card; a page without one adds PopIn itself, as BuildMoreGamesPanel does.
  engine::GameObject& card =
      Panel(parent, std::move(name), Place::Centre(size), PanelStyle{.title = " ", .header = header, .popIn = false});
  if (auto* text = ChildPart<engine::Text>(card, "Header/Title")) Localize(*text, titleKey);
  return card;
}

// Body text filled from the language table by `key`. It returns the text component so that a page
// can keep it, as the rate and share pages do in their Desc fields.
engine::Text& LocalBody(engine::GameObject& parent, std::string name, const char* key, Place place, float size = 42) {
  return Localize(Body(parent, std::move(name), "", place, size), key);
}

// The same for a label, with the whole look given by the caller. BuildExitPanel uses the returned
// text to reach the object it hides.
engine::Text& LocalLabel(engine::GameObject& parent, std::string name, const char* key, Place place, TextLook look) {
  return Localize(Label(parent, std::move(name), "", place, look), key);
}

// A picture that answers taps.
engine::Button& TappablePicture(engine::GameObject& parent, std::string name, Place place, engine::Color color,
                                float corner, std::function<void()> onClick) {
  // Unlike the kit's Button, this takes no ClickSound: the picture itself is the button's face,
  // and the action is the only thing bound to it.
  engine::Image& picture = ImageBox(parent, std::move(name), place, color, corner);
  // Taps reach the button through this picture, so it has to be a raycast target.
  picture.raycastTarget = true;
  auto* button = picture.gameObject()->AddComponent<engine::Button>();
  button->onClick.AddListener(std::move(onClick));
  return *button;
}

// An action for pages that keep a static `instance`. Only the method is captured; the page is
// looked up at each press, so the action never holds a pointer to a destroyed page. Use OnLive
// instead where the component has no such instance.
template <typename T>
std::function<void()> OnInstance(void (T::*operation)()) {
  return [operation] {
    if (T* page = T::instance.get()) (page->*operation)();
  };
}

// The same for the ad policy, looked up at the press: a button built before the policy exists
// works once there is one.
std::function<void()> OnPolicy(void (AdManager::*operation)()) {
  return [operation] {
    if (AdManager* policy = AdManager::_instance.get()) (policy->*operation)();
  };
}

// Hands nothing back. Pages that store their close button in a CloseBtn field, such as the share
// page and the menu ad, therefore build it themselves.
void CloseButton(engine::GameObject& card, std::string name, ClickSound click, std::function<void()> onClick) {
  Button(card, std::move(name), "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}), click,
         std::move(onClick), IconKind::Close);
}

// ---------------------------------------------------------------- rate and share

void BuildRatePage(engine::GameObject& root, ClickSound click) {
  // RatePage gets its card, text, five fill stars and two answer buttons here; the star slots
  // themselves are not stored, since they only report their number through StarClick.
  engine::GameObject& page = Modal(root, "RatePage");
  RatePage& rate = *page.AddComponent<RatePage>();
  engine::GameObject& card = PopUpCard(page, "PopUp", {1100, 760}, "promo_rate_title", palette::kOrange);
  rate.PopUp = &card;
  rate.Desc = &LocalBody(card, "Desc", "promo_rate_desc", Place::At({0.5f, 1}, {960, 130}, {0, -kHeaderHeight - 20}));
  for (int i = 0; i < 5; ++i) {
    // Centres the row on the card: i = 0 to 4 gives x = -360, -180, 0, 180, 360. With slots 150
    // wide, 30 units stay free between neighbours.
    const float x = (static_cast<float>(i) - 2.0f) * 180;
    // Counted from 1, for the name and for StarClick: the leftmost slot is "Star1" and reports 1.
    // The lambda copies it, so each slot keeps its own number after the loop moves on.
    const int stars = i + 1;
    engine::Button& slot = Button(
        card, fmt::format("Star{}", stars), "", ButtonStyle::Icon, Place::Centre({150, 150}, {x, 0}), click,
        [stars] {
          if (RatePage* p = RatePage::instance.get()) p->StarClick(stars);
        },
        IconKind::Star);
    // The slot's own icon becomes the faint empty star; the gold one is a separate child over it,
    // so filling a star is a matter of showing that child.
    if (auto* image = ChildPart<engine::Image>(*slot.gameObject(), "Content/Icon")) image->color = kStarSlot;
    engine::Image& fill =
        IconBox(*slot.gameObject(), "Fill", IconKind::Star, Place::Fill(14, 14, 14, 14), palette::kGold);
    // Pushed from left to right, so FillStars[0] belongs to one star and FillStars[4] to five.
    // Keep this order in step with the numbers sent to StarClick.
    rate.FillStars.emplace_back(fill.gameObject());
  }
  // Shared by the rate and the thank-you button, which would cover each other if both were shown.
  // RatePage holds both objects so that it can switch between them.
  const Place answer = Place::At({0.5f, 0}, {440, 140}, {0, 40});
  engine::Button& rateBtn = LocalButton(card, "RateClick", "promo_rate_button", ButtonStyle::Primary, answer, click,
                                        OnInstance(&RatePage::RateClick), IconKind::Star);
  rateBtn.gameObject()->AddComponent<Pulse>()->scale = 1.05f;
  rate.RateBtn = rateBtn.gameObject();
  rate.ThankYouBtn = LocalButton(card, "ThankYouClick", "promo_thank_you", ButtonStyle::Secondary, answer, click,
                                 OnInstance(&RatePage::ThankYouClick))
                         .gameObject();
  CloseButton(card, "RateClose", click, OnInstance(&RatePage::Close));
}

// Builds two things: the share page and, beside it under `root`, the "link copied" notice that the
// page refers to through CopiedToast.
void BuildSharePage(engine::GameObject& root, ClickSound click) {
  engine::GameObject& page = Modal(root, "SharePage");
  SharePage& share = *page.AddComponent<SharePage>();
  engine::GameObject& card = PopUpCard(page, "PopUp", {1100, 720}, "promo_share_title", palette::kBlue);
  share.PopUp = &card;
  share.Desc = &LocalBody(card, "Desc", "promo_share_desc", Place::At({0.5f, 1}, {960, 130}, {0, -kHeaderHeight - 20}));
  // Three riders side by side: the friends the player brings along.
  for (int i = 0; i < 3; ++i)
    IconBox(card, fmt::format("Rider{}", i), IconKind::Bike,
            Place::Centre({200, 150}, {(static_cast<float>(i) - 1.0f) * 230, -10}),
            std::array{palette::kOrange, palette::kGold, palette::kIce}[static_cast<std::size_t>(i)]);
  engine::Button& shareBtn =
      LocalButton(card, "ShareClick", "promo_share_button", ButtonStyle::Primary,
                  Place::At({0.5f, 0}, {440, 140}, {0, 40}), click, OnInstance(&SharePage::ShareClick));
  shareBtn.gameObject()->AddComponent<Pulse>()->scale = 1.05f;
  // Written out instead of calling CloseButton because SharePage needs the object for its CloseBtn
  // field.
  engine::GameObject& close =
      *Button(card, "ShareClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-10, -10}), click,
              OnInstance(&SharePage::Close), IconKind::Close)
           .gameObject();
  share.CloseBtn = &close;

  // The notice outlives the page, which closes as it shares.
  engine::GameObject& toast = Box(root, "LinkCopied", Place::At({0.5f, 0}, {620, 120}, {0, kBannerRoom + 40}));
  // Pill and caption are children of the toast, so switching that one object shows or hides the
  // whole notice.
  ImageBox(toast, "Pill", Place::Fill(), palette::kPanel, 60);
  LocalLabel(toast, "Caption", "promo_link_copied", Place::Fill(30, 10, 30, 10),
             TextLook{.size = 52, .color = palette::kGold, .shadow = true});
  auto* notice = toast.AddComponent<TimedNotice>();
  notice->seconds = 2.5f;
  // Starts the notice from the toast's own showing, so whoever activates the object needs to know
  // nothing of TimedNotice. The Ref keeps the callback harmless if the notice has been destroyed.
  toast.AddComponent<OnShown>([target = engine::Ref<TimedNotice>(notice)] {
    if (TimedNotice* n = target.get()) n->Show();
  });
  share.CopiedToast = &toast;
  // Switched off last, once the notice and its hook are attached; SharePage gets the object while
  // it is hidden.
  toast.SetActive(false);
}

// ---------------------------------------------------------------- menu promotion

void BuildMenuAdPage(engine::GameObject& root) {
  engine::GameObject& page = Modal(root, "MenuAdPage");
  MenuAdPage& ad = *page.AddComponent<MenuAdPage>();
  ad.GameLink = kMakerGames;
  // The whole card is the tappable poster, so everything below is laid out as its children and a
  // tap on its face runs MenuAdClick.
  engine::Button& poster = TappablePicture(page, "MenuAdImg", Place::Centre({1400, 860}), palette::kPanel, 28,
                                           OnInstance(&MenuAdPage::MenuAdClick));
  engine::GameObject& card = *poster.gameObject();
  ad.MenuAdImg = card.GetComponent<engine::Image>();
  // The policy shows the menu ad only while its picture is there: this page brings one.
  if (AdManager* policy = AdManager::_instance.get()) policy->menuAdImg = &card;
  engine::Image& strip = ImageBox(card, "Header", Place::TopStrip(150, 14, 14), palette::kOrange, 20);
  LocalLabel(*strip.gameObject(), "Title", "promo_menu_ad_title", Place::Fill(30, 8, 30, 0),
             TextLook{.size = 70, .shadow = true});
  // Only a backing for the icon: the component keeps the inner GameIcon image, inset by 30 on each
  // side, and not this slot.
  engine::Image& slot = ImageBox(card, "Slot", Place::At({0, 0.5f}, {420, 420}, {90, -40}), palette::kBlue, 40);
  ad.GameIcon = &IconBox(*slot.gameObject(), "GameIcon", IconKind::Bike, Place::Fill(30, 30, 30, 30));
  LocalBody(card, "Tagline", "promo_menu_ad_tagline", Place::At({1, 0.5f}, {760, 220}, {-90, 60}), 54);
  // A picture with no action of its own; the click belongs to the poster behind it. Its offset
  // centres it under the tagline: 210 + 520 / 2 and 90 + 760 / 2 both come to 470 from the card's
  // right edge.
  engine::Image& pill = ImageBox(card, "PlayNow", Place::At({1, 0.5f}, {520, 140}, {-210, -180}), palette::kGreen, 70);
  LocalLabel(*pill.gameObject(), "Caption", "promo_play_now", Place::Fill(20, 10, 20, 10),
             TextLook{.size = 60, .shadow = true});
  pill.gameObject()->AddComponent<Pulse>()->scale = 1.06f;
  // Stored in CloseBtn, hence not made with CloseButton. It sits on the poster but has its own
  // action, so closing does not go through MenuAdClick.
  ad.CloseBtn = Button(card, "MenuAdClose", "", ButtonStyle::Icon, Place::At({1, 1}, {120, 120}, {-16, -16}),
                       MenuSounds::Button, OnInstance(&MenuAdPage::Close), IconKind::Close)
                    .gameObject();
}

void BuildMoreGamesPanel(engine::GameObject& root) {
  engine::GameObject& page = Modal(root, "LCMoreGames");
  LCMoreGames& panel = *page.AddComponent<LCMoreGames>();
  engine::GameObject& card = PopUpCard(page, "Card", {900, 820}, "promo_more_games", palette::kGreen);
  // Needed here because PopUpCard leaves the card without a pop-in and, unlike the rate, share and
  // exit pages, this component is not given the card to move.
  card.AddComponent<PopIn>();
  for (std::size_t i = 0; i < kMoreGamesEntries; ++i) {
    // Names count from 1 but indices from 0: the entry "MG1" calls MGBtnClick(0) and "MG10" calls
    // MGBtnClick(9).
    const int index = static_cast<int>(i);
    auto open = [index] {
      if (LCMoreGames* p = LCMoreGames::instance.get()) p->MGBtnClick(index);
    };
    // Every entry takes the same spot in the middle of the card, so they are meant to be shown one
    // at a time; two active ones would overlap.
    engine::Button& entry = TappablePicture(card, fmt::format("MG{}", i + 1), Place::Centre({380, 380}, {0, 20}),
                                            engine::Color::white(), 40, open);
    // The frame is a fixed 380 by 380 square; this keeps a picture of another shape from being
    // stretched to it.
    entry.gameObject()->GetComponent<engine::Image>()->preserveAspect = true;
    // A child of its entry, so it appears and hides with it. It shares the `open` action with the
    // picture: a tap on either one passes the same index.
    LocalButton(*entry.gameObject(), "Install", "promo_play_now", ButtonStyle::Primary,
                Place::At({0.5f, 0}, {440, 140}, {0, -230}), MenuSounds::Button, open, IconKind::Play);
    entry.gameObject()->SetActive(false);
    // The position in MGList must equal the index captured above, or a tap would open a different
    // game from the one shown.
    panel.MGList.emplace_back(entry.gameObject());
  }
  CloseButton(card, "MoreGamesClose", MenuSounds::Button, OnInstance(&LCMoreGames::Close));
}

void BuildExitPopUp(engine::GameObject& root) {
  // The component sits on this holder, which stays active, and only the modal under it is
  // switched. Putting ExitPopUp on the modal would switch the component off together with the
  // page.
  engine::GameObject& holder = Box(root, "ExitPopUp", Place::Fill());
  ExitPopUp& exit = *holder.AddComponent<ExitPopUp>();
  engine::GameObject& page = Modal(holder, "ExitInNoNet");
  exit.ExitInNoNet = &page;
  engine::GameObject& card = PopUpCard(page, "PopUp", {1000, 620}, "promo_exit_title", palette::kRed);
  exit.PopUp = &card;
  LocalBody(card, "Question", "promo_exit_question", Place::At({0.5f, 1}, {860, 160}, {0, -kHeaderHeight - 30}), 46);
  // The two buttons are 340 wide and centred 200 to either side, which leaves 60 units between
  // them. Both objects are stored so that ExitPopUp can reach them.
  exit.YesBtn =
      LocalButton(card, "YesClick", "promo_yes", ButtonStyle::Danger, Place::At({0.5f, 0}, {340, 140}, {-200, 50}),
                  MenuSounds::Button, OnInstance(&ExitPopUp::YesClick))
          .gameObject();
  exit.NoBtn =
      LocalButton(card, "NoClick", "promo_no", ButtonStyle::Primary, Place::At({0.5f, 0}, {340, 140}, {200, 50}),
                  MenuSounds::Button, OnInstance(&ExitPopUp::NoClick))
          .gameObject();
  page.SetActive(false);
}

// The exit panel of the menu's exit button; returns its keeper.
Exitbtn& BuildExitPanel(engine::GameObject& root) {
  // As in BuildExitPopUp, the component lives on an always-active holder and the modal below it is
  // what opens and closes.
  engine::GameObject& holder = Box(root, "Exitbtn", Place::Fill());
  Exitbtn& exit = *holder.AddComponent<Exitbtn>();
  engine::GameObject& panel = Modal(holder, "exitPannel");
  exit.exitPannel = &panel;
  // Calls Panel directly because PopUpCard would turn the panel's own pop-in off; here that
  // setting is left at its default. The title is bound to its key in the same way, through
  // "Header/Title".
  engine::GameObject& card =
      Panel(panel, "Card", Place::Centre({1000, 660}), PanelStyle{.title = " ", .header = palette::kRed});
  if (auto* text = ChildPart<engine::Text>(card, "Header/Title")) Localize(*text, "promo_exit_title");
  LocalBody(card, "Question", "promo_exit_question", Place::At({0.5f, 1}, {860, 140}, {0, -kHeaderHeight - 20}), 46);
  exit.adtext = LocalLabel(card, "adtext", "promo_exit_ad", Place::At({0.5f, 1}, {860, 70}, {0, -kHeaderHeight - 170}),
                           TextLook{.font = engine::FontFace::Body, .size = 36, .color = palette::kGold})
                    .gameObject();
  // The ad line starts hidden, while Exitbtn keeps its object in `adtext` to show it when wanted.
  exit.adtext->SetActive(false);
  // Quits at once without going through Exitbtn, whereas the "no" button calls its exitclose.
  LocalButton(card, "Quit", "promo_yes", ButtonStyle::Danger, Place::At({0.5f, 0}, {340, 140}, {-200, 50}),
              MenuSounds::Button, [] { engine::Application::Quit(); });
  LocalButton(card, "exitclose", "promo_no", ButtonStyle::Primary, Place::At({0.5f, 0}, {340, 140}, {200, 50}),
              MenuSounds::Button, OnLive(exit, &Exitbtn::exitclose));
  panel.SetActive(false);
  // The caller needs the component to bind exitopen to the button on the menu page.
  return exit;
}

// The maker's other games, one at a time, on the left of the menu; the more-games panel under it.
void BuildCrossPromotion(engine::GameObject& menuPage) {
  // The strip lives on the menu page rather than the canvas, so it is hidden with that page.
  engine::GameObject& card = Panel(menuPage, "CrossPromotion", Place::At({0, 0.5f}, {300, 300}, {kSafeMargin, 160}),
                                   PanelStyle{.title = "", .popIn = false});
  LocalLabel(card, "Caption", "promo_our_games", Place::At({0.5f, 1}, {270, 56}, {0, -12}),
             TextLook{.size = 36, .color = palette::kGold});
  CrossPromotion& strip = *card.AddComponent<CrossPromotion>();
  struct Game {
    const char* name;
    const char* link;
    IconKind icon;
    engine::Color tint;
  };
  // The order here is the order of CrossPromo, and a game's position is the index its button
  // sends.
  const std::array<Game, 2> games{{
      {"TRAIL KINGS", "https://play.google.com/store/apps/details?id=com.dirtline.trailkings", IconKind::Bike,
       palette::kOrange},
      {"SNOW RUSH", "https://play.google.com/store/apps/details?id=com.dirtline.snowrush", IconKind::Snowflake,
       palette::kIce},
  }};
  for (std::size_t i = 0; i < games.size(); ++i) {
    const int index = static_cast<int>(i);
    // The buttons lie on one spot, and CrossPromotion gets all of them to show in turn. The Ref to
    // the strip is used because the action runs long after this function has returned.
    engine::Button& button =
        TappablePicture(card, fmt::format("Game{}", i + 1), Place::At({0.5f, 0}, {200, 200}, {0, 40}), games[i].tint, 0,
                        [target = engine::Ref<CrossPromotion>(&strip), index] {
                          if (CrossPromotion* s = target.get()) s->CrossPromotionButton(index);
                        });
    button.gameObject()->GetComponent<engine::Image>()->preserveAspect = true;
    // The game's name is its own and stays as written in every language.
    Label(*button.gameObject(), "Name", games[i].name, Place::At({0.5f, 0}, {260, 50}, {0, -26}),
          TextLook{.size = 34, .outline = 3});
    // Pushed once per pass, so entry i belongs to the button that calls CrossPromotionButton(i).
    // Skipping a game in this loop would shift the later ones against their captured indices.
    strip.CrossPromo.push_back(CP_Data{&button, games[i].link, IconArt::Get(games[i].icon)});
  }
  // Parented to the menu page, not to the card, so the card's hook below can switch it alone. It
  // sits just under the card: the card's lower edge is at 160 - 150 = 10 and the button's top at
  // -62 + 60 = -2, a gap of 12.
  engine::GameObject& more = *LocalButton(menuPage, "MoreGames", "promo_more_games", ButtonStyle::Secondary,
                                          Place::At({0, 0.5f}, {300, 120}, {kSafeMargin, -62}), MenuSounds::Button,
                                          OnPolicy(&AdManager::ShowLCMoreGames))
                                  .gameObject();
  // The panel opens only once a more-games picture has come: until then the button stays away.
  card.AddComponent<OnShown>([target = engine::Ref<engine::GameObject>(&more)] {
    // Checked when the card is shown, not when the menu is built, because the pictures may arrive
    // in between. With no policy the button is hidden as well.
    const AdManager* policy = AdManager::_instance.get();
    if (engine::GameObject* button = target.get()) button->SetActive(policy && !policy->MgImgList.empty());
  });
}

// One social page at a time, on the right of the menu.
void BuildSocialPanel(engine::GameObject& menuPage) {
  engine::GameObject& card = Panel(menuPage, "SocialBtns", Place::At({1, 0.5f}, {360, 250}, {-kSafeMargin, -20}),
                                   PanelStyle{.title = "", .popIn = false});
  card.SetActive(false);  // wired first: showing it runs Open
  SocialBtnsController& social = *card.AddComponent<SocialBtnsController>();
  LocalLabel(card, "Caption", "promo_follow_us", Place::At({0.5f, 1}, {330, 56}, {0, -14}),
             TextLook{.size = 38, .color = palette::kGold});
  // One row describes one network: its captions and colour, the SocialBtnsController field that
  // receives its object, and the method its button calls. Adding a network takes a new row plus
  // that field and method.
  struct Social {
    const char* name;
    const char* network;
    const char* key;
    engine::Color face;
    engine::Ref<engine::GameObject> SocialBtnsController::*button;
    void (SocialBtnsController::*click)();
  };
  const std::array<Social, 4> pages{{
      {"FacebookBtn", "FACEBOOK", "promo_like", palette::kBlue, &SocialBtnsController::FacebookBtn,
       &SocialBtnsController::FacebookBtnClick},
      {"YoutubeBtn", "YOUTUBE", "promo_subscribe", palette::kRed, &SocialBtnsController::YoutubeBtn,
       &SocialBtnsController::YoutubeBtnClick},
      {"TwitterBtn", "X / TWITTER", "promo_follow", palette::kInk, &SocialBtnsController::TwitterBtn,
       &SocialBtnsController::TwitterBtnClick},
      {"InstagramBtn", "INSTAGRAM", "promo_follow", palette::kOrange, &SocialBtnsController::InstagramBtn,
       &SocialBtnsController::InstagramBtnClick},
  }};
  for (const Social& p : pages) {
    // Each network gets a holder over the same area, with its name and button inside, so one
    // switch changes both. The inset of 70 leaves room for the card's caption, which is 56 high
    // and starts 14 down.
    engine::GameObject& holder = Box(card, p.name, Place::Fill(0, 0, 0, 70));
    Label(holder, "Network", p.network, Place::At({0.5f, 1}, {330, 44}, {0, -4}),
          TextLook{.size = 32, .color = palette::kSoftText});
    engine::Button& button =
        LocalButton(holder, "Button", p.key, ButtonStyle::Secondary, Place::At({0.5f, 0}, {300, 120}, {0, 16}),
                    MenuSounds::Button, OnLive(social, p.click));
    // Replaces the secondary style's colour with that of the network.
    if (auto* face = button.gameObject()->GetComponent<engine::Image>()) face->color = p.face;
    // All holders start hidden, so when the card wakes, the one that gets picked is the only one
    // showing.
    holder.SetActive(false);
    // Writes through the row's member pointer: the first row sets social.FacebookBtn. What is
    // stored is the holder, not the button in it, so the network's name hides along with the
    // button.
    social.*p.button = &holder;
  }
  // Must stay after the loop: by now all four fields are set, and Open would otherwise run on
  // empty ones.
  card.SetActive(true);
}

}  // namespace

// Takes the click sound as a parameter, so a scene other than the menu can use these pop-ups with
// its own sound.
void BuildRateAndSharePopUps(engine::GameObject& root, ClickSound click) {
  BuildRatePage(root, click);
  BuildSharePage(root, click);
}

// The first two builders add to the menu page; the rest go on the canvas, so they can cover any
// page. The exit panel comes before the button that opens it, because that button's action needs
// the Exitbtn it returns.
void BuildMenuPromotion(engine::GameObject& canvasRoot, engine::GameObject& menuPage) {
  BuildCrossPromotion(menuPage);
  BuildSocialPanel(menuPage);
  Exitbtn& exit = BuildExitPanel(canvasRoot);
  // Right of the profile card, which holds the flag too (650 wide).
  Button(menuPage, "ExitOpen", "", ButtonStyle::Icon,
         Place::At({0, 1}, {120, 120}, {kSafeMargin + 670, -kSafeMargin - 25}), MenuSounds::Button,
         OnLive(exit, &Exitbtn::exitopen), IconKind::Close);
  BuildMoreGamesPanel(canvasRoot);
  BuildRateAndSharePopUps(canvasRoot, MenuSounds::Button);
  BuildExitPopUp(canvasRoot);
  // Over everything, the daily reward included: the policy opens it once per run.
  BuildMenuAdPage(canvasRoot);
}

}  // namespace game
