#include "scenes/BikeBuilder.hpp"

#include "platform/engine/physics/BoxCollider2D.hpp"
#include "platform/engine/physics/CircleCollider2D.hpp"
#include "platform/engine/physics/Physics2D.hpp"
#include "platform/engine/physics/Rigidbody2D.hpp"
#include "platform/engine/physics/WheelJoint2D.hpp"
#include "platform/engine/render/ParticleSystem.hpp"
#include "race/BikeController.hpp"
#include "scenes/art/BikeArt.hpp"
#include "scenes/art/BikeGeometry.hpp"
#include "scenes/art/RaceEffects.hpp"

namespace game {

BikeLook BikeBuilder::LookOf(const BikeSpec& spec) {
  BikeLook look;
  look.body = spec.look.body;
  look.accent = spec.look.accent;
  look.number = spec.look.number;
  look.jersey = spec.look.jersey;
  look.helmet = spec.look.helmet;
  return look;
}

float BikeBuilder::RestHeight() { return -BikeGeometry::kGroundY + 0.02f; }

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
  body->SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
  auto* frame = chassis.AddComponent<engine::BoxCollider2D>();
  // A slim frame high between the wheels, so a crest passes under the bike instead of catching its belly,
  // and slippery where it does touch.
  frame->SetSize({1.15f, 0.2f});
  frame->SetOffset({0.0f, 0.15f});
  frame->SetFriction(0.1f);

  auto& com = scene.CreateObject("COM", &chassis.transform());
  com.transform().localPosition = {spec.centerOfMass.x, spec.centerOfMass.y, 0};
  body->SetCenterOfMass(spec.centerOfMass);
  bike.com = &com;

  auto& pivot = scene.CreateObject("rayCastPivote", &chassis.transform());
  pivot.transform().localPosition = {0.6f, 0.0f, 0};
  bike.rayCastPivote = &pivot;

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
    suspension.angle = 90;
    joint->SetSuspension(suspension);
    return wheel;
  };
  bike.frontWheel = &makeWheel("FrontWheel", BikeGeometry::kFrontAxle);
  bike.backWheel = &makeWheel("BackWheel", BikeGeometry::kRearAxle);

  BikeParts parts = BikeArt::Dress(chassis, *bike.frontWheel, *bike.backWheel, LookOf(spec));
  bike.fork = parts.forkObject;
  bike.swingArm = parts.swingArmObject;
  bike.rider = parts.riderObject;

  auto& dirt = scene.CreateObject("dirtParticleEffect", &chassis.transform(), false);
  dirt.transform().localPosition = {BikeGeometry::kRearAxle.x - 0.1f, BikeGeometry::kGroundY + 0.05f, -0.1f};
  RaceEffects::ConfigureDirtSpray(*dirt.AddComponent<engine::ParticleSystem>(), theme);
  bike.dirt = &dirt;

  auto* controller = chassis.AddComponent<BikeController>();
  controller->controltype = rider;
  controller->speed = spec.speed;
  controller->BoostSpeed = spec.BoostSpeed;
  controller->frontwheel = bike.frontWheel->GetComponent<engine::Rigidbody2D>();
  controller->backwheel = bike.backWheel->GetComponent<engine::Rigidbody2D>();
  controller->FSuspension = bike.fork;
  controller->BWheelRod = bike.swingArm;
  controller->COM = &com;
  controller->dirtParticleEffect = &dirt;
  controller->bikeBody = &chassis;
  bike.controller = controller;

  engine::Physics2D::IgnoreLayerCollision(kBikeLayer, kBikeLayer, true);
  return bike;
}

}  // namespace game
