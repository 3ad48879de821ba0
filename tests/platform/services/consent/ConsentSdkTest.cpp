/*
 * Drives the consent SDK frame by frame on a headless engine: request an update, load a form, show
 * it, answer it. The order matters, since Load needs a finished update and Show needs a loaded
 * form. Completions arrive in a later Step, so the helpers check that nothing was called inside
 * the call itself and then run a frame to collect the result. The SDK's state is shared by the
 * whole process and its answer is kept in a file, so a test that loops over cases clears one or
 * both between them. The last test draws the form and reads pixels back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/ui/FocusNavigator.hpp"
#include "platform/services/consent/ConsentFormScreen.hpp"
#include "platform/services/consent/ConsentTestSupport.hpp"

using namespace engine;

namespace {

using Error = std::optional<ConsentError>;

class ConsentSdkTest : public consenttest::ConsentFixture {
 protected:
  // Runs an update and the frame that delivers its completion; returns what the completion received.
  Error Update(const ConsentRequestParameters& request) {
    // An empty error means success here, but it is also what remains if the completion never ran.
    // The flag beside it tells the two apart.
    Error received;
    bool called = false;
    ConsentInformation::Update(request, [&](Error e) {
      called = true;
      received = e;
    });
    EXPECT_FALSE(called) << "a completion runs later, never inside the call";
    Step();
    EXPECT_TRUE(called);
    return received;
  }
  // Turns the callback into a return value, as Update does. A null error pointer means the caller
  // looks at the form alone. The lambda writes to locals by reference, so the completion has to
  // arrive within the Step below, before this function returns.
  std::shared_ptr<ConsentForm> Load(Error* error = nullptr) {
    std::shared_ptr<ConsentForm> loaded;
    bool called = false;
    ConsentForm::Load([&](std::shared_ptr<ConsentForm> form, Error e) {
      called = true;
      loaded = std::move(form);
      if (error) *error = e;
    });
    EXPECT_FALSE(called);
    Step();
    EXPECT_TRUE(called);
    return loaded;
  }
  // Plants an answer as if an earlier run had left it. The text goes in unchecked, so damaged
  // answers can be planted too. The folder is made first because SetUp removed it and a stream
  // creates no folders; the temporary stream closes at the end of its statement, so the text is on
  // disk before the next read.
  void StoreAnswer(const std::string& text) {
    std::filesystem::create_directories(dataDir_);
    std::ofstream(ConsentInformation::StoreFile()) << text;
  }
  // The ASSERT leaves this helper and not the test that called it, so the calling test goes on
  // after a missing button and fails at its own checks as well.
  void TapButton(const char* name) {
    GameObject* button = GameObject::Find(name);
    ASSERT_NE(button, nullptr) << name;
    Tap(button->GetComponent<RectTransform>()->ScreenCenter());
    Step();
  }
};

TEST_F(ConsentSdkTest, StatusFollowsTheRegionTheDebugGeographyOnATestDeviceAndAStoredAnswer) {
  struct Case {
    const char* what;
    ConsentGeography region;
    // No value sends a plain request without debug settings, which is a different thing from a
    // list that matches no device.
    std::optional<std::vector<std::string>> debugDevices;  // a debug request forcing the EEA for these
    const char* stored;                                    // the answer file's text, or none
    ConsentStatus status;
  };
  // The forcing rows start outside the EEA, so the device list alone decides. KnownSettings calls
  // this device "test-device": a list holding that name turns NotRequired into Required, while
  // "someone-else" does not match and the real region stands. A readable stored answer beats the
  // region, and an unreadable or unknown one counts as none.
  const Case cases[] = {
      {"outside the EEA", ConsentGeography::NotEEA, std::nullopt, nullptr, ConsentStatus::NotRequired},
      {"inside the EEA", ConsentGeography::EEA, std::nullopt, nullptr, ConsentStatus::Required},
      {"forced into the EEA on a test device", ConsentGeography::NotEEA, std::vector<std::string>{"test-device"},
       nullptr, ConsentStatus::Required},
      {"forcing ignored on another device", ConsentGeography::NotEEA, std::vector<std::string>{"someone-else"}, nullptr,
       ConsentStatus::NotRequired},
      {"accepted before", ConsentGeography::EEA, std::nullopt, R"({"choice":"accepted"})", ConsentStatus::Obtained},
      {"declined before", ConsentGeography::NotEEA, std::vector<std::string>{"test-device"}, R"({"choice":"declined"})",
       ConsentStatus::Obtained},
      {"a damaged answer asks again", ConsentGeography::EEA, std::nullopt, "{choice", ConsentStatus::Required},
      {"an unknown answer asks again", ConsentGeography::EEA, std::nullopt, R"({"choice":"maybe"})",
       ConsentStatus::Required},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset and not ForgetRun, because a case before may have left an answer file, which would
    // turn this case into Obtained.
    ConsentInformation::Reset();
    auto settings = consenttest::KnownSettings();
    settings.geography = c.region;
    ConsentSettings::Use(settings);
    if (c.stored) StoreAnswer(c.stored);
    // Checked with the answer file already in place: a stored answer changes nothing until an
    // update has run.
    EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Unknown);
    EXPECT_FALSE(ConsentInformation::IsConsentFormAvailable());
    ConsentRequestParameters request;
    if (c.debugDevices) request = DebugEEA(*c.debugDevices);
    EXPECT_FALSE(Update(request).has_value());
    EXPECT_EQ(ConsentInformation::Status(), c.status);
    // Holds for NotRequired and Obtained too. Whether a form is on offer does not depend on
    // whether one is needed.
    EXPECT_TRUE(ConsentInformation::IsConsentFormAvailable());
  }
}

// Each row breaks one step, and the loop walks the steps in order until it meets the broken one.
// The "show" row, for example, passes Update and Load without an error and gets its code in the
// completion of Show.
TEST_F(ConsentSdkTest, EachFailingStepReportsItsErrorLater) {
  struct Case {
    const char* what;
    bool failUpdate, failLoad, failShow, noForm;
    int code;
  };
  const Case cases[] = {
      {"update", true, false, false, false, ConsentInformation::kUpdateFailed},
      {"load", false, true, false, false, ConsentInformation::kLoadFailed},
      {"no form on offer", false, false, false, true, ConsentInformation::kNoForm},
      {"show", false, false, true, false, ConsentInformation::kShowFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgetting the run is enough here: no row gets as far as an answer, so there is no file to
    // clear. It also puts the status back to Unknown, which the check after a failed update
    // depends on.
    ConsentInformation::ForgetRun();
    auto settings = consenttest::KnownSettings();
    settings.failUpdate = c.failUpdate;
    settings.failLoad = c.failLoad;
    settings.failShow = c.failShow;
    settings.formAvailable = !c.noForm;
    ConsentSettings::Use(settings);
    Error error = Update(DebugEEA());
    if (c.failUpdate) {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code, c.code);
      EXPECT_FALSE(error->message.empty());
      EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Unknown) << "nothing learnt from a failed update";
      continue;
    }
    Error loadError;
    auto form = Load(&loadError);
    // Both faults leave the update successful and come out at Load with a null form; the code is
    // what tells a failed load from a missing offer.
    if (c.failLoad || c.noForm) {
      ASSERT_TRUE(loadError);
      EXPECT_EQ(loadError->code, c.code);
      EXPECT_EQ(form, nullptr);
      continue;
    }
    ASSERT_NE(form, nullptr);
    Error closed;
    bool called = false;
    form->Show([&](Error e) {
      called = true;
      closed = e;
    });
    EXPECT_FALSE(called);
    Step();
    ASSERT_TRUE(called);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->code, c.code);
    // A show that failed must not leave a half-built form in the scene.
    EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
  }
}

// SetUp has forgotten the run, so this Load is the first call the SDK sees. The refusal still
// comes through the completion, one frame later, like other errors.
TEST_F(ConsentSdkTest, LoadingBeforeAnUpdateFails) {
  Error error;
  EXPECT_EQ(Load(&error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, ConsentInformation::kNotUpdated);
}

TEST_F(ConsentSdkTest, AnAnswerClosesTheFormIsRememberedAcrossRunsAndNoTapReachesTheGame) {
  Canvas& game = MakeCanvas("Game", 10);
  // At 1920 x 1080 around the middle, the button lies under both taps made further down, so a tap
  // the form lets through is counted.
  auto& under = MakeButton("UnderTheForm", *game.gameObject(), {0.5f, 0.5f}, {1920, 1080});
  int gameTaps = 0;
  under.onClick.AddListener([&] { ++gameTaps; });
  for (const char* answer : {"ConsentAccept", "ConsentDecline"}) {
    SCOPED_TRACE(answer);
    // Clears the answer stored by the first pass. Without it the second pass would start as
    // Obtained and fail the Required check below.
    ConsentInformation::Reset();
    ASSERT_FALSE(Update(DebugEEA()));
    ASSERT_EQ(ConsentInformation::Status(), ConsentStatus::Required);
    auto form = Load();
    ASSERT_NE(form, nullptr);
    // A count and not a flag, so that a completion called twice is noticed.
    int closes = 0;
    Error closed;
    form->Show([&](Error e) {
      ++closes;
      closed = e;
    });
    Step();
    ASSERT_NE(GameObject::Find("ConsentForm"), nullptr);
    ASSERT_NE(GameObject::Find("ConsentAccept"), nullptr);
    ASSERT_NE(GameObject::Find("ConsentDecline"), nullptr);
    Tap({200, 200});  // the backdrop, away from the panel
    Tap({960, 540});  // the privacy text
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(closes, 0);

    // TapButton already runs a frame after the tap. The Step after it gives the form one more to
    // go away and report.
    TapButton(answer);
    Step();
    // Looks among inactive objects too, so a form that was hidden instead of removed fails here.
    EXPECT_EQ(GameObject::FindIncludingInactive("ConsentForm"), nullptr);
    EXPECT_EQ(closes, 1);
    // Declining is an answer like accepting: both close without an error, and Choice tells which
    // it was.
    EXPECT_FALSE(closed);
    EXPECT_EQ(gameTaps, 0);
    const ConsentChoice choice =
        std::string(answer) == "ConsentAccept" ? ConsentChoice::Accepted : ConsentChoice::Declined;
    EXPECT_EQ(ConsentInformation::Choice(), choice);
    EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Obtained);

    // The next start reads the answer back and asks no more.
    ConsentInformation::ForgetRun();
    // ForgetRun drops what this run learnt but keeps the answer file, unlike Reset, so this update
    // has to find the choice on disk.
    ASSERT_FALSE(Update(DebugEEA()));
    EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Obtained);
    EXPECT_EQ(ConsentInformation::Choice(), choice);
  }
  // The same spot that was blocked by the privacy text. A count of exactly 1 also shows that none
  // of the earlier taps was kept and delivered late.
  Tap({960, 540});
  EXPECT_EQ(gameTaps, 1) << "with the form gone the game gets its taps again";
}

TEST_F(ConsentSdkTest, KeysAnswerTheFormAndNotThePageUnderneath) {
  Canvas& game = MakeCanvas("Game", 10);
  auto& under = MakeButton("UnderTheForm", *game.gameObject(), {0.5f, 0.5f}, {400, 200});
  int gameTaps = 0;
  under.onClick.AddListener([&] { ++gameTaps; });
  // Key play for the game's own page. Left enabled under the form, it could take the Return
  // presses meant for the form and click the button below.
  auto* gameKeys = game.gameObject()->AddComponent<FocusNavigator>();
  ASSERT_FALSE(Update(DebugEEA()));
  auto form = Load();
  ASSERT_NE(form, nullptr);
  int closes = 0;
  // One number checks both the count and the outcome: a single clean close gives 1, two give 2,
  // and an error adds 100.
  form->Show([&](Error e) { closes += e ? 100 : 1; });
  Step();
  EXPECT_FALSE(gameKeys->enabled()) << "the page's key play is held under the form";
  // Press and release get a frame each, so the two Returns below count as two separate presses and
  // not as one key held down.
  const auto key = [this](KeyCode code) {
    Input::InjectKey(code, true);
    Step();
    Input::InjectKey(code, false);
    Step();
  };
  key(KeyCode::Escape);  // the form wants an answer: no back
  ASSERT_NE(GameObject::Find("ConsentForm"), nullptr);
  key(KeyCode::Return);  // brings the focus, on accepting
  key(KeyCode::Return);
  Step();
  EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(ConsentInformation::Choice(), ConsentChoice::Accepted);
  EXPECT_EQ(gameTaps, 0);
  EXPECT_TRUE(gameKeys->enabled()) << "and given back once it has gone";
}

TEST_F(ConsentSdkTest, AFormShowsOnceAndOnlyOneShowsAtATime) {
  ASSERT_FALSE(Update(DebugEEA()));
  auto first = Load();
  auto second = Load();
  ASSERT_TRUE(first && second);
  std::vector<int> codes;
  // Writes a clean close as 0, so the list shows the order of the completions as well as their
  // results.
  const auto record = [&](Error e) { codes.push_back(e ? e->code : 0); };
  first->Show(record);
  second->Show(record);
  Step();
  // Both forms were shown, yet one code has arrived: the second is refused at once, while the
  // first is still open and waits for its answer.
  EXPECT_EQ(codes, (std::vector<int>{ConsentInformation::kAlreadyShowing}));
  TapButton("ConsentAccept");
  Step();
  // The same form object again, now that its screen has gone. The final list reads: second
  // refused, first answered (0), first refused as used up.
  first->Show(record);
  Step();
  EXPECT_EQ(codes, (std::vector<int>{ConsentInformation::kAlreadyShowing, 0, ConsentInformation::kAlreadyShown}));
  EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
}

TEST_F(ConsentSdkTest, AFormTornDownWithoutAnAnswerReportsItAndStoresNothing) {
  ASSERT_FALSE(Update(DebugEEA()));
  auto form = Load();
  ASSERT_NE(form, nullptr);
  Error closed;
  form->Show([&](Error e) { closed = e; });
  Step();
  // Removes the screen directly, with no button pressed. The completion still has to run, or the
  // caller would wait for it for ever.
  Destroy(ConsentFormScreen::Current()->gameObject());
  Step(2);
  // An error is expected, so this one check fails both when the completion never ran and when it
  // reported a clean close.
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->code, ConsentInformation::kDismissed);
  // Being dismissed is no answer: the status stays Required and no file is written, so the
  // question can be asked again.
  EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Required);
  EXPECT_FALSE(std::filesystem::exists(ConsentInformation::StoreFile()));
}

// Parse reports no failure; what it cannot use falls back to the default, field by field. In the
// last row "Mars" gives NotEEA, and "yes" is a string and not a boolean, so failLoad stays false.
TEST_F(ConsentSdkTest, SettingsReadFromTheSettingsText) {
  struct Case {
    const char* what;
    const char* json;
    ConsentGeography geography;
    const char* testDevice;
    bool failLoad;
  };
  const Case cases[] = {
      {"full", R"({"consent":{"geography":"EEA","testDeviceId":"abc","failLoad":true}})", ConsentGeography::EEA, "abc",
       true},
      {"no consent object", R"({"ads":{}})", ConsentGeography::NotEEA, "", false},
      {"not JSON", "{ consent: ", ConsentGeography::NotEEA, "", false},
      {"unknown geography and a wrong type", R"({"consent":{"geography":"Mars","failLoad":"yes"}})",
       ConsentGeography::NotEEA, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentSettings settings = ConsentSettings::Parse(c.json);
    EXPECT_EQ(settings.geography, c.geography);
    EXPECT_EQ(settings.testDeviceId, c.testDevice);
    EXPECT_EQ(settings.failLoad, c.failLoad);
  }
}

TEST_F(ConsentSdkTest, TheShippedSettingsAskNobodyOutsideTheEEAUnlessDebugForcesIt) {
  // Drops the known settings that SetUp put in use, so Current has to come from the shipped ones.
  ConsentSettings::Reset();
  const ConsentSettings& shipped = ConsentSettings::Current();
  EXPECT_EQ(shipped.geography, ConsentGeography::NotEEA);
  EXPECT_FALSE(shipped.testDeviceId.empty());
  EXPECT_FALSE(shipped.failUpdate || shipped.failLoad || shipped.failShow);
}

// The form over a bright page, drawn at 1280 x 720: a dark backdrop, the panel with its title and the two
// answers, the orange accept on the right.
TEST_F(ConsentSdkTest, TheFormCoversTheScreenInTheLookOfTheTestAds) {
  // The test owns the renderer and the engine gets a plain pointer, so the module is taken out
  // again at the end, before the renderer is destroyed.
  auto renderer = std::make_unique<Renderer>(1280, 720);
  engine_->AddModule(renderer.get());
  Canvas& page = MakeCanvas("Page", 0);
  auto& sky = scene().CreateObject("Sky", &page.gameObject()->transform());
  sky.AddComponent<RectTransform>()->Stretch();
  // A bright blue, about 0.94 in the blue channel, so the corner check below 0.2 cannot pass
  // unless the backdrop covers it.
  sky.AddComponent<Image>(Color::Hex(0x5EB6F0));
  ASSERT_FALSE(Update(DebugEEA()));
  auto form = Load();
  ASSERT_NE(form, nullptr);
  form->Show(nullptr);
  Step();
  renderer->RenderNow();
  auto dir = std::filesystem::path(::testing::TempDir()) / "consent";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(renderer->SaveScreenshot((dir / "consent_form.png").string()));
  // An optional copy for looking at by eye. Its result is not checked, so it cannot fail the test.
  if (const char* keep = std::getenv("DIRTLINE_KEEP_SHOTS"))
    renderer->SaveScreenshot(std::string(keep) + "/consent_form.png");
  // ReadPixel counts rows the opposite way to ScreenCenter, hence 720 - y: a centre at y = 200 is
  // read at row 520.
  const auto at = [&](const char* name) {
    // Left of the caption, on the button's face.
    Vector2 p = GameObject::Find(name)->GetComponent<RectTransform>()->ScreenCenter();
    return renderer->ReadPixel(static_cast<int>(p.x) - 130, 720 - static_cast<int>(p.y));
  };
  const Color corner = renderer->ReadPixel(20, 20);
  EXPECT_LT(corner.b, 0.2f) << "the sky is covered";
  const Color panel = renderer->ReadPixel(253, 360);  // inside the panel, left of the text
  EXPECT_LT(panel.r, 0.3f);
  EXPECT_GT(panel.b, corner.b) << "the panel is lighter than the backdrop";
  // Orange means much red and little blue. With red above 0.8 here and below 0.4 on the other
  // button, the two colours cannot be swapped unnoticed.
  const Color accept = at("ConsentAccept");
  EXPECT_GT(accept.r, 0.8f);
  EXPECT_LT(accept.b, 0.3f);
  const Color decline = at("ConsentDecline");
  EXPECT_LT(decline.r, 0.4f);
  EXPECT_GT(decline.b, decline.r);
  engine_->RemoveModule(renderer.get());
}

}  // namespace
