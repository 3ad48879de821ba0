/*
 * Loads small scenes at chosen screen sizes and checks how objects, canvases and the full-screen
 * state adapt. Open sets the size, builds and loads the scene and steps it once, so a case reads
 * its results after Open returns. UIResolutionSet measures a camera against a reference size,
 * keeps the quotient in a static Multiplier and corrects its listed entries by it; the static
 * helpers and adjustToScreen scale by the same value. Because that value outlives a scene, the
 * fixture clears it before and after its tests. The last part drives FullScreenController with its
 * own prefs store and records each switch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "screen/CanvasSSConvertor.hpp"
#include "screen/FullScreenController.hpp"
#include "screen/ObjectCustom.hpp"
#include "screen/UIResolutionSet.hpp"
#include "screen/adjustToScreen.hpp"
#include "screen/enableCanvas.hpp"
#include "support/EngineFixture.hpp"

using namespace game;
using engine::Application;
using engine::GameObject;
using engine::Vector3;

namespace {

// A scene with a main camera on a screen of the given size; `build` adds what a case needs.
class ScreenFixture : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    savedWidth_ = Application::ScreenWidth();
    savedHeight_ = Application::ScreenHeight();
    // Both are static and would carry over from the test before. 0 is no real measurement, so a
    // case that finds another value knows it was written during the test.
    UIResolutionSet::Multiplier = 0;
    UIResolutionSet::isDefaultResolution = false;
  }
  void TearDown() override {
    // The scene goes first, so that nothing in it is still running when the old screen size comes
    // back.
    engine_->Shutdown();
    Application::SetScreenSize(savedWidth_, savedHeight_);
    UIResolutionSet::Multiplier = 0;
    UIResolutionSet::isDefaultResolution = false;
    EngineFixture::TearDown();
  }

  // The size must be set before the load, since the scene's components measure it as they start.
  // The step afterwards lets them start and apply their corrections. The builder runs during this
  // call, so it may capture the caller's locals by reference and hand object pointers back through
  // them.
  void Open(int width, int height, std::function<void(engine::Scene&)> build) {
    Application::SetScreenSize(width, height);
    engine_->RegisterScene("Screen", [build = std::move(build)](engine::Scene& s) { build(s); });
    engine_->LoadSceneNow("Screen");
    Step();
  }

  static engine::Camera& MainCamera(engine::Scene& s) {
    GameObject& cameraObject = s.CreateObject("Main Camera");
    // UIResolutionSet finds its camera by this tag when no UICamera is given; without it the
    // correction is refused and logged.
    cameraObject.tag = "MainCamera";
    return *cameraObject.AddComponent<engine::Camera>();
  }

  // One UIResolutionSet over the main camera, measuring against `reference`, correcting `entries`.
  static UIResolutionSet& Corrector(engine::Scene& s, engine::Vector2 reference, std::vector<ObjectCustom> entries) {
    // The fields are filled after AddComponent, so the tests rely on the component not measuring
    // until the scene starts.
    auto* set = s.CreateObject("UIResolutionSet").AddComponent<UIResolutionSet>();
    set->DefaultRes = reference;
    set->UIObjects = std::move(entries);
    return *set;
  }

  int savedWidth_ = 0, savedHeight_ = 0;
};

void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// ------------------------------------------------------------------ measuring and correcting positions

struct RatioCase {
  const char* name;
  int width, height;
  float current;     // the screen's ratio, rounded
  float multiplier;  // current / 1.778
  bool isDefault;
};

// Each RatioCase is one screen size measured against the 1920 x 1080 reference.
class Measuring : public ScreenFixture, public ::testing::WithParamInterface<RatioCase> {};

// x = 4 under k = 0 stretches fully; under k = M - 1 it stays; on a reference-ratio screen nothing moves.
TEST_P(Measuring, RatioMultiplierAndCorrectedPositions) {
  const RatioCase& c = GetParam();
  GameObject *full = nullptr, *kept = nullptr;
  UIResolutionSet* set = nullptr;
  // An entry is scaled by M - k. With k = M - 1 that factor is exactly 1, which is why the second
  // object below stays where it is.
  const float m = c.multiplier;
  Open(c.width, c.height, [&](engine::Scene& s) {
    engine::Camera& camera = MainCamera(s);
    // The orthographic size is half the height of the view, so 6 gives the 12 world units expected
    // below.
    camera.orthographicSize = 6;
    full = &s.CreateObject("Full");
    kept = &s.CreateObject("Kept");
    full->transform().localPosition = {4, 2, 1};
    kept->transform().localPosition = {4, 2, 1};
    set = &Corrector(s, {1920, 1080},
                     {{full, TransformProperty::POSITION, Direction::X, 0.0f},
                      {kept, TransformProperty::POSITION, Direction::X, m - 1.0f}});
  });
  EXPECT_FLOAT_EQ(set->defaultAspectRatio, 1.778f);
  EXPECT_FLOAT_EQ(set->currentAspectRatio, c.current);
  // The static value is read after the load, as other components would find it.
  EXPECT_NEAR(UIResolutionSet::Multiplier, c.multiplier, 1e-5f);
  EXPECT_EQ(UIResolutionSet::isDefaultResolution, c.isDefault);
  EXPECT_FLOAT_EQ(set->screenHeight, 12.0f);
  // The width comes from the rounded ratio: on 2340 x 1080 it is 12 * 2.167 = 26.004, not 26.
  EXPECT_FLOAT_EQ(set->screenWidth, 12.0f * c.current);
  // On 2340 x 1080 x goes from 4 to about 4.875; on 1024 x 768 the multiplier is about 0.75 and x
  // shrinks to about 3.
  const float stretched = c.isDefault ? 4.0f : 4.0f * c.multiplier;
  ExpectNear(full->transform().position(), {stretched, 2, 1});
  // y and z keep their values in both objects, since the entries name X alone.
  ExpectNear(kept->transform().position(), {4, 2, 1});
}

// Covers screens wider and narrower than the reference, two that match it at different sizes, and
// ratios that test the rounding. The expected multipliers are quotients of ratios already rounded
// to three decimals.
INSTANTIATE_TEST_SUITE_P(
    Screens, Measuring,
    ::testing::Values(RatioCase{"Wide2340x1080", 2340, 1080, 2.167f, 2.167f / 1.778f, false},
                      RatioCase{"Reference1920x1080", 1920, 1080, 1.778f, 1.0f, true},
                      RatioCase{"SameRatio3840x2160", 3840, 2160, 1.778f, 1.0f, true},
                      // 1.77864 rounds to 1.779: close to the reference but not equal, so corrected.
                      RatioCase{"NearRatio1366x768", 1366, 768, 1.779f, 1.779f / 1.778f, false},
                      RatioCase{"FourThree1024x768", 1024, 768, 1.333f, 1.333f / 1.778f, false},
                      RatioCase{"Ultrawide2560x1080", 2560, 1080, 2.370f, 2.370f / 1.778f, false},
                      // Exact halves round to the even neighbour: 1.0625 -> 1.062, 1.1875 -> 1.188.
                      RatioCase{"HalfDown1088x1024", 1088, 1024, 1.062f, 1.062f / 1.778f, false},
                      RatioCase{"HalfUp1216x1024", 1216, 1024, 1.188f, 1.188f / 1.778f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Traced by hand: 2340 / 1080 = 2.1667 rounds to 2.167, and 2.167 / 1.778 = 1.21879, so x = 4
// moves to 4.875.
TEST_F(ScreenFixture, WideScreenMultiplierMatchesTheWorkedExample) {
  GameObject* object = nullptr;
  Open(2340, 1080, [&](engine::Scene& s) {
    MainCamera(s);
    object = &s.CreateObject("Prop");
    object->transform().localPosition = {4, 0, 0};
    Corrector(s, {1920, 1080}, {{object, TransformProperty::POSITION, Direction::X, 0.0f}});
  });
  // The tolerance is tight enough to tell when rounding happens: dividing the unrounded ratios
  // gives 1.21875, which would fail here.
  EXPECT_NEAR(UIResolutionSet::Multiplier, 1.21879f, 5e-6f);
  EXPECT_NEAR(object->transform().position().x, 4.875f, 1e-3f);
}

// 0.0625, 1.0625 and 1.1875 are exact in binary, so the tie rule really decides: 62.5 thousandths
// go down to 62 and 1187.5 go up to 1188, the even neighbour each time.
TEST(ScreenRatio, RoundsToThreeDecimalsWithHalvesToEven) {
  EXPECT_FLOAT_EQ(UIResolutionSet::RoundRatio(1920.0 / 1080.0), 1.778f);
  EXPECT_FLOAT_EQ(UIResolutionSet::RoundRatio(0.0625), 0.062f);
  EXPECT_FLOAT_EQ(UIResolutionSet::RoundRatio(0.0635), 0.064f);  // not exact in binary: just above the half
  EXPECT_FLOAT_EQ(UIResolutionSet::RoundRatio(1.0625), 1.062f);
  EXPECT_FLOAT_EQ(UIResolutionSet::RoundRatio(1.1875), 1.188f);
}

// The margin grows with the values: 5e-7 of 1.778 still counts as equal, while 4e-6 at 1.0 does
// not.
TEST(ScreenRatio, EqualWithinARelativeMillionth) {
  EXPECT_TRUE(UIResolutionSet::SameRatio(1.778f, 1.778f));
  EXPECT_TRUE(UIResolutionSet::SameRatio(1.778f, 1.778f * (1 + 5e-7f)));
  EXPECT_FALSE(UIResolutionSet::SameRatio(1.778f, 1.779f));
  EXPECT_FALSE(UIResolutionSet::SameRatio(1.0f, 1.0f + 4e-6f));
  // At zero a relative margin shrinks to nothing, so a tiny absolute one has to remain: one
  // smallest float step counts as equal, eight do not.
  EXPECT_TRUE(UIResolutionSet::SameRatio(0.0f, 0.0f + std::numeric_limits<float>::denorm_min()));
  EXPECT_FALSE(UIResolutionSet::SameRatio(0.0f, 0.0f + 8 * std::numeric_limits<float>::denorm_min()));
}

// ------------------------------------------------------------------ directions, properties, softening

struct CorrectionCase {
  const char* name;
  TransformProperty property;
  Direction direction;
  // Softening, taken off the multiplier before scaling: with M = 1.5, a k of 0 scales by 1.5, 0.25
  // by 1.25 and 0.5 by 1.
  float k;
  Vector3 before;
  Vector3 after;  // under M = 1.5 (a 1:1 reference on a 3:2 screen)
};

// Each case corrects one property of one object on a screen where the multiplier is exactly 1.5,
// so the expected values can be worked out by hand.
class Correcting : public ScreenFixture, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(Correcting, ChosenComponentsOnly) {
  const CorrectionCase& c = GetParam();
  GameObject* object = nullptr;
  Open(1500, 1000, [&](engine::Scene& s) {
    MainCamera(s);
    object = &s.CreateObject("Object");
    engine::Transform& t = object->transform();
    // The starting value goes into the property under test alone; the other two keep their
    // defaults.
    if (c.property == TransformProperty::POSITION) t.localPosition = c.before;
    if (c.property == TransformProperty::ROTATION) t.localEulerAngles = c.before;
    if (c.property == TransformProperty::SCALE) t.localScale = c.before;
    // A 1000 x 1000 reference has ratio 1 and the 1500 x 1000 screen has 1.5, so M = 1.5 with no
    // rounding involved.
    Corrector(s, {1000, 1000}, {{object, c.property, c.direction, c.k}});
  });
  // The expected values hold only for this multiplier, so the test stops here if it differs.
  ASSERT_FLOAT_EQ(UIResolutionSet::Multiplier, 1.5f);
  const engine::Transform& t = object->transform();
  // Positions are read in the world and angles and scales locally, the same spaces the correction
  // works in.
  const Vector3 got = c.property == TransformProperty::POSITION   ? t.position()
                      : c.property == TransformProperty::ROTATION ? t.localEulerAngles
                                                                  : t.localScale;
  ExpectNear(got, c.after, 1e-3f);
}

// ScaleXZSoftened scales by 1.5 - 0.25 = 1.25, so 2 and 4 become 2.5 and 5 while y stays 3. In
// RotationZ, -90 first becomes 270 and then 270 * 1.5 = 405, which is not wrapped again; x becomes
// 330 although only z is corrected. In RotationXY, 400 becomes 40 and then 60.
INSTANTIATE_TEST_SUITE_P(
    Objects, Correcting,
    ::testing::Values(
        CorrectionCase{"ScaleXYZ", TransformProperty::SCALE, Direction::XYZ, 0.0f, {2, 3, 4}, {3, 4.5f, 6}},
        CorrectionCase{"ScaleYZ", TransformProperty::SCALE, Direction::YZ, 0.0f, {2, 3, 4}, {2, 4.5f, 6}},
        CorrectionCase{"ScaleXZSoftened", TransformProperty::SCALE, Direction::XZ, 0.25f, {2, 3, 4}, {2.5f, 3, 5}},
        CorrectionCase{"PositionY", TransformProperty::POSITION, Direction::Y, 0.0f, {1, 2, 3}, {1, 3, 3}},
        CorrectionCase{"PositionXY", TransformProperty::POSITION, Direction::XY, 0.5f, {-2, 4, 3}, {-2, 4, 3}},
        CorrectionCase{"PositionZ", TransformProperty::POSITION, Direction::Z, 0.0f, {1, 2, -3}, {1, 2, -4.5f}},
        // Angles are brought into 0..360 first, all three, whichever are corrected.
        CorrectionCase{"RotationZ", TransformProperty::ROTATION, Direction::Z, 0.0f, {-30, 0, -90}, {330, 0, 405}},
        CorrectionCase{"RotationXY", TransformProperty::ROTATION, Direction::XY, 0.0f, {20, 400, 10}, {30, 60, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The value is multiplied by m - k and keeps its sign: -10 with k = 0.1 gives about -11.19.
TEST(ScreenCorrection, SofteningSpansFullStretchToNoChange) {
  const float m = 2.167f / 1.778f;
  EXPECT_NEAR(ObjectCustom::CorrectValue(4, 0, m), 4 * m, 1e-5f);
  EXPECT_NEAR(ObjectCustom::CorrectValue(4, m - 1, m), 4, 1e-5f);
  EXPECT_NEAR(ObjectCustom::CorrectValue(-10, 0.1f, m), -10 * (m - 0.1f), 1e-4f);
}

// The position is corrected in world space, so a parent's offset and scale are stretched too.
TEST_F(ScreenFixture, PositionIsCorrectedInWorldSpace) {
  GameObject* child = nullptr;
  Open(1500, 1000, [&](engine::Scene& s) {
    MainCamera(s);
    GameObject& parent = s.CreateObject("Parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localScale = {2, 2, 1};
    child = &s.CreateObject("Child");
    // With false the local values are kept, so the parent's offset and scale decide where the
    // child ends up in the world.
    child->transform().SetParent(&parent.transform(), false);
    child->transform().localPosition = {1, 1, 0};  // world (12, 2)
    Corrector(s, {1000, 1000}, {{child, TransformProperty::POSITION, Direction::X, 0.0f}});
  });
  // The world x of 12 becomes 12 * 1.5 = 18. Scaling the local 1 instead would give 1.5 and a
  // world x of 13.
  ExpectNear(child->transform().position(), {18, 2, 0});
  // The local value is worked back through the parent: (18 - 10) / 2 = 4.
  ExpectNear(child->transform().localPosition, {4, 1, 0});
}

TEST_F(ScreenFixture, EntriesRunInListOrderAndMissingObjectsArePassedOver) {
  GameObject* object = nullptr;
  Open(1500, 1000, [&](engine::Scene& s) {
    MainCamera(s);
    object = &s.CreateObject("Twice");
    object->transform().localScale = {2, 2, 2};
    GameObject& gone = s.CreateObject("Gone");
    // The reference is taken first and the object destroyed after, so this entry points at
    // something that is gone by the time the corrector runs. The next entry is empty from the
    // start.
    engine::Ref<GameObject> goneRef(&gone);
    engine::Destroy(&gone);
    Corrector(s, {1000, 1000},
              {{object, TransformProperty::SCALE, Direction::X, 0.0f},
               {goneRef, TransformProperty::SCALE, Direction::X, 0.0f},
               {nullptr, TransformProperty::POSITION, Direction::XYZ, 0.0f},
               {object, TransformProperty::SCALE, Direction::X, 0.0f}});
  });
  // 2 * 1.5 * 1.5 = 4.5: the two entries for one object add up, and the missing ones between them
  // do not end the run.
  ExpectNear(object->transform().localScale, {4.5f, 2, 2});
}

// ------------------------------------------------------------------ cameras

TEST_F(ScreenFixture, MeasuresTheGivenCameraNotTheScreen) {
  UIResolutionSet* set = nullptr;
  Open(1920, 1080, [&](engine::Scene& s) {
    MainCamera(s);
    auto* half = s.CreateObject("Half").AddComponent<engine::Camera>();
    // This camera draws to half the screen's width, so its own ratio is 960 / 1080, which rounds
    // to 0.889.
    half->rect = {0, 0, 0.5f, 1};
    half->orthographicSize = 3;
    set = &Corrector(s, {1920, 1080}, {});
    // A camera set here takes the place of the tagged main camera, which would have measured 1.778
    // and counted as the reference ratio.
    set->UICamera = half;
  });
  EXPECT_FLOAT_EQ(set->currentAspectRatio, 0.889f);
  // Twice the given camera's orthographic size of 3, so the height also comes from this camera.
  EXPECT_FLOAT_EQ(set->screenHeight, 6.0f);
  EXPECT_FALSE(UIResolutionSet::isDefaultResolution);
}

struct RefusalCase {
  const char* name;
  bool camera;       // a main camera exists
  bool perspective;  // and is marked perspective
  // Text expected in the log, which shows that the correction stopped for this reason and not for
  // another.
  const char* line;
};

// Each case lacks something the measurement needs: a tagged main camera, or an orthographic one.
class Refusing : public ScreenFixture, public ::testing::WithParamInterface<RefusalCase> {};

// Nothing corrected, the log says why, and what an earlier scene measured stays shared.
TEST_P(Refusing, KeepsThePreviousMultiplier) {
  const RefusalCase& c = GetParam();
  // Stands for what an earlier scene measured. This screen would give 1.21879, so finding 1.25
  // afterwards shows that nothing was written.
  UIResolutionSet::Multiplier = 1.25f;
  GameObject* object = nullptr;
  Open(2340, 1080, [&](engine::Scene& s) {
    // Without a camera the flag is not looked at; otherwise the camera is made and its projection
    // set from the case.
    if (c.camera) MainCamera(s).orthographic = !c.perspective;
    object = &s.CreateObject("Prop");
    object->transform().localPosition = {4, 0, 0};
    Corrector(s, {1920, 1080}, {{object, TransformProperty::POSITION, Direction::X, 0.0f}});
  });
  EXPECT_FLOAT_EQ(UIResolutionSet::Multiplier, 1.25f);
  EXPECT_FLOAT_EQ(object->transform().position().x, 4.0f);
  EXPECT_TRUE(Logged(c.line));
}

INSTANTIATE_TEST_SUITE_P(Cameras, Refusing,
                         ::testing::Values(RefusalCase{"NoCamera", false, false, "no camera with the MainCamera tag"},
                                           RefusalCase{"Perspective", true, true,
                                                       "It works for only OrthoGraphic Cameras"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reference height of 0 has no ratio to divide by, so it is refused like a missing camera: the
// log says so, and both the shared multiplier and the object stay as they were.
TEST_F(ScreenFixture, ReferenceOfNoSizeCorrectsNothing) {
  UIResolutionSet::Multiplier = 1.25f;
  GameObject* object = nullptr;
  Open(2340, 1080, [&](engine::Scene& s) {
    MainCamera(s);
    object = &s.CreateObject("Prop");
    object->transform().localPosition = {4, 0, 0};
    Corrector(s, {1920, 0}, {{object, TransformProperty::POSITION, Direction::X, 0.0f}});
  });
  EXPECT_FLOAT_EQ(UIResolutionSet::Multiplier, 1.25f);
  EXPECT_FLOAT_EQ(object->transform().position().x, 4.0f);
  EXPECT_TRUE(Logged("is not a size"));
}

// ------------------------------------------------------------------ shared helpers and self-correcting objects

TEST(ScreenHelpers, ScaleByTheSharedMultiplier) {
  // The helpers are static and need no scene. This test has no fixture to clean up after it, so it
  // sets the multiplier itself and puts it back to 0 at the end.
  UIResolutionSet::Multiplier = 1.5f;
  EXPECT_FLOAT_EQ(UIResolutionSet::newPosX(4), 6);
  EXPECT_FLOAT_EQ(UIResolutionSet::newScaleValue(-2), -3);
  // Scales are stretched in x and y only; z stays 4.
  ExpectNear(UIResolutionSet::checkScale({2, 3, 4}), {3, 4.5f, 4});
  // Positions come back unchanged, even with a multiplier of 1.5.
  ExpectNear(UIResolutionSet::checkPosition({2, 3, 4}), {2, 3, 4});
  UIResolutionSet::Multiplier = 0;
}

struct AdjustCase {
  const char* name;
  bool shouldScale, scalexy;
  // Expected local scale, starting from {2, 3, 4} under a multiplier of 1.5.
  Vector3 scale;
};

// Each case is one setting of the two flags on an object that corrects itself instead of being
// listed in a UIResolutionSet.
class Adjusting : public ScreenFixture, public ::testing::WithParamInterface<AdjustCase> {};

// Always moved along x; stretched in width, in width and height, or not at all.
TEST_P(Adjusting, MovesAndScalesByFlags) {
  const AdjustCase& c = GetParam();
  GameObject* object = nullptr;
  Open(1500, 1000, [&](engine::Scene& s) {
    MainCamera(s);
    // An empty list still measures the screen and sets the shared multiplier to 1.5; without it
    // there would be nothing for adjustToScreen to scale by.
    Corrector(s, {1000, 1000}, {});
    object = &s.CreateObject("Self");
    object->transform().localPosition = {2, 5, 1};
    object->transform().localScale = {2, 3, 4};
    auto* adjust = object->AddComponent<adjustToScreen>();
    adjust->ShouldScale = c.shouldScale;
    adjust->scalexy = c.scalexy;
  });
  // x goes from 2 to 3 in all four cases, so the move does not depend on the flags.
  ExpectNear(object->transform().position(), {3, 5, 1});
  ExpectNear(object->transform().localScale, c.scale);
}

// Where both flags are set ShouldScale decides, so y stays at 3 instead of becoming 4.5.
INSTANTIATE_TEST_SUITE_P(Flags, Adjusting,
                         ::testing::Values(AdjustCase{"Neither", false, false, {2, 3, 4}},
                                           AdjustCase{"Width", true, false, {3, 3, 4}},
                                           AdjustCase{"WidthAndHeight", false, true, {3, 4.5f, 4}},
                                           AdjustCase{"WidthWins", true, true, {3, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ canvas modes

TEST_F(ScreenFixture, ConvertorHandsTheCanvasToItsCamera) {
  engine::Canvas* canvas = nullptr;
  engine::Camera* uiCamera = nullptr;
  Open(1280, 720, [&](engine::Scene& s) {
    MainCamera(s);
    GameObject& cameraObject = s.CreateObject("UI Camera");
    uiCamera = cameraObject.AddComponent<engine::Camera>();
    // The camera starts switched off, so finding it active later shows that the convertor turned
    // it on.
    cameraObject.SetActive(false);
    canvas = s.CreateObject("Canvas").AddComponent<engine::Canvas>();
    auto* convertor = s.CreateObject("Convertor").AddComponent<CanvasSSConvertor>();
    convertor->canvas = canvas;
    convertor->sScamera = uiCamera;
  });
  EXPECT_TRUE(uiCamera->gameObject()->activeSelf());
  EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.get(), uiCamera);
}

// Two convertors, each with one half missing. Neither may act on the half it has: the camera must
// stay off and the canvas must stay an overlay, since changing just one of them would leave the
// pair out of step.
TEST_F(ScreenFixture, ConvertorWithoutCanvasOrCameraDoesNothing) {
  engine::Canvas* canvas = nullptr;
  GameObject* cameraObject = nullptr;
  Open(1280, 720, [&](engine::Scene& s) {
    cameraObject = &s.CreateObject("UI Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->SetActive(false);
    canvas = s.CreateObject("Canvas").AddComponent<engine::Canvas>();
    s.CreateObject("NoCamera").AddComponent<CanvasSSConvertor>()->canvas = canvas;
    s.CreateObject("NoCanvas").AddComponent<CanvasSSConvertor>()->sScamera = camera;
  });
  EXPECT_FALSE(cameraObject->activeSelf());
  EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay);
}

// Overlay while the switch object is on; back under the camera when it goes off, and over it again after.
TEST_F(ScreenFixture, EnableCanvasFollowsItsObject) {
  engine::Canvas* canvas = nullptr;
  GameObject* overlay = nullptr;
  Open(1280, 720, [&](engine::Scene& s) {
    engine::Camera& camera = MainCamera(s);
    canvas = s.CreateObject("Canvas").AddComponent<engine::Canvas>();
    // Starts under the camera, so the overlay mode seen after the load can only come from the
    // switch object.
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = &camera;
    overlay = &s.CreateObject("Overlay");
    overlay->AddComponent<enableCanvas>()->maincanvas = canvas;
  });
  EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay);
  // No step is run between the toggles and the checks, so the mode has to change within SetActive
  // itself.
  overlay->SetActive(false);
  EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);
  overlay->SetActive(true);
  EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay);
}

// A camera-drawn canvas sits under every overlay whatever its sorting order, and is not drawn (nor hit)
// while its camera is off.
TEST_F(ScreenFixture, CameraCanvasDrawsUnderOverlaysAndOnlyWithItsCamera) {
  engine::Canvas *underCamera = nullptr, *overlay = nullptr;
  GameObject* cameraObject = nullptr;
  Open(1280, 720, [&](engine::Scene& s) {
    engine::Camera& camera = MainCamera(s);
    cameraObject = camera.gameObject();
    underCamera = s.CreateObject("CameraCanvas").AddComponent<engine::Canvas>();
    // A higher order would normally put this canvas in front of the overlay at 0; the list must
    // still name the overlay first.
    underCamera->sortingOrder = 50;
    underCamera->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    underCamera->worldCamera = &camera;
    overlay = s.CreateObject("Overlay").AddComponent<engine::Canvas>();
    overlay->sortingOrder = 0;
  });
  EXPECT_EQ(engine::Canvas::RootCanvasesFrontToBack(), (std::vector<engine::Canvas*>{overlay, underCamera}));
  // The list is asked for again without a step, so it has to follow the camera's state at the
  // moment of the call.
  cameraObject->SetActive(false);
  EXPECT_EQ(engine::Canvas::RootCanvasesFrontToBack(), (std::vector<engine::Canvas*>{overlay}));
}

// ------------------------------------------------------------------ first-run full-screen refresh

class FullScreenRefresh : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The store belongs to the fixture object, which is new for each test, so EnableFullScreen
    // starts out unset and nothing reaches other tests.
    engine::Prefs::Bind(&store_);
    wasFull_ = Application::FullScreen();
    Application::SetFullScreenState(true);
    // Installed after the starting state is set, so that switches_ records what happens during the
    // test and not this preparation.
    Application::SetFullScreenHook([this](bool full) { switches_.push_back(full); });
    engine_->RegisterScene("Start", [this](engine::Scene& s) {
      // Held by a Ref, so it reads as empty once the object is destroyed; the scene-change test
      // relies on this.
      controller_ = &s.CreateObject("FullScreenController");
      controller_->AddComponent<FullScreenController>();
    });
    engine_->RegisterScene("Next", [](engine::Scene& s) { s.CreateObject("Page"); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it goes before anything else, and restoring the old state
    // below is not recorded.
    Application::SetFullScreenHook(nullptr);
    Application::SetFullScreenState(wasFull_);
    // Shut down while the store is still bound, so that nothing in the scene uses prefs after the
    // next line. The base TearDown calls Shutdown once more.
    engine_->Shutdown();
    engine::Prefs::Bind(nullptr);
    ScreenFixture::TearDown();
  }
  engine::PrefsStore store_;
  engine::Ref<GameObject> controller_;
  std::vector<bool> switches_;
  bool wasFull_ = false;
};

// The switches are checked at about 0.9 and 1.1 seconds, either side of the one-second wait, so
// coming back too early fails as well as coming back too late.
TEST_F(FullScreenRefresh, OffAtOnceOnASecondLaterOnTheFirstRunOnly) {
  engine_->LoadSceneNow("Start");
  Step();
  EXPECT_EQ(switches_, std::vector<bool>{false});
  EXPECT_FALSE(Application::FullScreen());
  // The mark is stored with the switch off, not after the switch back.
  EXPECT_EQ(engine::Prefs::GetInt("EnableFullScreen"), 1);
  RunSeconds(0.9);
  EXPECT_EQ(switches_, std::vector<bool>{false});
  RunSeconds(0.2);
  EXPECT_EQ(switches_, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Application::FullScreen());
  // The next start of the scene (a later run reads the stored 1) changes nothing.
  engine_->LoadSceneNow("Start");
  RunSeconds(2);
  EXPECT_EQ(switches_, (std::vector<bool>{false, true}));
}

// The start-up scene may hand over before the second has passed; the refresh still completes, once.
TEST_F(FullScreenRefresh, CompletesAcrossASceneChange) {
  engine_->LoadSceneNow("Start");
  Step();
  engine_->LoadSceneNow("Next");
  // The controller belongs to the scene just left, so it has to outlive the change for the second
  // switch to happen.
  EXPECT_TRUE(controller_);
  // Counted with the step before the change, this takes the wait past one second.
  RunSeconds(1.2);
  EXPECT_EQ(switches_, (std::vector<bool>{false, true}));
  EXPECT_FALSE(controller_);  // gone once done
}

TEST_F(FullScreenRefresh, LaterRunsDoNothing) {
  // The mark of an earlier run is written before the scene loads, so the controller finds it when
  // it starts.
  engine::Prefs::SetInt("EnableFullScreen", 1);
  engine_->LoadSceneNow("Start");
  RunSeconds(2);
  // No switch at all is recorded, not even an off and on pair that would end in the same state.
  EXPECT_TRUE(switches_.empty());
  EXPECT_TRUE(Application::FullScreen());
}

}  // namespace
