/*
 * Assembles one bike from drawables on scene objects. The fork and swing arm hang under a body
 * object, the rider and its far limbs under a second child of the chassis, and the wheel drawables
 * go straight onto the wheel objects passed in. Since the parts share one sorting order, small z
 * offsets decide which covers which. The returned struct holds plain pointers and owns nothing, so
 * it must not outlive the scene objects.
 */
#include "art/BikeArt.hpp"

#include <cmath>

#include "art/BikeDrawable.hpp"
#include "art/BikeGeometry.hpp"
#include "art/ForkDrawable.hpp"
#include "art/RiderBackDrawable.hpp"
#include "art/RiderDrawable.hpp"
#include "art/SwingArmDrawable.hpp"
#include "art/WheelDrawable.hpp"
#include "platform/engine/Scene.hpp"

namespace game {

BikeParts BikeArt::Dress(engine::GameObject& chassis, engine::GameObject& frontWheel, engine::GameObject& rearWheel,
                         const BikeLook& look, int sortingOrder) {
  BikeParts parts;
  engine::Scene& scene = chassis.scene();
  auto child = [&](const char* name, engine::Vector2 at, float z,
                   engine::GameObject* parent = nullptr) -> engine::GameObject& {
    // Without a parent argument the object hangs on the chassis; `at` and `z` are local to
    // whichever parent is used.
    engine::GameObject& o = scene.CreateObject(name, &(parent ? *parent : chassis).transform());
    o.transform().localPosition = {at.x, at.y, z};
    o.layer = chassis.layer;
    return o;
  };
  // The frame with its fork and swing arm under one object, so a blown-up bike can hide them at once.
  parts.bodyObject = &child("BikeBody", {0, 0}, 0);
  parts.body = parts.bodyObject->AddComponent<BikeDrawable>(look);
  parts.body->sortingOrder = sortingOrder;

  parts.swingArmObject = &child("BWheelRod", BikeGeometry::kSwingArmPivot, kSwingArmZ, parts.bodyObject);
  const engine::Vector2 arm = BikeGeometry::kRearAxle - BikeGeometry::kSwingArmPivot;
  // Turns the object so its +x axis runs from the pivot to the rear axle: the arm is (-0.62,
  // -0.17), which gives about -164.7 degrees.
  parts.swingArmObject->transform().localEulerAngles = {0, 0, std::atan2(arm.y, arm.x) * engine::kRad2Deg};
  parts.swingArm = parts.swingArmObject->AddComponent<SwingArmDrawable>();
  parts.swingArm->wheel = &rearWheel;
  parts.swingArm->sortingOrder = sortingOrder;

  parts.forkObject = &child("FSuspension", BikeGeometry::kFrontAxle, kForkZ, parts.bodyObject);
  parts.fork = parts.forkObject->AddComponent<ForkDrawable>(look);
  parts.fork->wheel = &frontWheel;
  parts.fork->sortingOrder = sortingOrder;

  parts.riderObject = &child("Rider", {0, 0}, kRiderZ);
  parts.rider = parts.riderObject->AddComponent<RiderDrawable>(look);
  parts.rider->sortingOrder = sortingOrder;
  // The far limbs sort by their own object's depth, behind the chassis and the wheels.
  engine::GameObject& back = scene.CreateObject("RiderBack", &parts.riderObject->transform());
  // The rider object already sits at -0.02, so 0.05 - (-0.02) = 0.07 here leaves the far limbs
  // 0.05 behind the chassis.
  back.transform().localPosition = {0, 0, kRiderBackZ - kRiderZ};
  back.layer = chassis.layer;
  parts.riderBack = back.AddComponent<RiderBackDrawable>();
  parts.riderBack->sortingOrder = sortingOrder;
  const float chassisZ = chassis.transform().position().z;
  // Wheel depth is set in world space, from the chassis's world z, because the wheels need not be
  // its children. Their x and y stay as the caller placed them.
  for (engine::GameObject* w : {&frontWheel, &rearWheel}) {
    engine::Vector3 p = w->transform().position();
    p.z = chassisZ + kWheelZ;
    w->transform().SetPosition(p);
  }
  parts.frontWheel = frontWheel.AddComponent<WheelDrawable>(BikeGeometry::kWheelRadius, true);
  parts.frontWheel->sortingOrder = sortingOrder;
  parts.rearWheel = rearWheel.AddComponent<WheelDrawable>(BikeGeometry::kWheelRadius, false);
  parts.rearWheel->sortingOrder = sortingOrder;
  return parts;
}

}  // namespace game
