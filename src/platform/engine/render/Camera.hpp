#pragma once
// An orthographic 2D camera looking down -z at the x/y plane. It sees orthographicSize world units above and
// below its position (rotated with its z rotation) over the part `rect` of the screen (normalised, origin
// bottom-left). Cameras draw in ascending depth; an overlay camera clears nothing and draws over the ones
// before. Screen points are pixels from the bottom-left corner of the screen, y up; their z is the distance
// in front of the camera.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };  // Depth and Nothing both keep what is drawn

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5.0f;
  // Scene data may ask for a perspective view; this engine draws every camera flat all the same, but tools
  // that measure the view in world units (screen correction) refuse a camera marked false.
  bool orthographic = true;
  Color backgroundColor = Color::Hex(0x5EB6F0);
  float depth = 0.0f;
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n
  Rect rect{0, 0, 1, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;

  // Viewport in screen pixels (origin bottom-left).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // The world box the camera sees (the box around it when rotated).
  Rect WorldViewBounds() const;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  std::uint64_t creationIndex() const { return creation_; }
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  // World to target pixels (origin top-left, y down) for a screen of the given size.
  Affine2 WorldToPixelMatrix(float screenWidth, float screenHeight) const;

  // The first enabled camera whose object is tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order (depth, then creation).
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();
  // Every live camera (enabled or not), in no particular order. Engine-internal.
  static const std::vector<Camera*>& Registry();

 private:
  Rect PixelRectFor(float screenWidth, float screenHeight) const;
  Vector2 ViewCentre() const;
  float ViewAngle() const;  // radians
  std::uint64_t creation_;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
