// The first-run rider page as the menu scene builds it, over a menu that shows it while no profile was
// completed: choosing an avatar, checking and saving the name once, and closing through the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "menu/Menu.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/analytics/Analytics.hpp"
#include "platform/services/localization/Localization.hpp"
#include "profile/AvatarSelection.hpp"
#include "profile/ProfileMenuFixture.hpp"
#include "race/GameManager.hpp"
#include "scenes/kit/UiKit.hpp"
#include "scenes/profile/ProfilePages.hpp"
#include "support/AdServiceStandIn.hpp"

using engine::GameObject;
using engine::Prefs;
using game::AvatarSelection;
using game::NameProblem;

namespace {

// Counts the two ad calls that closing the page makes, instead of showing anything.
class CountingAds : public testsupport::AdServiceStandIn {
 public:
  int interstitials = 0, smallBanners = 0;
  void ShowInterstitial() override { ++interstitials; }
  void ShowSmallBanner() override { ++smallBanners; }
};

// Only the name is filled in, which is enough to tell which picture the menu has put up.
engine::Sprite Picture(std::string name) {
  engine::Sprite s;
  s.name = std::move(name);
  return s;
}

// Builds the menu and the page by hand, without loading the scene. SetUp prepares the shared state
// but builds nothing, so a test can store preferences first and then call Build(), which wakes the
// menu and the page on top of them.
class AvatarSelectionTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A new store for each test means no saved profile, which is what makes the menu show the
    // page.
    store_ = std::make_unique<engine::PrefsStore>();
    Prefs::Bind(store_.get());
    engine::Analytics::Clear();
    engine::Resources::SetRoot({});
    engine::Localization::Reset();
    engine::Localization::Initialize();
    // A static that would carry over into other tests, so TearDown puts the old value back.
    cameFromMenu_ = game::GameManager::cameFromMenu;
  }
  void TearDown() override {
    // The engine goes down while Prefs is still bound, so components that use preferences on their
    // way out still have a store.
    engine_->Shutdown();
    // The static would otherwise keep pointing at an ads object of the scene that has just ended.
    game::AdsManager::_instance = nullptr;
    game::GameManager::cameFromMenu = cameFromMenu_;
    // Prefs was given a bare pointer to store_, so it is unbound before the store is replaced or
    // destroyed.
    Prefs::Bind(nullptr);
    engine::Localization::Reset();
    UiFixture::TearDown();
  }

  // The menu with its avatar and name label, the page over it; the menu wakes and shows the page.
  void Build(bool withAds = false) {
    if (withAds) ads_ = scene().CreateObject("AdsManager").AddComponent<CountingAds>();
    game::kit::EnsureEventSystem(scene());
    GameObject& root = *game::kit::MakeCanvas(scene(), "Canvas", 0).gameObject();
    // Created inactive, so that the menu does not wake before its pictures, labels and page are
    // set. SetActive(true) below is what wakes it.
    GameObject& menuObject = scene().CreateObject("menuPage", &root.transform(), false);
    menu_ = menuObject.AddComponent<game::Menu>();
    // Thirteen pictures, 0 to 12, so that the saved avatar number is directly the index: avatar 5
    // shows "menu5".
    for (int i = 0; i <= 12; ++i) menu_->playerimage.push_back(Picture("menu" + std::to_string(i)));
    menu_->player = scene().CreateObject("Avatar", &menuObject.transform()).AddComponent<engine::Image>();
    menu_->playername = scene().CreateObject("PlayerName", &menuObject.transform()).AddComponent<engine::Text>();
    // Returns the page object and also sets avatars_ to the component on it.
    page_ = &game::BuildAvatarPage(root, avatars_);
    menu_->avatarSelectionPage = page_;
    menuObject.SetActive(true);
    // The page may be hidden at this point, so the search has to include inactive objects.
    field_ = GameObject::FindIncludingInactive("NameField")->GetComponent<engine::InputField>();
    Step();
  }
  void Type(const std::string& name) { field_->SetText(name); }
  // A failed ASSERT leaves only this helper and the test carries on, so the name is printed to
  // show which button was missing. The step afterwards lets the press take effect before the
  // caller checks anything.
  void Press(const std::string& name) {
    ASSERT_TRUE(engine::Ui::PressByName(name)) << name;
    Step();
  }
  // The portraits on the page carry a number from 1 to 12; the menu's own picture is plain
  // "Avatar" and is not found this way.
  GameObject* Avatar(int n) { return GameObject::FindIncludingInactive("Avatar" + std::to_string(n)); }
  GameObject& Strip() { return *avatars_->errorStrip; }

  std::unique_ptr<engine::PrefsStore> store_;
  engine::PrefsStore& prefs() { return *store_; }
  game::Menu* menu_ = nullptr;
  AvatarSelection* avatars_ = nullptr;
  GameObject* page_ = nullptr;
  engine::InputField* field_ = nullptr;
  // Stays null unless the test calls Build(true).
  CountingAds* ads_ = nullptr;
  bool cameFromMenu_ = false;
};

// ---------------------------------------------------------------- the name rule

TEST(AvatarNameTest, NamesAreTrimmedAndNeedOneToSixteenPrintableCharacters) {
  // saved is the trimmed name that would be stored, and is empty whenever there is a problem.
  struct Case {
    const char* typed;
    NameProblem problem;
    const char* saved;
  };
  // Blanks are trimmed before counting, so 22 typed characters with 16 left between the blanks
  // pass. The limit counts characters and not bytes: the 16 Cyrillic letters take 32 bytes and
  // pass, while the 17th is too long. A tab is trimmed at the ends but refused inside the name.
  // Some literals are split in two because A and B are hex digits and would be read as part of the
  // escape before them.
  const std::vector<Case> cases{
      {"Ana", NameProblem::none, "Ana"},
      {"  Ana Maria \t", NameProblem::none, "Ana Maria"},
      {"Rider_99!", NameProblem::none, "Rider_99!"},
      {"ABCDEFGHIJKLMNOP", NameProblem::none, "ABCDEFGHIJKLMNOP"},
      {"   ABCDEFGHIJKLMNOP   ", NameProblem::none, "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNOPQ", NameProblem::tooLong, ""},
      // Letters of other scripts count as one character each, however many bytes they take.
      {"Çağrı Öztürk", NameProblem::none, "Çağrı Öztürk"},
      {"АлександрАлексан", NameProblem::none, "АлександрАлексан"},
      {"АлександрАлександ", NameProblem::tooLong, ""},
      {"\xF0\x9F\x8F\x8D Moto", NameProblem::none, "\xF0\x9F\x8F\x8D Moto"},
      {"", NameProblem::empty, ""},
      {" \t\r\n ", NameProblem::empty, ""},
      {"Ana\tMaria", NameProblem::unprintable, ""},
      {"A\x01"
       "B",
       NameProblem::unprintable, ""},
      {"Ana\x7F", NameProblem::unprintable, ""},
      {"Ana\xC2\x85", NameProblem::unprintable, ""},  // a control character of the second block
      {"Ana\xC3", NameProblem::unprintable, ""},      // cut off inside a letter
      {"\xC0\xAF"
       "Ana",
       NameProblem::unprintable, ""},  // an overlong slash
      {"\xED\xA0\x80"
       "Ana",
       NameProblem::unprintable, ""},  // a lone surrogate
      {"\xFF"
       "Ana",
       NameProblem::unprintable, ""},
  };
  for (const Case& c : cases) {
    const game::NameCheck check = AvatarSelection::CheckName(c.typed);
    EXPECT_EQ(check.problem, c.problem) << c.typed;
    EXPECT_EQ(check.name, c.saved) << c.typed;
    // The error key is empty exactly when there is no problem.
    EXPECT_EQ(AvatarSelection::ErrorKey(c.problem).empty(), c.problem == NameProblem::none) << c.typed;
  }
}

// ---------------------------------------------------------------- the first run

TEST_F(AvatarSelectionTest, TheMenuShowsThePageWhileNoProfileWasCompleted) {
  Build();
  EXPECT_TRUE(page_->activeInHierarchy());
  EXPECT_EQ(AvatarSelection::instance.get(), avatars_);
  EXPECT_TRUE(prefs().HasKey("playerimage")) << "written as 0 when the page wakes";
  // The default of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(prefs().GetInt("playerimage", -1), 0);
  EXPECT_FALSE(avatars_->myImage);
  EXPECT_FALSE(avatars_->tickMark->activeSelf()) << "no avatar is marked before one is chosen";
  EXPECT_TRUE(avatars_->adtext->activeInHierarchy()) << "shown when the page starts";
  // One fewer than the menu's list, which has an extra picture at index 0 for no choice.
  EXPECT_EQ(avatars_->allSprites.size(), 12u);
}

TEST_F(AvatarSelectionTest, ContinueWithoutAnAvatarSavesAvatarOneAndNoName) {
  Build(/*withAds=*/true);
  Type("Ana");
  Press("Continue");
  // With no avatar chosen, Continue falls back to avatar 1 and marks the profile as completed.
  EXPECT_EQ(prefs().GetInt("playerimage"), 1);
  EXPECT_EQ(prefs().GetInt("entername"), 1);
  // The typed name is not stored on this way, although the log line checked at the end shows that
  // the field was read.
  EXPECT_FALSE(prefs().HasKey("playername"));
  EXPECT_FALSE(page_->activeSelf()) << "hidden through the menu";
  EXPECT_EQ(menu_->player->sprite.name, "menu1") << "the menu shows the saved profile";
  EXPECT_EQ(menu_->playername->text, "");
  EXPECT_EQ(ads_->interstitials, 1);
  EXPECT_EQ(ads_->smallBanners, 1);
  EXPECT_EQ(engine::Analytics::EventsNamed("avatar_continue").size(), 1u);
  EXPECT_TRUE(Logged("text__Ana"));
}

TEST_F(AvatarSelectionTest, ATappedAvatarIsMarkedAndSavedAtOnceAndContinueSavesTheName) {
  Build();
  Press("Avatar3");
  // Tapping a portrait makes its own image the chosen one; no separate picture is kept.
  EXPECT_EQ(avatars_->myImage.get(), Avatar(3)->GetComponent<engine::Image>());
  EXPECT_EQ(avatars_->tickMark->parentObject(), Avatar(3));
  EXPECT_TRUE(avatars_->tickMark->activeSelf());
  EXPECT_EQ(prefs().GetInt("playerimage"), 3) << "saved at the tap";
  EXPECT_EQ(avatars_->imgInt, 3);

  Press("Avatar5");
  // There is a single tick mark, and choosing another avatar hangs it under that portrait. Its
  // position is checked as well, because a new parent alone does not prove that it sits on the new
  // picture.
  EXPECT_EQ(avatars_->tickMark->parentObject(), Avatar(5)) << "the mark moves on";
  const engine::Vector3 tick = avatars_->tickMark->transform().position();
  const engine::Vector3 portrait = Avatar(5)->transform().position();
  EXPECT_NEAR(tick.x, portrait.x, 0.5f);
  EXPECT_NEAR(tick.y, portrait.y, 0.5f);

  Type("  Ana  ");
  Press("Continue");
  // The second tap had already replaced the 3 with a 5, and Continue keeps it.
  EXPECT_EQ(prefs().GetInt("playerimage"), 5);
  EXPECT_EQ(prefs().GetString("playername"), "Ana") << "trimmed";
  EXPECT_EQ(prefs().GetInt("entername"), 1);
  EXPECT_FALSE(page_->activeSelf());
  EXPECT_EQ(menu_->player->sprite.name, "menu5");
  EXPECT_EQ(menu_->playername->text, "Ana");
}

TEST_F(AvatarSelectionTest, ALaterSaveKeepsTheFirstNameEvenWhenTheNewOneWouldBeRefused) {
  Build();
  Press("Avatar2");
  Type("Ana");
  avatars_->SavePlayerDetails();
  ASSERT_EQ(prefs().GetString("playername"), "Ana");
  // Once a name is stored, the text in the field no longer matters: "Bob" does not replace it and
  // an empty field does not stop the save.
  for (const char* later : {"Bob", "", "ABCDEFGHIJKLMNOPQRSTUV"}) {
    page_->SetActive(true);
    // The avatar, unlike the name, can still be changed, so each later save goes from 2 to 4.
    Press("Avatar4");
    Type(later);
    Press("Continue");
    EXPECT_EQ(prefs().GetString("playername"), "Ana") << later;
    EXPECT_EQ(prefs().GetInt("playerimage"), 4) << later;
    EXPECT_FALSE(page_->activeSelf()) << later << ": a saved name is never in the way";
  }
}

TEST_F(AvatarSelectionTest, ARefusedNameKeepsThePageAndTheStripSaysWhyForFiveSeconds) {
  Build();
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The field itself stops at 16 characters and drops control characters; blanks are what a player can type.
  const std::vector<Case> cases{{"", "Please type a name"}, {"    ", "Please type a name"}};
  for (const Case& c : cases) {
    // An avatar has to be chosen first. Without one, Continue would save avatar 1 and close the
    // page without checking the name.
    Press("Avatar1");
    Type(c.typed);
    Press("Continue");
    EXPECT_TRUE(page_->activeSelf()) << c.typed;
    EXPECT_FALSE(prefs().HasKey("entername")) << c.typed;
    EXPECT_FALSE(prefs().HasKey("playername")) << c.typed;
    EXPECT_TRUE(Strip().activeInHierarchy()) << c.typed;
    EXPECT_EQ(avatars_->errorTxt->text, c.shown) << c.typed;
    // The checks at 4.5 and 5.5 seconds lie on either side of the five-second limit.
    RunSeconds(4.5);
    EXPECT_TRUE(Strip().activeSelf()) << c.typed;
    RunSeconds(1);
    EXPECT_FALSE(Strip().activeSelf()) << c.typed << ": hidden 5 s later";
  }
  // A second refusal within the five seconds starts them again.
  Press("Continue");
  RunSeconds(3);
  Press("Continue");
  RunSeconds(3);
  // Six seconds have passed since the first refusal but only three since the second. If the first
  // countdown were still running, it would have hidden the strip at five.
  EXPECT_TRUE(Strip().activeSelf());
  // A new message replaces the text of a strip that is already up.
  avatars_->ShowError(AvatarSelection::ErrorKey(NameProblem::tooLong));
  Step();
  EXPECT_EQ(avatars_->errorTxt->text, "16 characters at most");

  // After a refusal a valid name goes through at once; the avatar need not be tapped again.
  Type("Ana");
  Press("Continue");
  EXPECT_EQ(prefs().GetString("playername"), "Ana");
  EXPECT_FALSE(page_->activeSelf());
}

// ---------------------------------------------------------------- a saved avatar

TEST_F(AvatarSelectionTest, ASavedAvatarIsMarkedAgainAndOneBeyondThePageIsNeverUsed) {
  struct Case {
    int saved;
    int marked;  // 0: none
  };
  // The page has avatars 1 to 12, so 12 is the last that can be marked and 13 the first beyond it.
  // The 0 is what the page writes itself when nothing has been chosen.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{12, 12}, Case{13, 0}, Case{99, 0}, Case{-2, 0}}) {
    SCOPED_TRACE(c.saved);
    // Each saved number needs a fresh engine and store. The framework's own SetUp comes before the
    // first round and its TearDown after the last, so the calls stay paired.
    TearDown();
    SetUp();
    // Stored before Build(), because the page looks for a saved avatar while it wakes and starts.
    prefs().SetInt("playerimage", c.saved);
    Build();
    if (c.marked == 0) {
      EXPECT_FALSE(avatars_->myImage);
      EXPECT_FALSE(avatars_->tickMark->activeSelf());
      // A saved 0 is the normal unchosen state and passes silently, while 13, 99 and -2 are logged
      // as not on the page.
      EXPECT_EQ(Logged("is not on the page"), c.saved != 0);
    } else {
      EXPECT_EQ(avatars_->myImage.get(), Avatar(c.marked)->GetComponent<engine::Image>());
      EXPECT_EQ(avatars_->tickMark->parentObject(), Avatar(c.marked));
    }
    Type("Ana");
    Press("Continue");
    // A marked avatar survives the save; without one the page saves avatar 1 as on a first run.
    EXPECT_EQ(prefs().GetInt("playerimage"), c.marked == 0 ? 1 : c.marked);
    // Without a marked avatar the typed name is not stored, as on a first run.
    EXPECT_EQ(prefs().HasKey("playername"), c.marked != 0);
  }
}

// ---------------------------------------------------------------- what an avatar tap needs

TEST_F(AvatarSelectionTest, AnAvatarTapWithoutItsPiecesWarnsAndSavesNothing) {
  Build();
  struct Case {
    const char* what;
    const char* warning;
    std::function<void()> breakIt;
  };
  // The order matters, because nothing is restored between the rows. The missing tick mark comes
  // last, and its row first selects a proper portrait so that the tick mark is the only thing
  // lacking.
  const std::vector<Case> cases{
      {"nothing selected", "the event system or the selected object is missing",
       [] { engine::EventSystem::current()->SetSelectedGameObject(nullptr); }},
      {"no image on the selection", "has no image",
       [] { engine::EventSystem::current()->SetSelectedGameObject(GameObject::Find("NameCaption")); }},
      {"no tick mark", "tickMark is NULL!",
       [this] {
         engine::EventSystem::current()->SetSelectedGameObject(Avatar(6));
         avatars_->tickMark = nullptr;
       }},
  };
  for (const Case& c : cases) {
    c.breakIt();
    // Called directly and not through a press, so that the selection prepared by breakIt is the
    // one it finds.
    avatars_->SelectAvatar(6);
    EXPECT_TRUE(Logged(c.warning)) << c.what;
    // Still the 0 written when the page woke: the method gives up before storing or remembering
    // the 6.
    EXPECT_EQ(prefs().GetInt("playerimage"), 0) << c.what;
    EXPECT_EQ(avatars_->imgInt, 0) << c.what;
  }
}

// ---------------------------------------------------------------- straight to the race-size page

TEST_F(AvatarSelectionTest, TheModePageWaySavesTheProfileAndClosesThePage) {
  Build();
  Press("Avatar7");
  Type("Ana");
  // The other way off the page. It has to apply the same name check and save the same three keys
  // as Continue.
  avatars_->OpenVsPage();
  EXPECT_EQ(prefs().GetInt("entername"), 1);
  EXPECT_EQ(prefs().GetInt("playerimage"), 7);
  EXPECT_EQ(prefs().GetString("playername"), "Ana");
  EXPECT_FALSE(page_->activeSelf());

  prefs().DeleteKey("entername");
  // The stored name has to go too, since with one present the blank field would not be refused.
  prefs().DeleteKey("playername");
  page_->SetActive(true);
  Type(" ");
  avatars_->OpenVsPage();
  EXPECT_FALSE(prefs().HasKey("entername")) << "a refused name stops it as Continue does";
  EXPECT_TRUE(page_->activeSelf());
  EXPECT_TRUE(Strip().activeSelf());
}

// ---------------------------------------------------------------- how it looks

TEST_F(AvatarSelectionTest, ScreenshotsInTheLongestLanguages) {
  // The pixel read below is given in this 1920 by 1080 picture, so a different size would need
  // different coordinates.
  engine::Renderer renderer(1920, 1080);
  engine_->AddModule(&renderer);
  Build();
  Press("Avatar9");
  // The pictures go to the test's temporary folder, and a second copy goes to the folder named by
  // DIRTLINE_KEEP_SHOTS when that is set.
  const auto shot = [&](const std::string& file) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "profile";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(renderer.SaveScreenshot((dir / file).string()));
    if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS")) {
      std::filesystem::create_directories(keep);
      ASSERT_TRUE(renderer.SaveScreenshot(std::string(keep) + "/" + file));
    }
  };
  for (const char* code : {"de", "ru"}) {
    ASSERT_TRUE(engine::Localization::SetSelectedLocale(code));
    // Both names hold letters outside ASCII, so the picture shows whether the field can draw them
    // in either script.
    Type(code == std::string("ru") ? "Дмитрий" : "Jürgen");
    // Puts the error strip into the picture as well, with its text in the chosen language.
    avatars_->ShowError(AvatarSelection::ErrorKey(NameProblem::unprintable));
    Step();
    shot(std::string("avatar_page_") + code + ".png");
    // The Continue button's orange, left of its caption.
    const engine::Color face = renderer.ReadPixel(770, 800);
    // Much red and little blue is enough to recognise orange, and leaves room for small
    // differences in shading.
    EXPECT_GT(face.r, 0.8f) << code;
    EXPECT_LT(face.b, 0.4f) << code;
  }
  // The renderer is local to this test and is destroyed before TearDown shuts the engine down, so
  // the engine must let go of it here.
  engine_->RemoveModule(&renderer);
}

}  // namespace

// ---------------------------------------------------------------- in the menu scene

namespace {

// Works on the menu scene as LoadMenu() loads it, to check that the page is wired into the real
// menu and not only into the hand-built one above.
class AvatarMenuTest : public profiletest::ProfileMenuFixture {};

TEST_F(AvatarMenuTest, TheMenuShowsThePageOverEverythingOnTheFirstStartOnly) {
  LoadMenu();
  GameObject* page = GameObject::Find("avatarSelectionPage");
  ASSERT_NE(page, nullptr) << "shown on the first start";
  ASSERT_NE(game::Menu::_instance.get(), nullptr);
  EXPECT_EQ(game::Menu::_instance->avatarSelectionPage.get(), page);
  EXPECT_EQ(page->parentObject(), GameObject::Find("MenuCanvas"));
  // Later children are drawn over earlier ones. The last child is the country picker, so the page
  // has to be the one just before it, at childCount - 2.
  EXPECT_EQ(&page->transform(),
            page->parentObject()->transform().GetChild(page->parentObject()->transform().childCount() - 2))
      << "drawn over the menu's pages and panels, under only the country picker";

  Press("Avatar2");
  GameObject::Find("NameField")->GetComponent<engine::InputField>()->SetText("Ana");
  Press("Continue");
  // Find passes over inactive objects, so null here means that the page is hidden.
  EXPECT_EQ(GameObject::Find("avatarSelectionPage"), nullptr);
  EXPECT_EQ(game::Menu::_instance->playername->text, "Ana");

  // Loading the scene again plays the part of a later start: the preferences are kept, so the
  // saved profile is found and its name shown.
  LoadMenu();
  EXPECT_EQ(GameObject::Find("avatarSelectionPage"), nullptr) << "a later start skips it";
  EXPECT_TRUE(Logged(" Not showing asp"));
  EXPECT_EQ(game::Menu::_instance->playername->text, "Ana");
}

}  // namespace
