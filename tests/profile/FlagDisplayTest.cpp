// The two flag displays (a world surface and a picture renderer on the display's own object) and the flags
// the game paints for the country picker.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "art/FlagArt.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"
#include "platform/engine/ui/Image.hpp"
#include "profile/CountryFlagDisplay.hpp"
#include "profile/CountryFlagSpriteDisplay.hpp"
#include "scenes/profile/ProfilePages.hpp"
#include "support/EngineFixture.hpp"

using engine::GameObject;
using engine::Prefs;
using game::CountryFlagDisplay;
using game::CountryFlagSpriteDisplay;
using game::Flag;
using game::FlagArt;

namespace {

// Gives a sprite that a display accepts as a flag, in contrast to the empty {} sprites in the
// lists below, which it must treat as no flag.
engine::Sprite Picture(std::string name) {
  // A texture so the sprite counts as a picture; the name tells them apart.
  engine::Sprite s = engine::Sprite::Create(engine::Pixmap(2, 2).ToTexture());
  s.name = std::move(name);
  return s;
}

// What the table's saved country should do to a display that starts with the "old" flag.
struct LookupCase {
  const char* what;
  std::optional<std::string> saved;
  const char* shown;   // the flag's name afterwards
  std::string logged;  // a line of the log
};

// The log lines differ by kind only in their words: "Flag sprite updated" / "Flag updated", "flag sprite" /
// "flag material".
std::vector<LookupCase> LookupCases(bool surface) {
  const std::string updated = surface ? "Flag updated for country: " : "Flag sprite updated for country: ";
  const std::string missing =
      std::string("No matching flag ") + (surface ? "material" : "sprite") + " found for country: ";
  struct Row {
    const char* what;
    std::optional<std::string> saved;
    const char* shown;
    bool found;
  };
  // Static, so the rows are built on the first call and shared by both kinds. Matching is exact,
  // which is why "germany" finds nothing although "Germany" is listed.
  static const std::vector<Row> rows{
      {"a listed country", "Germany", "germany", true}, {"the first of two entries", "France", "france", true},
      {"another case", "germany", "old", false},        {"not listed", "Narnia", "old", false},
      {"listed without a flag", "Italy", "old", false}, {"empty", "", "old", false},
  };
  // Stands apart from the rows because its log line names no country, and because the loop below
  // reads the saved value of each row, which has to be set.
  std::vector<LookupCase> cases{{"nothing saved", std::nullopt, "old", "No country saved"}};
  for (const Row& row : rows) {
    // For Germany on a surface this gives "Flag updated for country: Germany". For Narnia in a
    // picture it gives "No matching flag sprite found for country: Narnia".
    cases.push_back({row.what, row.saved, row.shown, (row.found ? updated : missing) + *row.saved});
  }
  return cases;
}

// Binds one store for the whole test. The table tests run all their cases in a single engine, so
// Save() and the clearing of the log are what keep one case from leaking into the next.
class FlagDisplayTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Prefs::Bind(&prefs_);
  }
  void TearDown() override {
    // Shut down first, while the preferences are still bound, so that displays going away can
    // still reach them.
    engine_->Shutdown();
    Prefs::Bind(nullptr);
    EngineFixture::TearDown();
  }
  // No value deletes the key instead of leaving it alone; otherwise "nothing saved" would see the
  // country of an earlier case in the same store.
  void Save(const std::optional<std::string>& country) {
    if (country)
      prefs_.SetString("SelectedCountry", *country);
    else
      prefs_.DeleteKey("SelectedCountry");
  }

  engine::PrefsStore prefs_;
};

// France is listed twice to show that the first entry wins. Italy has an entry with an empty
// sprite, which has to count as no match and leave the old picture in place.
std::vector<CountryFlagSpriteDisplay::CountrySprite> SpriteList() {
  return {{"Germany", Picture("germany")},
          {"France", Picture("france")},
          {"France", Picture("france again")},
          {"Italy", {}}};
}

TEST_F(FlagDisplayTest, ThePictureKindShowsTheSavedCountrysFlagInItsOwnRenderer) {
  // Pairs the way to add a renderer showing "old" with the way to read the picture's name back, so
  // the loops below need not know which component they are testing.
  struct Renderer {
    const char* what;
    std::function<void(GameObject&)> add;
    std::function<std::string(GameObject&)> shown;
  };
  const std::vector<Renderer> renderers{
      {"a sprite renderer", [](GameObject& g) { g.AddComponent<engine::SpriteRenderer>(Picture("old")); },
       [](GameObject& g) { return g.GetComponent<engine::SpriteRenderer>()->sprite.name; }},
      {"an interface image", [](GameObject& g) { g.AddComponent<engine::Image>()->sprite = Picture("old"); },
       [](GameObject& g) { return g.GetComponent<engine::Image>()->sprite.name; }},
  };
  // Two renderers times seven lookup cases, the one without a saved country and the six rows, make
  // fourteen displays.
  for (const Renderer& renderer : renderers)
    for (const LookupCase& c : LookupCases(false)) {
      Save(c.saved);
      // Without this, Logged() could find a matching line left by the other renderer's run through
      // the same cases.
      logLines_.clear();
      // Created inactive, because the display looks up its flag when its object becomes active and
      // needs its renderer and its list by then.
      GameObject& object = scene().CreateObject("Flag", nullptr, false);
      renderer.add(object);
      auto* display = object.AddComponent<CountryFlagSpriteDisplay>();
      display->countrySprites = SpriteList();
      object.SetActive(true);
      EXPECT_EQ(renderer.shown(object), c.shown) << renderer.what << ", " << c.what;
      EXPECT_TRUE(Logged(c.logged)) << renderer.what << ", " << c.what;
      // The test assigns neither target, so one of them being set shows that the display found the
      // renderer by itself.
      EXPECT_TRUE(display->targetSpriteRenderer || display->targetImage) << "taken from its own object";
    }
}

TEST_F(FlagDisplayTest, ThePictureKindLooksAgainEachTimeItsObjectBecomesActive) {
  // Unlike in the table test, the object is active from the start. The display therefore has its
  // first look before the list is assigned and with nothing saved, and the old picture stays.
  GameObject& object = scene().CreateObject("Flag");
  auto* renderer = object.AddComponent<engine::SpriteRenderer>(Picture("old"));
  object.AddComponent<CountryFlagSpriteDisplay>()->countrySprites = SpriteList();
  EXPECT_EQ(renderer->sprite.name, "old");
  Save("Germany");
  EXPECT_EQ(renderer->sprite.name, "old") << "only when it becomes active";
  // Switching off first is needed: only a change from inactive to active triggers another look. No
  // frame runs before the check, so the picture must change within SetActive(true).
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(renderer->sprite.name, "germany");
  Save("France");
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(renderer->sprite.name, "france");
}

// Nothing but the display is on the object, so the country is found but has no place to go. The
// warning names it, and the activation still has to return normally.
TEST_F(FlagDisplayTest, ThePictureKindWithoutAnyRendererWarnsAndGoesOn) {
  Save("Germany");
  GameObject& object = scene().CreateObject("Flag", nullptr, false);
  object.AddComponent<CountryFlagSpriteDisplay>()->countrySprites = SpriteList();
  object.SetActive(true);
  EXPECT_TRUE(Logged("No picture renderer to show the flag of Germany in"));
}

TEST_F(FlagDisplayTest, TheSurfaceKindPutsTheSavedCountrysFlagMaterialOnItsSurface) {
  for (const LookupCase& c : LookupCases(true)) {
    Save(c.saved);
    logLines_.clear();
    // The surface sits on an object of its own and is handed over through targetRenderer. The
    // picture kind, by contrast, searches the object it is on.
    GameObject& surfaceObject = scene().CreateObject("Pennant");
    auto* surface = surfaceObject.AddComponent<engine::SpriteRenderer>(Picture("old"));
    GameObject& object = scene().CreateObject("FlagDisplay", nullptr, false);
    auto* display = object.AddComponent<CountryFlagDisplay>();
    const engine::Color tint{0.9f, 0.8f, 0.7f, 1};
    // Each entry pairs a country with a picture and a tint. Italy has a tint but no picture, so a
    // display that applied the tint before checking the picture would be caught.
    display->countryMaterials = {{"Germany", {Picture("germany"), tint}},
                                 {"France", {Picture("france"), tint}},
                                 {"France", {Picture("france again"), tint}},
                                 {"Italy", {{}, tint}}};
    display->targetRenderer = surface;
    object.SetActive(true);
    EXPECT_EQ(surface->sprite.name, c.shown) << c.what;
    // Compares two yes/no answers. For Germany both are true, since the flag and the tint have
    // changed; for Narnia both are false, since neither may change. The std::string is needed
    // because comparing two char pointers would compare addresses and not text.
    EXPECT_EQ(surface->color == tint, std::string(c.shown) != "old") << c.what << ": the material's tint goes with it";
    EXPECT_TRUE(Logged(c.logged)) << c.what;
  }
}

TEST_F(FlagDisplayTest, TheSurfaceKindWithoutASurfaceWarnsAndGoesOn) {
  Save("Germany");
  GameObject& object = scene().CreateObject("FlagDisplay", nullptr, false);
  object.AddComponent<CountryFlagDisplay>()->countryMaterials = {{"Germany", {Picture("germany")}}};
  object.SetActive(true);
  EXPECT_TRUE(Logged("No flag surface to show the flag of Germany on"));
}

// ---------------------------------------------------------------- the flags themselves

TEST(FlagArtTest, StripedFlagsShowTheirColoursInTheirPlaces) {
  // The points lie well inside a stripe, away from its edges. In a flag of three stripes 0.15, 0.5
  // and 0.85 each fall in a different third. The y value grows downwards: Germany's black stripe
  // is found at 0.15.
  struct Sample {
    float x, y;  // fractions of the flag
    std::uint32_t rgb;
  };
  struct Case {
    Flag flag;
    std::vector<Sample> samples;
  };
  const std::vector<Case> cases{
      {Flag::germany, {{0.5f, 0.15f, 0x000000}, {0.5f, 0.5f, 0xDD0000}, {0.5f, 0.85f, 0xFFCE00}}},
      {Flag::france, {{0.15f, 0.5f, 0x0055A4}, {0.5f, 0.5f, 0xFFFFFF}, {0.85f, 0.5f, 0xEF4135}}},
      {Flag::italy, {{0.15f, 0.5f, 0x009246}, {0.85f, 0.5f, 0xCE2B37}}},
      {Flag::russia, {{0.5f, 0.15f, 0xFFFFFF}, {0.5f, 0.5f, 0x0039A6}, {0.5f, 0.85f, 0xD52B1E}}},
      {Flag::poland, {{0.5f, 0.25f, 0xFFFFFF}, {0.5f, 0.75f, 0xDC143C}}},
      {Flag::indonesia, {{0.5f, 0.25f, 0xCE1126}, {0.5f, 0.75f, 0xFFFFFF}}},
      {Flag::spain, {{0.5f, 0.1f, 0xAA151B}, {0.5f, 0.5f, 0xF1BF00}, {0.5f, 0.9f, 0xAA151B}}},
      {Flag::turkey, {{0.9f, 0.5f, 0xE30A17}}},
      {Flag::brazil, {{0.05f, 0.05f, 0x009C3B}}},
      {Flag::usa, {{0.9f, 0.02f, 0xB22234}, {0.05f, 0.05f, 0x3C3B6E}}},
      {Flag::uk, {{0.5f, 0.5f, 0xC8102E}}},
  };
  for (const Case& c : cases) {
    const engine::Pixmap p = FlagArt::Draw(c.flag);
    // Both sizes are asserted first because the sample points are scaled by these constants, and a
    // smaller picture would be read outside its bounds.
    ASSERT_EQ(p.width(), FlagArt::kWidth);
    ASSERT_EQ(p.height(), FlagArt::kHeight);
    for (const Sample& s : c.samples) {
      // The cast cuts off the fraction. As each sample is below 1, the result stays below the
      // width and the height.
      const engine::Color got =
          p.GetPixel(static_cast<int>(s.x * FlagArt::kWidth), static_cast<int>(s.y * FlagArt::kHeight));
      const engine::Color want = engine::Color::Hex(s.rgb);
      // Channels run from 0 to 1, so 0.02 allows for about 5 steps of 255. That is enough for
      // rounding but far too little to mix up two stripes.
      EXPECT_NEAR(got.r, want.r, 0.02f) << static_cast<int>(c.flag) << " at " << s.x << "," << s.y;
      EXPECT_NEAR(got.g, want.g, 0.02f) << static_cast<int>(c.flag) << " at " << s.x << "," << s.y;
      EXPECT_NEAR(got.b, want.b, 0.02f) << static_cast<int>(c.flag) << " at " << s.x << "," << s.y;
    }
  }
}

// insert() reports false in its second value when the element is already there, so a repeated name
// or picture fails at the country that repeats it. Pictures count as equal only if every pixel
// matches.
TEST(FlagArtTest, EveryCountryOfThePickerHasAFlagOfItsOwnUnderAUniqueName) {
  std::set<std::string> names;
  std::set<std::vector<std::uint32_t>> pictures;
  for (const game::CountryInfo& country : game::Countries()) {
    EXPECT_TRUE(names.insert(country.name).second) << country.name;
    EXPECT_TRUE(pictures.insert(FlagArt::Draw(country.flag).pixels()).second) << country.name;
    EXPECT_TRUE(FlagArt::Get(country.flag)) << country.name;
    EXPECT_NE(country.flag, Flag::unknown) << country.name;
  }
  EXPECT_FALSE(pictures.contains(FlagArt::Draw(Flag::unknown).pixels())) << "the no-country flag differs";
  const auto sprites = game::CountryFlagSprites();
  // Has to hold before the loop, which uses one index for both lists.
  ASSERT_EQ(sprites.size(), game::Countries().size());
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    // The picker saves a country's name and the displays match it exactly, so a different spelling
    // here would leave that country without its flag.
    EXPECT_EQ(sprites[i].countryName, game::Countries()[i].name);
    EXPECT_TRUE(sprites[i].flagSprite);
  }
}

}  // namespace
