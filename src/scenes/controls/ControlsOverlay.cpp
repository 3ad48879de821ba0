/*
 * Builds the riding controls as one object tree and registers that builder as a prefab. Build
 * makes the root, then a camera, then two sibling layouts under the same root: four pads made by
 * Pad, and a joystick. The pads and the stick's base are placed by OverlayAnchor from a screen
 * corner and an offset, and each anchor holds a pointer to the camera, so the camera has to be
 * created first. JoyStickTest carries the flag that tells which of the two layouts an object
 * belongs to.
 */
#include "scenes/controls/ControlsOverlay.hpp"

#include <cmath>
#include <vector>

#include "art/ui/ControlPadDrawable.hpp"
#include "art/ui/OverlayAnchor.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/audio/AudioClip.hpp"
#include "platform/engine/audio/AudioSource.hpp"
#include "platform/engine/input/OverlayHitShape.hpp"
#include "platform/engine/render/Camera.hpp"
#include "race/BikeController.hpp"
#include "race/IngameButtonEffect.hpp"
#include "race/JoyStickTest.hpp"
#include "race/bikesound.hpp"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr int kSortingOrder = 0;

// Walks the circle anticlockwise from {radius, 0}. The end point is not repeated: 24 points give
// steps of 15 degrees and stop at 345. A count of zero or less returns an empty outline.
std::vector<Vector2> Circle(float radius, int points = 24) {
  std::vector<Vector2> out;
  for (int i = 0; i < points; ++i) {
    const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(points);
    out.push_back({std::cos(a) * radius, std::sin(a) * radius});
  }
  return out;
}

struct PadSpec {
  const char* name;
  ControlGlyph glyph;
  Color accent;
  Vector2 anchor;
  Vector2 offset;
};

GameObject& Pad(engine::Scene& scene, GameObject& layout, engine::Camera& camera, const PadSpec& spec, bool joystick) {
  GameObject& pad = scene.CreateObject(spec.name, &layout.transform());
  pad.layer = ControlsOverlay::kLayer;
  pad.transform().localScale = {ControlsOverlay::kRestScale, ControlsOverlay::kRestScale, 1};
  auto* anchor = pad.AddComponent<OverlayAnchor>();
  anchor->camera = &camera;
  anchor->anchor = spec.anchor;
  anchor->offset = spec.offset;
  auto* shape = pad.AddComponent<engine::OverlayHitShape>();
  // The hit outline and the drawing share the unscaled radius of 150; the 0.8 scale belongs to the
  // pad's transform, so change the radius in both places or in neither.
  shape->points = Circle(ControlsOverlay::kPadRadius);
  shape->camera = &camera;
  auto* look = pad.AddComponent<ControlPadDrawable>(spec.glyph, ControlsOverlay::kPadRadius, spec.accent);
  look->sortingOrder = kSortingOrder;
  // The layout switch first, so the press feedback's shrink is the scale that shows.
  pad.AddComponent<JoyStickTest>()->isJouStick = joystick;
  pad.AddComponent<IngameButtonEffect>();
  return pad;
}

}  // namespace

GameObject& ControlsOverlay::Build(engine::Scene& scene, engine::Transform* parent) {
  GameObject& root = scene.CreateObject(BikeController::kControlsAsset, parent);
  root.layer = kLayer;
  root.transform().localPosition = {kPlace.x, kPlace.y, 0};

  GameObject& cameraObject = scene.CreateObject("UICamera", &root.transform());
  cameraObject.layer = kLayer;
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  camera->orthographicSize = kViewHalfHeight;
  camera->depth = kCameraDepth;
  // Clearing depth alone keeps the picture that is already there under the pads.
  camera->clearFlags = engine::CameraClearFlags::Depth;
  // The mask is 1 << 5 = 32, a single layer. An object added to the overlay needs its layer set to
  // kLayer, as every object built here does, or this camera leaves it out.
  camera->cullingMask = 1u << kLayer;

  // Works out to 48 + 150 * 0.8 + 10 = 178, which leaves 58 between a pad's shown edge and the
  // screen's.
  const float inset = kMargin + kPadRadius * kRestScale + 10;  // pad centre from the screen's edges
  // Centre to centre this is 2 * 120 + 40 = 280, so neighbouring pads stand 40 apart; the brake's
  // x offset becomes -178 - 280 = -458.
  const float spacing = 2 * kPadRadius * kRestScale + 40;
  const Color green = Color::Hex(0x5BBF3A), red = Color::Hex(0xE04848), blue = Color::Hex(0x2D9CDB);

  GameObject& buttons = scene.CreateObject("ButtonLayout", &root.transform());
  buttons.layer = kLayer;
  GameObject& throttle =
      Pad(scene, buttons, *camera,
          {BikeController::kForwardInput, ControlGlyph::Throttle, green, {1, 0}, {-inset, inset}}, false);
  Pad(scene, buttons, *camera,
      {BikeController::kBackwardInput, ControlGlyph::Brake, red, {1, 0}, {-inset - spacing, inset}}, false);
  Pad(scene, buttons, *camera, {BikeController::kLeftLean, ControlGlyph::LeanBack, blue, {0, 0}, {inset, inset}},
      false);
  Pad(scene, buttons, *camera,
      {BikeController::kRightLean, ControlGlyph::LeanForward, blue, {0, 0}, {inset + spacing, inset}}, false);

  // The throttle's own sound: the engine note while it is held (the idle loop plays otherwise).
  auto* sound = throttle.AddComponent<engine::AudioSource>();
  sound->clip = engine::AudioClip::Load("engine_throttle");
  sound->loop = true;
  sound->volume = 0.55f;
  throttle.AddComponent<bikesound>()->tutAcc = true;

  // The joystick layout: a stick on the left for leaning, throttle and brake as before. Hidden while the
  // buttons are in use (always, in this game).
  GameObject& stick = scene.CreateObject("JoystickLayout", &root.transform());
  stick.layer = kLayer;
  stick.AddComponent<JoyStickTest>()->isJouStick = true;
  GameObject& base = scene.CreateObject("JoystickBase", &stick.transform());
  base.layer = kLayer;
  auto* baseAnchor = base.AddComponent<OverlayAnchor>();
  baseAnchor->camera = camera;
  baseAnchor->anchor = {0, 0};
  // Halfway between the two lean pads: 178 + 140 = 318, where the pads stand at 178 and 458.
  baseAnchor->offset = {inset + spacing * 0.5f, inset};
  base.AddComponent<ControlPadDrawable>(ControlGlyph::StickBase, kPadRadius * 1.2f, blue)->sortingOrder = kSortingOrder;
  GameObject& knob = scene.CreateObject("JoystickKnob", &base.transform());
  knob.layer = kLayer;
  knob.transform().localPosition.z = -1;
  // Sorting order 1 against the base's 0 keeps the knob drawn on top.
  knob.AddComponent<ControlPadDrawable>(ControlGlyph::StickKnob, kPadRadius * 0.45f, blue)->sortingOrder =
      kSortingOrder + 1;
  knob.AddComponent<JoyStickTest>()->isJouStick = true;
  return root;
}

void ControlsOverlay::Register() { engine::Resources::RegisterPrefab(BikeController::kControlsAsset, Build); }

}  // namespace game
