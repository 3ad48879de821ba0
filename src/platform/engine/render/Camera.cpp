/*
 * Keeps a process-wide list of live cameras and converts points between screen, viewport and world
 * space. Viewport space, 0 to 1 across the camera's part of the screen, is the hub: screen and
 * world conversions are chained through it. Screen size, transform and rect are read afresh on
 * each call, so nothing has to be refreshed after a move or a resize. Constructor and destructor
 * maintain the list, and the static lookups filter it for enabled cameras.
 */
#include "platform/engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {
namespace {

// A function-local static is built on first use, so a camera constructed during static
// initialisation already finds the list.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
std::uint64_t nextCamera = 1;

// At least one pixel, so a window of size zero does not lead to an empty screen in the
// calculations below.
float ScreenW() { return static_cast<float>(std::max(1, Application::ScreenWidth())); }
float ScreenH() { return static_cast<float>(std::max(1, Application::ScreenHeight())); }

}  // namespace

Camera::Camera() : creation_(nextCamera++) {
  registryIndex_ = Cameras().size();
  Cameras().push_back(this);
}

Camera::~Camera() {
  auto& r = Cameras();
  if (registryIndex_ < r.size() && r[registryIndex_] == this) {
    // The last camera takes the freed slot and learns its new index, which makes removal constant
    // time but scrambles the list. Anything that needs an order must therefore compare creation_.
    r[registryIndex_] = r.back();
    r[registryIndex_]->registryIndex_ = registryIndex_;
    r.pop_back();
  }
}

const std::vector<Camera*>& Camera::Registry() { return Cameras(); }

Rect Camera::PixelRectFor(float w, float h) const {
  // The edges are clamped, not the size, so a rect reaching off the screen is cut: x -0.5 with
  // width 1 covers 0 to 0.5, or 400 pixels of 800.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

Rect Camera::pixelRect() const { return PixelRectFor(ScreenW(), ScreenH()); }
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // An empty viewport counts as square, which avoids a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::ViewCentre() const {
  Vector3 p = gameObject()->transform().position();
  return {p.x, p.y};
}

float Camera::ViewAngle() const { return gameObject()->transform().eulerAngles().z * kDeg2Rad; }

Rect Camera::WorldViewBounds() const {
  const float hh = orthographicSize, hw = orthographicSize * aspect();
  const float a = ViewAngle(), cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
  // Half extents of the upright box around the turned view. With half width 10 and half height 5,
  // a quarter turn gives ex 5 and ey 10.
  const float ex = hw * cs + hh * sn, ey = hw * sn + hh * cs;
  Vector2 c = ViewCentre();
  return {c.x - ex, c.y - ey, 2 * ex, 2 * ey};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector2 c = ViewCentre();
  const float a = ViewAngle(), cs = std::cos(a), sn = std::sin(a);
  const float dx = world.x - c.x, dy = world.y - c.y;
  // Turns the offset by minus the camera's angle, into the camera's own axes.
  const float lx = cs * dx + sn * dy, ly = -sn * dx + cs * dy;
  // The lower limit keeps the divisions below finite when orthographicSize is 0 or negative.
  const float hh = std::max(1e-6f, orthographicSize), hw = hh * aspect();
  return {0.5f + lx / (2 * hw), 0.5f + ly / (2 * hh), world.z - gameObject()->transform().position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Vector2 c = ViewCentre();
  const float a = ViewAngle(), cs = std::cos(a), sn = std::sin(a);
  const float hh = orthographicSize, hw = hh * aspect();
  // Undoes WorldToViewportPoint: the offset from the centre is scaled to world units, then turned
  // by plus the angle. For size 5 and aspect 2, viewport (1, 1) lies 10 right and 5 up.
  const float lx = (v.x - 0.5f) * 2 * hw, ly = (v.y - 0.5f) * 2 * hh;
  return {c.x + cs * lx - sn * ly, c.y + sn * lx + cs * ly, gameObject()->transform().position().z + v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  // An empty viewport yields 0 for that axis instead of dividing by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Affine2 Camera::WorldToPixelMatrix(float screenWidth, float screenHeight) const {
  const Rect pr = PixelRectFor(screenWidth, screenHeight);
  const float hh = std::max(1e-6f, orthographicSize);
  // The aspect comes from the size passed in, not from aspect(), since the target may differ from
  // the current screen.
  const float hw = hh * (pr.height > 0 ? pr.width / pr.height : 1.0f);
  const float sx = pr.width / (2 * hw), sy = pr.height / (2 * hh);
  const Vector2 c = ViewCentre();
  const float a = ViewAngle(), cs = std::cos(a), sn = std::sin(a);
  // pixel = T(viewport centre, y down) * S(sx, -sy) * R(-a) * T(-c)
  Affine2 rot{cs, -sn, sn, cs, 0, 0};
  Affine2 toLocal = rot * Affine2{1, 0, 0, 1, -c.x, -c.y};
  // The minus on sy and the subtraction from screenHeight turn y up into y down. On a full 800 by
  // 600 target with size 5, sy is 60, so a point 5 units above the centre lands at 300 - 300 = 0,
  // the top row.
  Affine2 scale{sx, 0, 0, -sy, pr.x + pr.width * 0.5f, screenHeight - (pr.y + pr.height * 0.5f)};
  return scale * toLocal;
}

Camera* Camera::main() {
  Camera* best = nullptr;
  // The list is unordered, so the lowest creation number decides between several tagged cameras.
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera") && (!best || c->creation_ < best->creation_))
      best = c;
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // std::sort may reorder equal elements, so creation_ settles equal depths and keeps the drawing
  // order the same from call to call.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->creation_ < b->creation_;
  });
  return out;
}

int Camera::allCamerasCount() {
  int n = 0;
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled()) ++n;
  return n;
}

}  // namespace engine
