// The render context's kept pictures: static content drawn once into a picture the backend keeps and copied
// after, and content changing size on screen copied shrunk from pictures at steps of a coarse ladder.
#include <algorithm>
#include <cmath>

#include "platform/engine/render/LookHash.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/RenderMath.hpp"

namespace engine {

RenderContext::PictureSpot RenderContext::SpotFor(std::uint64_t key, Rect area) const {
  const Affine2 m = transform();
  PictureSpot spot;
  if (!backend_.AcceptsPictures() || opacity_.back() < 1.0f || !std::isfinite(m.tx) || !std::isfinite(m.ty))
    return spot;
  spot.usable = true;
  // Whole-pixel translation: pictures then depend on scale and rotation alone and tile without seams.
  Affine2 snapped = m;
  snapped.tx = std::round(m.tx);
  snapped.ty = std::round(m.ty);
  spot.box = BoxAround(snapped, area);
  const Rect linear = BoxAround(Affine2{m.a, m.b, m.c, m.d, 0, 0}, area);
  spot.lx = std::floor(linear.x);
  spot.ly = std::floor(linear.y);
  spot.w = static_cast<int>(std::ceil(linear.x + linear.width - spot.lx)) + 1;
  spot.h = static_cast<int>(std::ceil(linear.y + linear.height - spot.ly)) + 1;
  spot.x = static_cast<int>(spot.lx + snapped.tx);
  spot.y = static_cast<int>(spot.ly + snapped.ty);
  spot.key = LookHash(key).Float(m.a).Float(m.b).Float(m.c).Float(m.d).value();
  return spot;
}

bool RenderContext::MakePicture(const PictureSpot& spot, const std::function<void()>& draw, bool lasting) {
  if (spot.w <= 0 || spot.h <= 0 || !backend_.BeginPicture(spot.key, spot.w, spot.h, lasting)) return false;
  const Affine2 m = transform();
  // The picture is the target meanwhile: its own pixels are what can be seen.
  const auto state = SaveState();
  const bool hadViewport = hasViewport_;
  const PixelRect oldViewport = viewport_;
  const Affine2 oldRoot = root_;
  std::vector<PixelRect> oldClips;
  oldClips.swap(clips_);
  hasViewport_ = true;
  viewport_ = {0, 0, spot.w, spot.h};
  root_ = Affine2{1, 0, 0, 1, -(m.tx + spot.lx), -(m.ty + spot.ly)} * root_;
  transforms_.push_back(Affine2{1, 0, 0, 1, -spot.lx, -spot.ly} * Affine2{m.a, m.b, m.c, m.d, 0, 0});
  recording_ = true;
  draw();
  Flush();
  recording_ = false;
  RestoreState(state);
  clips_.swap(oldClips);
  hasViewport_ = hadViewport;
  viewport_ = oldViewport;
  root_ = oldRoot;
  backend_.EndPicture();
  return true;
}

void RenderContext::DrawThroughPicture(std::uint64_t key, Rect area, const std::function<void()>& draw, bool lasting) {
  const PictureSpot spot = SpotFor(key, area);
  if (!spot.usable) {
    draw();
    return;
  }
  if (OutOfSight(spot.box)) return;
  Flush();
  if (!backend_.HasPicture(spot.key) && !MakePicture(spot, draw, lasting)) {
    // Rasterised as the picture will be, so nothing moves or opens up when it takes over.
    recording_ = true;
    draw();
    Flush();
    recording_ = false;
    return;
  }
  backend_.DrawPicture(spot.key, spot.x, spot.y);
  ++stats_.rects;
}

void RenderContext::DrawThroughLadderPicture(std::uint64_t key, Rect area, const std::function<void()>& draw) {
  const Affine2 m = transform();
  const float s = std::fabs(m.a);
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && s > 1e-4f &&
                       std::fabs(std::fabs(m.d) - s) <= 1e-4f * s && std::isfinite(m.tx) && std::isfinite(m.ty);
  if (!upright || !backend_.AcceptsPictures() || opacity_.back() < 1.0f) {
    draw();
    return;
  }
  const float ladder = LadderStepUp(s, 8);
  const float shrink = s / ladder;
  // Made under the ladder's scale exactly, so every frame at this step finds the same picture.
  transforms_.push_back(Affine2{std::copysign(ladder, m.a), 0, 0, std::copysign(ladder, m.d), m.tx, m.ty});
  const PictureSpot spot = SpotFor(key, area);
  const PixelRect dest{static_cast<int>(std::lround(m.tx + spot.lx * shrink)),
                       static_cast<int>(std::lround(m.ty + spot.ly * shrink)),
                       static_cast<int>(std::lround(static_cast<float>(spot.w) * shrink)),
                       static_cast<int>(std::lround(static_cast<float>(spot.h) * shrink))};
  if (OutOfSight({static_cast<float>(dest.x), static_cast<float>(dest.y), static_cast<float>(dest.w),
                  static_cast<float>(dest.h)})) {
    transforms_.pop_back();
    return;
  }
  Flush();
  const bool kept = backend_.HasPicture(spot.key) || MakePicture(spot, draw, false);
  transforms_.pop_back();
  if (!kept) {
    draw();
    return;
  }
  backend_.DrawPictureScaled(spot.key, dest);
  ++stats_.rects;
}

bool RenderContext::PreparePicture(std::uint64_t key, Rect area, const std::function<void()>& draw) {
  const PictureSpot spot = SpotFor(key, area);
  if (!spot.usable || backend_.HasPicture(spot.key)) return false;
  Flush();
  return MakePicture(spot, draw, true);
}

}  // namespace engine
