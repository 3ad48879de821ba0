/*
 * Turns a bike specification into a wired tree of objects: physics bodies and joints, then
 * drawings, then the loose rider, the name label and the controller, which receives references to
 * the parts made before it. Player and computer riders share this path; the rider argument picks
 * the tag, the label and the extra components. The pieces of a blow-up are not built here but
 * stored as factories on the controller.
 */
#include "scenes/BikeBuilder.hpp"

#include "art/ArtSpriteRenderer.hpp"
#include "art/BikeArt.hpp"
#include "art/BikeDrawable.hpp"
#include "art/BikeGeometry.hpp"
#include "art/BikeLooks.hpp"
#include "art/RaceEffects.hpp"
#include "art/RacerTag.hpp"
#include "art/RiderAnimation.hpp"
#include "art/RiderDrawable.hpp"
#include "art/WheelDrawable.hpp"
#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/WheelJoint2D.hpp"
#include "platform/engine/render/ParticleSystem.hpp"
#include "platform/engine/render/SpriteRenderer.hpp"
#include "platform/engine/render/TextMesh.hpp"
#include "race/BikeCollisionTest.hpp"
#include "race/BikeController.hpp"
#include "race/BikerDetails.hpp"
#include "race/CrashWatch.hpp"
#include "race/DestroyPlayer.hpp"
#include "race/StuntController.hpp"

namespace game {

// Each name other than the three tested gives easy, so there is no failure to handle. The
// catalog's parser has already refused unknown difficulties for rivals.
Difficulty BikeBuilder::DifficultyNamed(const std::string& name) {
  if (name == "medium") return Difficulty::medium;
  if (name == "hard") return Difficulty::hard;
  if (name == "extrahard") return Difficulty::extrahard;
  return Difficulty::easy;
}

// Copies the look field by field, which lets the catalog's types do without the art headers. A
// field added to the look has to be added here too.
BikeLook BikeBuilder::LookOf(const BikeSpec& spec) {
  BikeLook look;
  look.body = spec.look.body;
  look.accent = spec.look.accent;
  look.number = spec.look.number;
  look.jersey = spec.look.jersey;
  look.helmet = spec.look.helmet;
  return look;
}

// Both lists keep the catalog's order, so a position in the garage list is also the bike's
// position among the player bikes.
void BikeBuilder::ShareCatalogLooks() {
  const BikeCatalog catalog = BikeCatalog::Load();
  std::vector<BikeLook> garage, rivals;
  for (const BikeSpec& bike : catalog.playerBikes) garage.push_back(LookOf(bike));
  for (const BikeSpec& bike : catalog.rivals) rivals.push_back(LookOf(bike));
  BikeLooks::Set(std::move(garage), std::move(rivals));
}

// The ground line is measured from the chassis origin, so its negative is the height that puts the
// wheels on y = 0. The extra 0.02 leaves a small gap: a ground line at -0.6, for example, would
// give 0.62.
float BikeBuilder::RestHeight() { return -BikeGeometry::kGroundY + 0.02f; }

// Positions are local to the parent, so the parent decides where the bike stands. The returned
// struct only points at objects created in the scene and does not own them.
BuiltBike BikeBuilder::Build(engine::Scene& scene, const std::string& name, const BikeSpec& spec,
                             engine::Transform* parent, bool active, LevelTheme theme, controlType rider) {
  BuiltBike bike;
  auto& chassis = scene.CreateObject(name, parent, active);
  chassis.layer = kBikeLayer;
  chassis.transform().localPosition = {0, RestHeight(), 0};
  bike.chassis = &chassis;
  auto* body = chassis.AddComponent<engine::Rigidbody2D>();
  body->SetMass(spec.chassisMass);
  body->SetAngularDrag(kChassisAngularDrag);
  // Interpolation smooths the drawn motion between physics steps; the wheels use the same setting,
  // so they do not jitter against the chassis.
  body->SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
  auto* frame = chassis.AddComponent<engine::BoxCollider2D>();
  // A slim frame high between the wheels, so a crest passes under the bike instead of catching its belly,
  // and slippery where it does touch.
  frame->SetSize({1.15f, 0.2f});
  // A height of 0.2 centred at 0.15 makes the frame span 0.05 to 0.25 above the chassis origin.
  frame->SetOffset({0.0f, 0.15f});
  frame->SetFriction(0.1f);

  // The marker and the body's centre of mass take the same point from the specification, so they
  // must be changed together.
  auto& com = scene.CreateObject("COM", &chassis.transform());
  com.transform().localPosition = {spec.centerOfMass.x, spec.centerOfMass.y, 0};
  body->SetCenterOfMass(spec.centerOfMass);
  bike.com = &com;

  auto& pivot = scene.CreateObject("rayCastPivote", &chassis.transform());
  pivot.transform().localPosition = {0.6f, 0.0f, 0};
  bike.rayCastPivote = &pivot;

  // Makes a wheel with its own body and adds the joint to the chassis, which therefore ends up
  // with two. The joint's anchor is the point where the wheel was placed, so the wheel starts out
  // on its axle.
  auto makeWheel = [&](const char* wheelName, engine::Vector2 axle) -> engine::GameObject& {
    auto& wheel = scene.CreateObject(wheelName, &chassis.transform());
    wheel.layer = kBikeLayer;
    wheel.transform().localPosition = {axle.x, axle.y, 0};
    auto* rb = wheel.AddComponent<engine::Rigidbody2D>();
    rb->SetMass(spec.wheelMass);
    rb->SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
    auto* tyre = wheel.AddComponent<engine::CircleCollider2D>();
    tyre->SetRadius(spec.wheelRadius);
    tyre->SetFriction(spec.tyreFriction);
    auto* joint = chassis.AddComponent<engine::WheelJoint2D>();
    joint->SetConnectedBody(rb);
    joint->SetAnchor(axle);
    engine::JointSuspension2D suspension;
    suspension.frequency = spec.suspensionFrequency;
    suspension.dampingRatio = spec.suspensionDamping;
    // At 90 degrees the suspension travels straight up and down in the chassis's own frame.
    suspension.angle = 90;
    joint->SetSuspension(suspension);
    return wheel;
  };
  bike.frontWheel = &makeWheel("FrontWheel", BikeGeometry::kFrontAxle);
  bike.backWheel = &makeWheel("BackWheel", BikeGeometry::kRearAxle);

  // Dressing needs both wheels to exist, and the rider, fork and swing arm it returns are used
  // further down, so this call has to stay between the two.
  BikeParts parts = BikeArt::Dress(chassis, *bike.frontWheel, *bike.backWheel, LookOf(spec));
  bike.fork = parts.forkObject;
  bike.swingArm = parts.swingArmObject;
  bike.rider = parts.riderObject;

  // Starts inactive, slightly behind the rear axle and just above the ground line; the controller
  // is handed the object below.
  auto& dirt = scene.CreateObject("dirtParticleEffect", &chassis.transform(), false);
  dirt.transform().localPosition = {BikeGeometry::kRearAxle.x - 0.1f, BikeGeometry::kGroundY + 0.05f, -0.1f};
  RaceEffects::ConfigureDirtSpray(*dirt.AddComponent<engine::ParticleSystem>(), theme);
  bike.dirt = &dirt;

  const bool player = rider == controlType::PLAYER;
  chassis.tag = player ? "Player" : "Opponent";

  // The rider's crash collider: the helmet, which meets the ground when a landing goes wrong.
  auto* helmet = bike.rider->AddComponent<engine::CircleCollider2D>();
  // With this offset the circle covers heights 0.9 to 1.3 in the rider's own space.
  helmet->SetRadius(0.2f);
  helmet->SetOffset({0.02f, 1.1f});
  bike.rider->AddComponent<BikeCollisionTest>();

  // The loose rider of a blow-up: hidden until then, it falls on its own.
  auto& dummy = scene.CreateObject("dummyChar", &chassis.transform(), false);
  dummy.layer = kBikeLayer;
  dummy.transform().localPosition = {0, 0, BikeArt::kRiderZ};
  // Takes the same look as the seated rider, so the figure thrown off matches the one that was
  // riding.
  auto* dummyDrawing = dummy.AddComponent<RiderDrawable>(LookOf(spec));
  dummyDrawing->sortingOrder = BikeArt::kSortingOrder;
  dummyDrawing->pose = RiderPose::Stunt(4);
  auto* dummyBody = dummy.AddComponent<engine::Rigidbody2D>();
  dummyBody->SetMass(30);
  dummy.AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
  dummy.GetComponent<engine::CircleCollider2D>()->SetOffset({0, 0.7f});

  // The racer record with its floating name label and pop-up icon.
  auto* details = chassis.AddComponent<BikerDetails>();
  // Only computer riders take their name from the catalog; the player's record starts out blank.
  details->name = player ? "" : spec.name;
  auto& label = scene.CreateObject("NameLabel", &chassis.transform());
  label.transform().localPosition = {0, 1.75f, -0.05f};
  auto* text = label.AddComponent<engine::TextMesh>();
  text->style.face = engine::FontFace::Title;
  text->style.size = 0.3f;
  text->color = player ? engine::Color::Hex(0xFFD54A) : engine::Color::white();
  text->plateColor = {0.05f, 0.07f, 0.12f, 0.55f};
  text->platePadding = 0.06f;
  text->sortingOrder = BikeArt::kSortingOrder + 1;
  details->meshText = text;
  auto* labelTag = label.AddComponent<RacerTag>();
  labelTag->bike = &chassis;
  // Repeats the label's local height of 1.75, as the icon's tag below repeats 2.55. Change each
  // pair together.
  labelTag->height = 1.75f;
  auto& holder = scene.CreateObject("iconHolder", &chassis.transform());
  holder.transform().localPosition = {0, 2.55f, -0.05f};
  // Zero width and height keep the icon out of sight at first; the tag is given the scale at which
  // it counts as shown.
  holder.transform().localScale = {0, 0, 1};
  auto& iconObject = scene.CreateObject("Icon", &holder.transform());
  auto* iconRenderer = iconObject.AddComponent<ArtSpriteRenderer>();
  iconRenderer->sortingOrder = BikeArt::kSortingOrder + 1;
  auto* iconTag = holder.AddComponent<RacerTag>();
  iconTag->bike = &chassis;
  iconTag->height = 2.55f;
  // Holds an engine reference instead of a bare pointer and resolves it at each call, so a record
  // that is gone gives null. The sprite returned still belongs to the record.
  iconTag->icon = [record = engine::Ref<BikerDetails>(details)]() -> const engine::Sprite* {
    const BikerDetails* d = record.get();
    return d ? &d->icon : nullptr;
  };
  iconTag->iconShownScale = BikerDetails::kIconShownScale;
  iconTag->iconRenderer = iconRenderer;
  details->iconHolder = &holder;

  auto* controller = chassis.AddComponent<BikeController>();
  controller->controltype = rider;
  controller->speed = spec.speed;
  controller->BoostSpeed = spec.BoostSpeed;
  // The controller takes the wheels' rigid bodies, not their objects; both lookups rely on
  // makeWheel having added one.
  controller->frontwheel = bike.frontWheel->GetComponent<engine::Rigidbody2D>();
  controller->backwheel = bike.backWheel->GetComponent<engine::Rigidbody2D>();
  controller->FSuspension = bike.fork;
  controller->BWheelRod = bike.swingArm;
  controller->COM = &com;
  controller->dirtParticleEffect = &dirt;
  controller->bikeBody = parts.bodyObject;
  controller->bikeManChar = bike.rider;
  controller->dummyChar = &dummy;
  controller->rayCastPivote = &pivot;
  controller->difficulty = DifficultyNamed(spec.difficulty);
  bike.controller = controller;
  RiderAnimation::Attach(chassis);
  chassis.AddComponent<StuntController>();

  // What flies off in a blow-up: the frame and two loose wheels with the bike's look.
  const BikeLook look = LookOf(spec);
  // The look is captured by value because the factory outlives this call and may run long after
  // the specification is gone.
  controller->bikeBodyCopy = [look](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
    auto& wreck = s.CreateObject("instantiatedBikeBody", parent);
    wreck.layer = kBikeLayer;
    wreck.AddComponent<BikeDrawable>(look)->sortingOrder = BikeArt::kSortingOrder;
    return wreck;
  };
  // One maker serves both wheels: the flag picks the object's name and the drawing, and both
  // values are copied into the returned factory. The collider uses the specification's radius,
  // while the drawing uses the shared geometry's. No joint is added, so the wheel rolls away
  // freely.
  auto wheelCopy = [](bool front, float radius) {
    return [front, radius](engine::Scene& s, engine::Transform* parent) -> engine::GameObject& {
      auto& wheel = s.CreateObject(front ? "wheel1" : "wheel2", parent);
      wheel.layer = kBikeLayer;
      wheel.AddComponent<WheelDrawable>(BikeGeometry::kWheelRadius, front)->sortingOrder = BikeArt::kSortingOrder;
      wheel.AddComponent<engine::Rigidbody2D>();
      wheel.AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
      return wheel;
    };
  };
  controller->frontWheelCopy = wheelCopy(true, spec.wheelRadius);
  controller->backWheelCopy = wheelCopy(false, spec.wheelRadius);

  // Computer riders get neither coin pickup nor the crash watch.
  if (player) {
    // Coins are taken by whichever part of the bike touches them.
    chassis.AddComponent<DestroyPlayer>();
    bike.frontWheel->AddComponent<DestroyPlayer>();
    bike.backWheel->AddComponent<DestroyPlayer>();
    chassis.AddComponent<CrashWatch>();
  }

  // This rule applies to the layer as a whole, not to one bike. Setting it again for each bike
  // changes nothing and means that no scene has to remember it.
  engine::Physics2D::IgnoreLayerCollision(kBikeLayer, kBikeLayer, true);
  return bike;
}

}  // namespace game
