/*
 * Checks which overlay shapes a screen point hits through the overlay's own camera, and how a
 * touch gets from there to the components on a shape. The fixture builds a root object with a
 * camera and four shapes under it. Tests name places in the root's local units, ScreenOf turns
 * them into pixels and NamesAt lists the shapes found there. Touches made by name show up after a
 * Step, and the tests on pointer events call MakeEventSystem before they touch anything.
 */
#include <string>
#include <vector>

#include "platform/engine/input/Overlay.hpp"
#include "platform/engine/input/OverlayHitShape.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/PhysicsWorld.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"

using namespace engine;

namespace {

// The race's control overlay: its own camera far from the track and four named shapes.
class InputOverlayTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    root_ = &scene().CreateObject("UICamera(Controls)");
    // Far enough along x that a world camera at the origin, as in the last test, does not have the
    // overlay in its view.
    root_->transform().localPosition = {500, 0, 0};
    auto& camObj = scene().CreateObject("Camera", &root_->transform());
    camera_ = camObj.AddComponent<Camera>();
    // Half the visible height. On a 1920x1080 screen one unit is 1080 / 10 = 108 pixels and the
    // view reaches about 8.9 units to each side, so a shape ending at x = 8 still fits.
    camera_->orthographicSize = 5;
    // A higher depth than the main camera's default puts the overlay's hits ahead of the world's,
    // which the last test relies on.
    camera_->depth = 10;
    camera_->clearFlags = CameraClearFlags::Depth;
    // Throttle and brake on the right, leans on the left (local to the overlay root).
    Box("ForwardInput", {7, -3}, {2, 2});
    Box("BackwardInput", {4.5f, -3}, {2, 2});
    auto& left = scene().CreateObject("LeftLean", &root_->transform());
    left.transform().localPosition = {-7, -3, 0};
    // Points are local to the shape, so in overlay units the corners are (-8, -4), (-6, -3) and
    // (-8, -2).
    left.AddComponent<OverlayHitShape>()->points = {{-1, -1}, {1, 0}, {-1, 1}};  // a triangle pointing right
    Box("RightLean", {-4.5f, -3}, {2, 2});
  }
  // The size is the full width and height around the centre: 2 x 2 at (7, -3) covers x 6 to 8 and
  // y -4 to -2.
  GameObject& Box(const std::string& name, Vector2 at, Vector2 size) {
    auto& g = scene().CreateObject(name, &root_->transform());
    g.transform().localPosition = {at.x, at.y, 0};
    g.AddComponent<OverlayHitShape>()->size = size;
    return g;
  }
  // Goes through world space, because the camera knows nothing of the root's offset: (7, -3)
  // becomes world (507, -3) and then pixel (1716, 216) with the full-screen view.
  Vector2 ScreenOf(Vector2 overlayLocal) {
    Vector3 w = root_->transform().TransformPoint({overlayLocal.x, overlayLocal.y, 0});
    return camera_->WorldToScreenPoint(w);
  }
  // Keeps the order of RaycastAll, so a test can check front to back as well as which shapes were
  // hit.
  std::vector<std::string> NamesAt(Vector2 screen) {
    std::vector<std::string> out;
    for (GameObject* g : Overlay::RaycastAll(*camera_, screen)) out.push_back(g->name);
    return out;
  }
  GameObject* root_ = nullptr;
  Camera* camera_ = nullptr;
};

TEST_F(InputOverlayTest, RayFromTheOverlayCameraFindsTheNamedShape) {
  EXPECT_EQ(NamesAt(ScreenOf({7, -3})), std::vector<std::string>{"ForwardInput"});
  EXPECT_EQ(NamesAt(ScreenOf({4.5f, -3})), std::vector<std::string>{"BackwardInput"});
  EXPECT_EQ(NamesAt(ScreenOf({-4.5f, -3.9f})), std::vector<std::string>{"RightLean"});
  EXPECT_TRUE(NamesAt(ScreenOf({0, 0})).empty());
  // The triangle: its tip is in, the corner beside the tip is out.
  EXPECT_EQ(NamesAt(ScreenOf({-6.2f, -3})), std::vector<std::string>{"LeftLean"});
  // This point is inside the triangle's bounding box but 0.8 above its middle line, where the
  // triangle is only 0.1 high on each side.
  EXPECT_TRUE(NamesAt(ScreenOf({-6.2f, -2.2f})).empty());
  EXPECT_EQ(Overlay::Raycast(*camera_, ScreenOf({7, -3}))->name, "ForwardInput");
  EXPECT_EQ(Overlay::Raycast(*camera_, ScreenOf({0, 4})), nullptr);
}

TEST_F(InputOverlayTest, HitsFollowTheShapesTransformScaleAndRotation) {
  GameObject* fwd = GameObject::Find("ForwardInput");
  fwd->transform().localScale = {0.6f, 0.6f, 1};  // the press feedback shrinks the shape
  // At scale 0.6 the half width is 0.6 and the right edge moves from 8 to 7.6, so 7.8 misses and
  // 7.5 still hits.
  EXPECT_TRUE(NamesAt(ScreenOf({7.8f, -3})).empty());
  EXPECT_EQ(NamesAt(ScreenOf({7.5f, -3})), std::vector<std::string>{"ForwardInput"});
  fwd->transform().localScale = {1, 1, 1};
  fwd->transform().localEulerAngles = {0, 0, 45};
  EXPECT_EQ(NamesAt(ScreenOf({7, -3 + 1.3f})), std::vector<std::string>{"ForwardInput"});
  // Turned by 45 degrees, the square's corners reach 1.41 straight up, so 1.3 above the centre was
  // a hit. Along the diagonal its flat side is only 1 away, and (0.95, 0.95) is 1.34 out.
  EXPECT_TRUE(NamesAt(ScreenOf({7.95f, -3 + 0.95f})).empty());
}

TEST_F(InputOverlayTest, FrontMostFirstAndInactiveOrForeignShapesIgnored) {
  auto& cover = Box("Cover", {7, -3}, {1, 1});
  cover.transform().localPosition.z = -1;  // nearer the camera
  EXPECT_EQ(NamesAt(ScreenOf({7, -3})), (std::vector<std::string>{"Cover", "ForwardInput"}));
  cover.SetActive(false);
  EXPECT_EQ(NamesAt(ScreenOf({7, -3})), std::vector<std::string>{"ForwardInput"});
  // Only the component is switched off here; the object itself stays active.
  GameObject::Find("ForwardInput")->GetComponent<OverlayHitShape>()->SetEnabled(false);
  EXPECT_TRUE(NamesAt(ScreenOf({7, -3})).empty());

  // A shape assigned to another camera is not seen by this one.
  auto& other = scene().CreateObject("OtherCamera");
  auto* otherCam = other.AddComponent<Camera>();
  // The first test finds nothing at (0, 0), so a hit here could come only from this new shape.
  Box("Elsewhere", {0, 0}, {2, 2}).GetComponent<OverlayHitShape>()->camera = otherCam;
  EXPECT_TRUE(NamesAt(ScreenOf({0, 0})).empty());
  // Nor one on a layer the camera does not render.
  Box("Culled", {0, 2}, {2, 2}).layer = 5;
  // Clears bit 5 alone, so the other layers stay visible to the camera.
  camera_->cullingMask = ~(1u << 5);
  EXPECT_TRUE(NamesAt(ScreenOf({0, 2})).empty());
}

TEST_F(InputOverlayTest, PointsOutsideTheCamerasViewportHitNothing) {
  camera_->rect = {0.5f, 0, 0.5f, 1};  // right half of the screen
  // The view's centre is now at pixel x 1440, so local x -7 lands 756 pixels to its left, at 684.
  // A shape does lie there, but the viewport begins at 960.
  Vector2 p = ScreenOf({-7, -3});
  EXPECT_LT(p.x, 960);
  EXPECT_TRUE(NamesAt(p).empty());
  Box("Middle", {1, 0}, {1, 1});
  // Local x 1 is pixel 1548, inside the viewport, which shows that picking still works with the
  // smaller rect.
  EXPECT_EQ(NamesAt(ScreenOf({1, 0})), std::vector<std::string>{"Middle"});
}

TEST_F(InputOverlayTest, AutomationTouchesHoldSeveralShapesAtOnce) {
  EXPECT_TRUE(Input::TouchObject("ForwardInput", true));
  EXPECT_TRUE(Input::TouchObject("LeftLean", true));
  Step();
  // Each object held by name gets a finger of its own, and the touches are listed in the order
  // they were pressed.
  ASSERT_EQ(Input::touchCount(), 2);
  std::vector<std::string> hit;
  for (auto& t : Input::touches())
    if (GameObject* g = Overlay::Raycast(*camera_, t.position)) hit.push_back(g->name);
  EXPECT_EQ(hit, (std::vector<std::string>{"ForwardInput", "LeftLean"}));
  EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
  Step(10);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::TouchObject("ForwardInput", false));
  Step();
  // A lifted touch stays in the list for the frame in which it reads Ended, so the count drops one
  // Step later.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Overlay::Raycast(*camera_, Input::GetTouch(0).position)->name, "LeftLean");
  EXPECT_FALSE(Input::TouchObject("ForwardInput", false)) << "no finger holds it any more";
  EXPECT_FALSE(Input::TouchObject("NoSuchShape", true));
  GameObject::Find("RightLean")->SetActive(false);
  EXPECT_FALSE(Input::TouchObject("RightLean", true)) << "inactive objects cannot be touched";
}

TEST_F(InputOverlayTest, PressAndReleaseReachTheShapesComponents) {
  MakeEventSystem();
  auto* probe = GameObject::Find("ForwardInput")->AddComponent<uitest::PointerProbe>();
  ASSERT_TRUE(Input::TouchObject("ForwardInput", true));
  Step();
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 0);
  Step(5);
  ASSERT_TRUE(Input::TouchObject("ForwardInput", false));
  // The frames held in between must add no further presses; the release on the same shape then
  // completes one click.
  Step();
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 1);
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(InputOverlayTest, InterfaceInFrontOfTheOverlayTakesTheTouch) {
  MakeEventSystem();
  auto* probe = GameObject::Find("ForwardInput")->AddComponent<uitest::PointerProbe>();
  auto& canvas = MakeCanvas();
  Vector2 p = ScreenOf({7, -3});
  // A button exactly over the throttle (canvas units equal pixels at 1920x1080).
  Button& pause = MakeButton("Pause", *canvas.gameObject(), {0, 0}, {200, 200}, p);
  int clicks = 0;
  pause.onClick.AddListener([&] { ++clicks; });
  Tap(p);
  EXPECT_EQ(clicks, 1);
  // The tap lands on both, so a zero here shows that the button in front keeps the press from the
  // shape behind it.
  EXPECT_EQ(probe->downs, 0);
}

TEST_F(InputOverlayTest, CollidersUnderAWorldCameraHearThePointerToo) {
  MakeEventSystem();
  PhysicsWorld physics;
  auto& camObj = scene().CreateObject("Main Camera");
  camObj.tag = "MainCamera";
  auto* main = camObj.AddComponent<Camera>();
  main->orthographicSize = 5;
  auto& crate = scene().CreateObject("Crate");
  crate.transform().localPosition = {2, 1, 0};
  crate.AddComponent<BoxCollider2D>()->SetSize({2, 2});
  auto* probe = crate.AddComponent<uitest::PointerProbe>();
  Step();
  // Half a unit off the crate's centre on both axes, well within its span of x 1 to 3 and y 0 to
  // 2.
  Vector2 p = main->WorldToScreenPoint({2.5f, 1.5f, 0});
  auto hits = EventSystem::RaycastAll(p);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->name, "Crate");
  EXPECT_EQ(hits[0].camera, main);
  Tap(p);
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 1);
  EXPECT_EQ(probe->clicks, 1);
  // The overlay, drawn after the main camera, is in front of the world.
  EXPECT_EQ(EventSystem::RaycastAll(ScreenOf({7, -3})).front().gameObject->name, "ForwardInput");
  // Empty ground away from the crate, so its count of presses must stay at one.
  Tap(main->WorldToScreenPoint({-2, -3, 0}));
  EXPECT_EQ(probe->downs, 1);
  // The physics world is a local and is destroyed before the fixture's TearDown, so the engine is
  // shut down while that world still exists.
  engine_->Shutdown();
}

}  // namespace
