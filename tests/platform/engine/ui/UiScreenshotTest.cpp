/*
 * Draws a settings panel into a 1280x720 image and checks single pixels for the expected colours,
 * so a broken fill, border, draw order or text fails a test. The fixture builds the scene before
 * each test; a test may then change it by touch, typed text or added widgets, draw it again, and
 * find its pixels through Px. The probe positions are worked out from the sizes in Build, so a
 * change of layout there needs the same change in the probes. The last test uses its own engine
 * and checks partly filled images.
 */
#include <filesystem>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/ui/Dropdown.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Toggle.hpp"
#include "platform/engine/ui/Ui.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"

using namespace engine;

namespace {

// A settings panel as the game's menus build it: dark rounded panel with a light border and a coloured
// header, a title, a toggle row and a primary button.
class UiScreenshotTest : public uitest::UiFixture {
 protected:
  // The base SetUp runs first because the renderer is added to engine_. The two steps at the end
  // run frames with the renderer attached, so a test can read the finished panel at once.
  void SetUp() override {
    UiFixture::SetUp();
    renderer_ = std::make_unique<Renderer>(1280, 720);
    engine_->AddModule(renderer_.get());
    Build();
    Step(2);
  }
  // The engine was given a plain pointer, so the renderer is taken out before the engine shuts
  // down and freed only after that.
  void TearDown() override {
    engine_->RemoveModule(renderer_.get());
    UiFixture::TearDown();
    renderer_.reset();
  }

  // Places everything in reference pixels from the canvas centre. The panel is 980x700 and
  // centred, so it spans -490 to 490 across and -350 to 350 upwards; the probes in the tests start
  // from these edges.
  void Build() {
    MakeEventSystem();
    Canvas& canvas = MakeCanvas();
    GameObject& root = *canvas.gameObject();
    auto& sky = scene().CreateObject("Sky", &root.transform());
    sky.AddComponent<RectTransform>()->Stretch();
    auto* skyImage = sky.AddComponent<Image>(Color::Hex(0x5EB6F0));
    skyImage->useGradient = true;
    skyImage->gradientBottom = Color::Hex(0xFBE3B0);
    // The sky fills the whole canvas and is only a backdrop, so it must not catch touches.
    skyImage->raycastTarget = false;

    auto& panel = MakeRect("SettingsPanel", root, {0.5f, 0.5f}, {980, 700});
    // The last byte is the alpha: E6 is 230 of 255, about 0.9, so a little of the sky shines
    // through and the body's colour limits in the test leave room for it.
    auto* p = panel.AddComponent<Image>(Color::Hex(0x14213DE6, true));
    p->cornerRadius = 28;
    p->borderWidth = 4;
    p->borderColor = Color{1, 1, 1, 0.7f};
    p->shadowColor = Color{0, 0, 0, 0.35f};
    p->shadowOffset = {0, -14};

    auto& header = scene().CreateObject("Header", &panel.transform());
    auto* hrt = header.AddComponent<RectTransform>();
    // Both anchors lie on the panel's top edge, so sizeDelta.x is added to the panel's width: 980
    // - 28 = 952, a margin of 14 on each side. The position leaves the same 14 above, and the
    // header's middle ends up at 350 - 14 - 65 = 271.
    hrt->anchorMin = {0, 1};
    hrt->anchorMax = {1, 1};
    hrt->pivot = {0.5f, 1};
    hrt->sizeDelta = {-28, 130};
    hrt->anchoredPosition = {0, -14};
    auto* h = header.AddComponent<Image>(Color::Hex(0x3AAEE8));
    h->useGradient = true;
    h->gradientBottom = Color::Hex(0x2D86C4);
    h->cornerRadius = 20;

    auto& title = scene().CreateObject("Title", &header.transform());
    title.AddComponent<RectTransform>()->Stretch();
    auto* t = title.AddComponent<Text>("SETTINGS");
    t->font = FontFace::Title;
    t->fontSize = 76;
    t->shadow = true;
    t->shadowOffset = {0, -5};
    t->shadowColor = Color{0.05f, 0.1f, 0.25f, 0.6f};

    // The row is 120 high around y = 40, so it covers -20 to 100.
    auto& row = MakeRect("MusicRow", panel, {0.5f, 0.5f}, {760, 120}, {0, 40});
    auto* rowBg = row.AddComponent<Image>(Color{1, 1, 1, 0.08f});
    rowBg->cornerRadius = 20;
    auto& label = MakeRect("MusicLabel", row, {0, 0.5f}, {480, 100}, {280, 0});
    auto* lt = label.AddComponent<Text>("Music");
    lt->font = FontFace::Body;
    lt->fontSize = 52;
    lt->alignment = TextAnchor::MiddleLeft;
    auto& box = MakeRect("MusicToggle", row, {1, 0.5f}, {96, 96}, {-70, 0});
    auto* boxImage = box.AddComponent<Image>(Color::Hex(0xFFFFFF));
    boxImage->cornerRadius = 22;
    boxImage->borderWidth = 5;
    boxImage->borderColor = Color::Hex(0x2D9CDB);
    auto& check = MakeRect("Check", box, {0.5f, 0.5f}, {58, 58});
    auto* mark = check.AddComponent<Image>(Color::Hex(0x35C46A));
    mark->cornerRadius = 14;
    // The mark lies on top of the box; without this it would take the touches meant for the
    // toggle.
    mark->raycastTarget = false;
    auto* toggle = box.AddComponent<Toggle>();
    // The graphic is assigned before the toggle is switched on, so the change of state already has
    // a mark to show.
    toggle->graphic = mark;
    toggle->SetIsOn(true);

    // Anchored to the panel's bottom edge, the button has its centre at -350 + 140 = -210 and
    // spans -280 to -140 in height and -230 to 230 in width.
    button_ = &MakeButton("OkObj", panel, {0.5f, 0}, {460, 140}, {0, 140});
    // MakeButton has already added an Image, so the look is changed on that one.
    auto* face = button_->gameObject()->GetComponent<Image>();
    face->color = Color::Hex(0xFFA23D);
    face->useGradient = true;
    face->gradientBottom = Color::Hex(0xFF8C1A);
    face->cornerRadius = 32;
    face->bottomEdge = 14;
    face->bottomEdgeColor = Color::Hex(0xC4600A);
    face->shadowColor = Color{0, 0, 0, 0.3f};
    auto& caption = scene().CreateObject("Caption", &button_->transform());
    auto* crt = caption.AddComponent<RectTransform>();
    // The inset of 14 equals bottomEdge, which centres the caption on the face and not on the face
    // and lip together.
    crt->Stretch(0, 14, 0, 0);
    auto* c = caption.AddComponent<Text>("CONTINUE");
    c->font = FontFace::Title;
    c->fontSize = 60;
    c->shadow = true;
    c->shadowOffset = {0, -4};
    c->shadowColor = Color{0.45f, 0.2f, 0.0f, 0.7f};
    c->raycastTarget = false;
  }

  // Screen pixel (top-left origin) of a canvas point given in reference pixels from the centre.
  static std::pair<int, int> Px(float x, float y) {
    // The canvas is 1080 units high and the image 720 pixels, so one unit is two thirds of a
    // pixel. Canvas y grows upwards and image y downwards, hence the minus: Px(-300, -120) gives
    // 640 - 200 = 440 and 360 + 80 = 440.
    float s = 720.0f / 1080.0f;
    return {static_cast<int>(640 + x * s), static_cast<int>(360 - y * s)};
  }

  std::unique_ptr<Renderer> renderer_;
  // Belongs to the scene; the fixture only keeps the address that Build got from MakeButton.
  Button* button_ = nullptr;
};

TEST_F(UiScreenshotTest, SettingsPanelLooksLikeTheGamesMenus) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "ui";
  std::filesystem::create_directories(dir);
  std::string file = (dir / "ui_panel.png").string();
  ASSERT_TRUE(renderer_->SaveScreenshot(file));
  // With the variable set, a second copy goes to that folder for a person to look at; no check
  // depends on it.
  if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS"))
    renderer_->SaveScreenshot(std::string(keep) + "/ui_panel.png");

  // Panel body: the dark fill over the sky.
  auto [px, py] = Px(-300, -120);
  // The point lies below the music row, which ends at -20, and above the button, which starts at
  // -140, so nothing but the panel's fill is read.
  Color body = renderer_->ReadPixel(px, py);
  EXPECT_LT(body.r, 0.2f);
  EXPECT_LT(body.g, 0.25f);
  EXPECT_GT(body.b, body.r);
  // Border: light, just inside the panel's left edge.
  auto [bx, by] = Px(-490 + 2, 0);
  // The border is 4 units wide, under 3 pixels here. Two units inside the edge at -490 is pixel
  // 314, which still falls on it.
  Color border = renderer_->ReadPixel(bx, by);
  EXPECT_GT(border.r + border.g + border.b, body.r + body.g + body.b + 0.9f);
  // Outside the panel: the sky.
  auto [sx, sy] = Px(-700, 0);
  EXPECT_GT(renderer_->ReadPixel(sx, sy).b, 0.6f);
  // Button face orange; its lip darker.
  auto [fx, fy] = Px(-180, -350 + 140 + 30);
  // Thirty units above the button's centre is y = -180, on the face and well above the lip.
  Color face = renderer_->ReadPixel(fx, fy);
  EXPECT_GT(face.r, 0.9f);
  EXPECT_GT(face.g, 0.45f);
  EXPECT_LT(face.b, 0.35f);
  auto [ex, ey] = Px(-100, -350 + 140 - 70 + 5);
  // The button ends at -280 and its lip is 14 high, so five units up, at -275, the probe is inside
  // the lip.
  Color lip = renderer_->ReadPixel(ex, ey);
  EXPECT_LT(lip.r, face.r - 0.1f);
  EXPECT_LT(lip.g, face.g - 0.1f);
  // Title: white letters on the blue header.
  int white = 0;
  // Scans one pixel row through the header's middle, from x = 466 up to 812. Counting white pixels
  // avoids relying on the exact place of a letter; more than 20 means the strokes were drawn.
  for (int x = Px(-260, 0).first; x < Px(260, 0).first; ++x) {
    Color c = renderer_->ReadPixel(x, Px(0, 350 - 14 - 65).second);
    if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
  }
  EXPECT_GT(white, 20);
  // Toggle on: the green check.
  auto [tx, ty] = Px(380 - 70 - 48, 40);
  Color check = renderer_->ReadPixel(tx, ty);
  EXPECT_GT(check.g, check.r + 0.2f);
}

TEST_F(UiScreenshotTest, PressedButtonSinksAndDarkens) {
  auto [fx, fy] = Px(-180, -350 + 140 + 30);
  // Read before the touch, from the frames that SetUp ran. The same pixel is read again later, so
  // it has to stay on the button when the face sinks.
  Color before = renderer_->ReadPixel(fx, fy);
  Down(button_->gameObject()->GetComponent<RectTransform>()->ScreenCenter());
  // The finger stays down, and several frames pass so that the pressed look is there when the
  // image is drawn.
  Step(10);
  renderer_->RenderNow();
  if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS"))
    renderer_->SaveScreenshot(std::string(keep) + "/ui_panel_pressed.png");
  Color after = renderer_->ReadPixel(fx, fy);
  EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b - 0.1f);
}

TEST_F(UiScreenshotTest, OpenDropdownAndFocusedFieldDrawOverThePanel) {
  GameObject& panel = *GameObject::Find("SettingsPanel");
  // The dropdown covers -68 to 28 in height and the field below covers 62 to 158, so the two don't
  // overlap.
  auto& dd = MakeRect("LanguageDropdown", panel, {0.5f, 0.5f}, {560, 96}, {0, -20});
  auto* ddImage = dd.AddComponent<Image>(Color::Hex(0xFFFFFF));
  ddImage->cornerRadius = 18;
  auto& caption = scene().CreateObject("Label", &dd.transform());
  caption.AddComponent<RectTransform>()->Stretch(28, 0, 28, 0);
  auto* ct = caption.AddComponent<Text>();
  ct->color = Color::Hex(0x14213D);
  ct->fontSize = 44;
  ct->alignment = TextAnchor::MiddleLeft;
  auto* dropdown = dd.AddComponent<Dropdown>();
  dropdown->captionText = ct;
  dropdown->AddOptions(std::vector<std::string>{"English", "Français", "Español", "Deutsch"});

  auto& fieldObj = MakeRect("NameField", panel, {0.5f, 0.5f}, {560, 96}, {0, 110});
  auto* fieldImage = fieldObj.AddComponent<Image>(Color{1, 1, 1, 0.12f});
  fieldImage->cornerRadius = 18;
  fieldImage->borderWidth = 3;
  fieldImage->borderColor = Color{1, 1, 1, 0.5f};
  auto& textObj = scene().CreateObject("Text", &fieldObj.transform());
  textObj.AddComponent<RectTransform>()->Stretch(24, 0, 24, 0);
  auto* ft = textObj.AddComponent<Text>();
  ft->fontSize = 44;
  ft->alignment = TextAnchor::MiddleLeft;
  auto* field = fieldObj.AddComponent<InputField>();
  field->textComponent = ft;
  GameObject::Find("Title")->GetComponent<Text>()->text = "PROFILE";
  // The music row covers -20 to 100 and would lie across both new widgets.
  GameObject::Find("MusicRow")->SetActive(false);

  ASSERT_TRUE(Ui::PressByName("LanguageDropdown"));
  Step();
  // Focusing the field selects it; the open list stays.
  field->ActivateInputField();
  // The text is injected after the field has become active and is taken in by the next step.
  Input::InjectText("Speedy Sam");
  Step();
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_TRUE(ft->caretVisible);
  renderer_->RenderNow();
  if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS"))
    renderer_->SaveScreenshot(std::string(keep) + "/ui_controls.png");
  // The list's first item (the chosen one) is highlighted in blue right below the widget.
  auto [lx, ly] = Px(200, -20 - 48 - 8 - 10 - 45);
  // The widget ends at -20 - 48 = -68. The further 63 units lead to y = -131, inside the first
  // item of the open list.
  Color item = renderer_->ReadPixel(lx, ly);
  EXPECT_GT(item.b, 0.7f);
  EXPECT_LT(item.r, 0.4f);
  // The list covers the button below it.
  auto [bx, by] = Px(200, -350 + 140 + 30);
  // This point is on the button's face, where the first test expects red above 0.9. A value under
  // 0.5 therefore shows that the list is drawn on top.
  Color covered = renderer_->ReadPixel(bx, by);
  EXPECT_LT(covered.r, 0.5f);
  EXPECT_EQ(field->text(), "Speedy Sam");
  // The caret stands right after the text.
  float textEnd = ft->PreferredSize().x;
  // The field is 560 wide, so its left edge is at -280 and the text starts 24 further in. Adding
  // the text's measured width gives its end, and two more units step onto the caret.
  int caretX = Px(-280 + 24 + textEnd + 2, 0).first;
  Color caret = renderer_->ReadPixel(caretX, Px(0, 110).second);
  EXPECT_GT(caret.r + caret.g + caret.b, 2.4f);
}

// Pie and bar fills as used by timers and progress bars, drawn alone over black.
TEST(UiFillTest, FilledImagesShowTheirAmount) {
  // The clock moves into the config and on to the engine, so its address is kept first to advance
  // it later.
  ManualClock* clock = nullptr;
  EngineConfig config;
  auto c = std::make_unique<ManualClock>();
  clock = c.get();
  config.clock = std::move(c);
  Engine engine(std::move(config));
  Renderer renderer(1920, 1080);
  UiModule ui(engine);
  auto& root = engine.activeScene().CreateObject("Canvas");
  root.AddComponent<Canvas>();
  // Adds a 400x400 white image around the given point; only the filled part should show white over
  // the black background.
  auto add = [&](const char* name, Vector2 at, FillMethod method, int origin, float amount, bool clockwise) {
    auto& g = engine.activeScene().CreateObject(name, &root.transform());
    g.AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {400, 400}, at);
    auto* img = g.AddComponent<Image>(Color::white());
    img->type = ImageType::Filled;
    img->fillMethod = method;
    img->fillOrigin = origin;
    img->fillAmount = amount;
    img->fillClockwise = clockwise;
    return img;
  };
  add("Bar", {-600, 0}, FillMethod::Horizontal, 0, 0.5f, true);
  add("Tank", {0, 0}, FillMethod::Vertical, 0, 0.25f, true);
  add("Timer", {600, 0}, FillMethod::Radial360, 2, 0.25f, true);  // from the top, clockwise: upper-right quarter
  // Gives the single frame a normal length; the renderer is not a module of this engine, so the
  // drawing is asked for separately.
  clock->Advance(1.0 / 60);
  engine.Frame();
  renderer.RenderNow();
  auto lit = [&](int x, int y) { return renderer.ReadPixel(x, y).r > 0.5f; };
  // Screen pixels from the top-left: the canvas is the screen at 1920x1080.
  EXPECT_TRUE(lit(960 - 600 - 150, 540));
  EXPECT_FALSE(lit(960 - 600 + 50, 540));
  // The tank spans y = 340 to 740. A quarter of 400 is 100, so it is lit from 640 down: 690 is lit
  // and 590 is dark.
  EXPECT_TRUE(lit(960, 540 + 150));  // bottom quarter filled
  EXPECT_FALSE(lit(960, 540 + 50));
  EXPECT_TRUE(lit(960 + 600 + 100, 540 - 100));   // upper right
  EXPECT_FALSE(lit(960 + 600 - 100, 540 - 100));  // upper left
  EXPECT_FALSE(lit(960 + 600 + 100, 540 + 100));  // lower right
  engine.Shutdown();
}

}  // namespace
