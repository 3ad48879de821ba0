/*
 * Builds bikes in small headless scenes and checks how their parts are parented, stacked by depth,
 * coloured and joined to moving wheels. MakeBike runs inside a scene callback, so the parts it
 * returns are filled in only once LoadSceneNow has run. The tests then compare transforms or read
 * pixels of a rendered frame. The last three save screenshots to ShotDir for looking at and check
 * little beyond a successful save.
 */
#include "art/BikeArt.hpp"

#include "ArtTestSupport.hpp"
#include "art/BikeDrawable.hpp"
#include "art/BikeGeometry.hpp"
#include "art/ForkDrawable.hpp"
#include "art/RiderBackDrawable.hpp"
#include "art/RiderDrawable.hpp"
#include "art/SwingArmDrawable.hpp"
#include "art/WheelDrawable.hpp"

namespace {

using namespace engine;
using namespace game;

using BikeArtTest = arttest::ArtFixture;

// A bike standing on nothing at (x, y): the chassis and two wheel bodies at their rest places.
BikeParts MakeBike(Scene& s, Vector2 at, const BikeLook& look, float z = 0) {
  // The wheels stand beside the chassis in the scene, not under it, so each needs the chassis
  // position added to its axle offset, and a test can move a wheel while the chassis stays put.
  auto& chassis = s.CreateObject("Bike");
  chassis.transform().localPosition = {at.x, at.y, z};
  auto& front = s.CreateObject("FrontWheel");
  front.transform().localPosition = {at.x + BikeGeometry::kFrontAxle.x, at.y + BikeGeometry::kFrontAxle.y, z};
  auto& rear = s.CreateObject("RearWheel");
  rear.transform().localPosition = {at.x + BikeGeometry::kRearAxle.x, at.y + BikeGeometry::kRearAxle.y, z};
  return BikeArt::Dress(chassis, front, rear, look);
}

TEST_F(BikeArtTest, DressNamesThePartsTheRaceMovesAndStacksThemBackToFront) {
  BikeParts parts;
  engine_->RegisterScene("Bike", [&](Scene& s) { parts = MakeBike(s, {3, 1}, BikeLook::Player(2), 4.0f); });
  engine_->LoadSceneNow("Bike");
  ASSERT_NE(parts.forkObject, nullptr);
  EXPECT_EQ(parts.forkObject->name, "FSuspension");
  EXPECT_EQ(parts.swingArmObject->name, "BWheelRod");
  EXPECT_EQ(parts.riderObject->name, "Rider");
  GameObject& chassis = *parts.body->gameObject();
  EXPECT_EQ(parts.forkObject->parentObject(), &chassis);
  EXPECT_EQ(parts.swingArmObject->parentObject(), &chassis);
  EXPECT_EQ(parts.riderBack->gameObject()->parentObject(), parts.riderObject) << "hides with the rider";
  // The swing arm starts turned towards the rear axle.
  const Vector2 toAxle = BikeGeometry::kRearAxle - BikeGeometry::kSwingArmPivot;
  // atan2 counts from +x and the angles are compared without wrapping: an axle 1 behind and 0.1
  // below the pivot would give about -174.3 degrees, and the same direction written as 185.7 would
  // fail.
  EXPECT_NEAR(parts.swingArmObject->transform().localEulerAngles.z, std::atan2(toAxle.y, toAxle.x) * kRad2Deg, 1e-3f);
  // Larger z is further back: far limbs, wheels, swing arm, chassis, fork, rider.
  auto z = [](Component* c) { return c->gameObject()->transform().position().z; };
  // World positions are compared because the parts have different parents; riderBack, for one,
  // hangs under the rider, so its local z would be relative to that.
  EXPECT_GT(z(parts.riderBack), z(parts.frontWheel));
  EXPECT_FLOAT_EQ(z(parts.frontWheel), z(parts.rearWheel));
  EXPECT_GT(z(parts.rearWheel), z(parts.swingArm));
  EXPECT_GT(z(parts.swingArm), z(parts.body));
  EXPECT_GT(z(parts.body), z(parts.fork));
  EXPECT_GT(z(parts.fork), z(parts.rider));
  // With one sorting order shared by all seven parts, only their z can tell them apart, which is
  // why the order above matters.
  for (Drawable* d : std::initializer_list<Drawable*>{parts.body, parts.fork, parts.swingArm, parts.frontWheel,
                                                      parts.rearWheel, parts.rider, parts.riderBack})
    EXPECT_EQ(d->sortingOrder, BikeArt::kSortingOrder);
}

TEST_F(BikeArtTest, TheForkAndSwingArmReachTheWheelsWhereverTheSuspensionPutsThem) {
  BikeParts parts;
  engine_->RegisterScene("Bike", [&](Scene& s) {
    // A half height of 1 shows 2 metres on 720 rows, 360 pixels per metre, so the 0.08 drop below
    // moves the axle about 29 pixels.
    auto& cam = MakeCamera(s, 0, 0, 1.0f);
    cam.backgroundColor = Color::Hex(0xFF00FF);
    parts = MakeBike(s, {0, 0}, BikeLook::Player(0));
  });
  engine_->LoadSceneNow("Bike");
  GameObject& front = *parts.frontWheel->gameObject();
  GameObject& rear = *parts.rearWheel->gameObject();
  // Compress the front suspension and drop the rear wheel, as the physics would.
  front.transform().localPosition.y += 0.12f;
  rear.transform().localPosition.y -= 0.08f;
  Vector2 axle, head;
  // No Step runs between moving the wheels and this call, so Ends has to work from the current
  // transforms. It answers in the fork object's local space, hence the conversions of the expected
  // points.
  parts.fork->Ends(axle, head);
  const Vector3 frontAt = parts.forkObject->transform().InverseTransformPoint(front.transform().position());
  EXPECT_NEAR(axle.x, frontAt.x, 1e-4f);
  EXPECT_NEAR(axle.y, frontAt.y, 1e-4f);
  const Vector3 headAt = parts.forkObject->transform().InverseTransformPoint(
      parts.body->gameObject()->transform().TransformPoint(BikeGeometry::kSteeringHead));
  EXPECT_NEAR(head.x, headAt.x, 1e-4f);
  EXPECT_NEAR(head.y, headAt.y, 1e-4f);
  // Hide the wheels: the swing arm's axle nut shows exactly where the rear wheel is now.
  parts.frontWheel->SetEnabled(false);
  parts.rearWheel->SetEnabled(false);
  renderer_->RenderNow();
  const Vector3 p = Camera::main()->WorldToScreenPoint(rear.transform().position());
  // Screen y counts up from the bottom while pixel rows count down from the top: a screen y of 300
  // is row 720 - 1 - 300 = 419.
  const Color nut = renderer_->ReadPixel(static_cast<int>(p.x), height_ - 1 - static_cast<int>(p.y));
  EXPECT_FALSE(arttest::Near(nut, Color::Hex(0xFF00FF), 0.05f)) << "the arm ends on the moved axle";
}

TEST(BikeLooks, TenGarageBikesAndFiveRivalsAllDifferAndIndicesWrap) {
  std::vector<BikeLook> looks;
  for (int i = 0; i < 10; ++i) looks.push_back(BikeLook::Player(i));
  for (int i = 0; i < 5; ++i) looks.push_back(BikeLook::Rival(i));
  for (std::size_t a = 0; a < looks.size(); ++a)
    for (std::size_t b = a + 1; b < looks.size(); ++b) {
      // Two looks clash only when all four fields match, so bikes may share a body colour as long
      // as something else differs.
      const bool same = looks[a].body == looks[b].body && looks[a].jersey == looks[b].jersey &&
                        looks[a].helmet == looks[b].helmet && looks[a].number == looks[b].number;
      EXPECT_FALSE(same) << a << " and " << b;
    }
  EXPECT_EQ(BikeLook::Player(10), BikeLook::Player(0));
  // A negative index wraps from the end. C++'s % alone would give -1 here, not 9.
  EXPECT_EQ(BikeLook::Player(-1), BikeLook::Player(9));
  EXPECT_EQ(BikeLook::Rival(7), BikeLook::Rival(2));
}

TEST_F(BikeArtTest, CloseUpOfABikeWithItsRider) {
  engine_->RegisterScene("Bike", [&](Scene& s) {
    // The view spans y from -0.8 to 1.7, which leaves room for the rider above the wheels.
    auto& cam = MakeCamera(s, 0.0f, 0.45f, 1.25f);
    cam.backgroundColor = Color::Hex(0x9FD3F0);
    MakeBike(s, {0, 0}, BikeLook::Player(0));
  });
  engine_->LoadSceneNow("Bike");
  Step();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "bike_closeup.png").string()));
  // A dressed bike has seven drawables, so a count above 5 means most of it was drawn.
  EXPECT_GT(renderer_->lastStats().drawables, 5);
}

TEST_F(BikeArtTest, EveryPoseLinedUp) {
  engine_->RegisterScene("Poses", [&](Scene& s) {
    auto& cam = MakeCamera(s, 7.5f, 1.2f, 5.0f);
    cam.backgroundColor = Color::Hex(0x9FD3F0);
    for (int i = 0; i <= 11; ++i) {
      // Two rows of six, 3 metres apart: i = 7 lands at x = 3, y = -0.8. The columns run from 0 to
      // 15, so the camera's x of 7.5 is their middle. The z step brings each later bike 0.1
      // nearer.
      const float x = static_cast<float>(i % 6) * 3.0f, y = i < 6 ? 2.6f : -0.8f;
      BikeParts p = MakeBike(s, {x, y}, i < 10 ? BikeLook::Player(i) : BikeLook::Rival(i - 10), -0.1f * i);
      if (i == 1) p.rider->pose = RiderPose::HalfIdle();
      if (i == 2) p.rider->pose = RiderPose::LeanBack();
      if (i == 3) p.rider->pose = RiderPose::LeanForward();
      // Bikes 4 to 11 take stunts 1 to 8, and bike 0 keeps the default pose. The parts are
      // pointers, so setting the pose through the local copy reaches the rider in the scene.
      if (i >= 4) p.rider->pose = RiderPose::Stunt(i - 3);
    }
  });
  engine_->LoadSceneNow("Poses");
  Step();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "bike_poses.png").string()));
}

TEST_F(BikeArtTest, StuntCloseUps) {
  engine_->RegisterScene("Stunts", [&](Scene& s) {
    auto& cam = MakeCamera(s, 3.3f, 1.5f, 2.9f);
    cam.backgroundColor = Color::Hex(0x9FD3F0);
    for (int i = 0; i < 8; ++i) {
      // Two rows of four from x = -0.6 to 7.2, centred on the camera's 3.3; i = 5 lands at x =
      // 2.0, y = -0.6.
      const float x = static_cast<float>(i % 4) * 2.6f - 0.6f, y = i < 4 ? 2.2f : -0.6f;
      // Looks 2 to 9 stay below the wrap at 10, so each stunt is shown on a different bike.
      BikeParts p = MakeBike(s, {x, y}, BikeLook::Player(i + 2), -0.1f * i);
      p.rider->pose = RiderPose::Stunt(i + 1);
    }
  });
  engine_->LoadSceneNow("Stunts");
  Step();
  ASSERT_TRUE(renderer_->SaveScreenshot((ShotDir() / "stunt_closeups.png").string()));
}

}  // namespace
