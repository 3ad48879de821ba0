// The render context's kept pictures: static content drawn once into a picture the backend keeps and copied
// after, content changing size on screen copied shrunk from pictures at steps of a coarse ladder, and
// content turning as a whole resampled from one upright picture.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/render/LookHash.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/RenderMath.hpp"

namespace engine {
namespace {

// Takes what a drawing pass would send and keeps only a hash of it: the look of content, read without
// rasterising anything.
class LookReader final : public RenderBackend {
 public:
  void Submit(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices) override {
    hash_.Wide(texture ? texture->id() : 0).Wide(texture ? texture->version() : 0);
    for (int i : indices) {
      const RenderVertex& v = vertices[static_cast<std::size_t>(i)];
      std::uint32_t rgba;
      std::memcpy(&rgba, &v.r, sizeof rgba);
      hash_.Float(v.x).Float(v.y).Word(rgba).Float(v.u).Float(v.v);
    }
  }
  void SetClip(const PixelRect* clip) override {
    hash_.Word(clip ? 1u : 0u);
    if (clip)
      for (int k : {clip->x, clip->y, clip->w, clip->h}) hash_.Word(static_cast<std::uint32_t>(k));
  }
  std::uint64_t value() const { return hash_.value(); }

 private:
  LookHash hash_{0x7A11E5D0C0FFEE17ull};
};

}  // namespace

RenderContext::PictureSpot RenderContext::SpotFor(std::uint64_t key, Rect area) const {
  const Affine2 m = transform();
  PictureSpot spot;
  if (!backend_->AcceptsPictures() || opacity_.back() < 1.0f || !std::isfinite(m.tx) || !std::isfinite(m.ty))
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
  if (spot.w <= 0 || spot.h <= 0 || !backend_->BeginPicture(spot.key, spot.w, spot.h, lasting)) return false;
  DrawIntoSpot(spot, draw);
  backend_->EndPicture();
  ++stats_.picturesMade;
  return true;
}

void RenderContext::DrawIntoSpot(const PictureSpot& spot, const std::function<void()>& draw) {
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
  const bool wasRecording = recording_;
  recording_ = true;
  draw();
  Flush();
  recording_ = wasRecording;
  RestoreState(state);
  clips_.swap(oldClips);
  hasViewport_ = hadViewport;
  viewport_ = oldViewport;
  root_ = oldRoot;
}

void RenderContext::DrawThroughPicture(std::uint64_t key, Rect area, const std::function<void()>& draw, bool lasting) {
  const PictureSpot spot = SpotFor(key, area);
  if (!spot.usable) {
    draw();
    return;
  }
  if (OutOfSight(spot.box)) return;
  Flush();
  if (!backend_->HasPicture(spot.key) && !MakePicture(spot, draw, lasting)) {
    // Rasterised as the picture will be, so nothing moves or opens up when it takes over.
    recording_ = true;
    draw();
    Flush();
    recording_ = false;
    return;
  }
  backend_->DrawPicture(spot.key, spot.x, spot.y);
  ++stats_.rects;
}

void RenderContext::DrawThroughLadderPicture(std::uint64_t key, Rect area, const std::function<void()>& draw) {
  const Affine2 m = transform();
  const float s = std::fabs(m.a);
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && s > 1e-4f &&
                       std::fabs(std::fabs(m.d) - s) <= 1e-4f * s && std::isfinite(m.tx) && std::isfinite(m.ty);
  if (!upright || !backend_->AcceptsPictures() || opacity_.back() < 1.0f) {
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
  const bool kept = backend_->HasPicture(spot.key) || MakePicture(spot, draw, false);
  transforms_.pop_back();
  if (!kept) {
    draw();
    return;
  }
  backend_->DrawPictureScaled(spot.key, dest);
  ++stats_.rects;
}

bool RenderContext::PreparePicture(std::uint64_t key, Rect area, const std::function<void()>& draw) {
  const PictureSpot spot = SpotFor(key, area);
  if (!spot.usable || backend_->HasPicture(spot.key)) return false;
  Flush();
  return MakePicture(spot, draw, true);
}

void RenderContext::DrawTurned(Rect area, float degrees, const std::function<void()>& draw) {
  const float turn = degrees * kDeg2Rad;
  const float cs = std::cos(turn), sn = std::sin(turn);
  const Affine2 upright = transform();
  const Affine2 shown = upright * Affine2{cs, sn, -sn, cs, 0, 0};
  auto direct = [&] {
    transforms_.push_back(shown);
    draw();
    transforms_.pop_back();
  };
  PictureSpot spot = SpotFor(0, area);
  const float det = upright.a * upright.d - upright.b * upright.c;
  if (!spot.usable || std::fabs(det) < 1e-10f || area.width <= 0 || area.height <= 0) {
    direct();
    return;
  }
  const Rect box = BoxAround(shown, area);
  if (OutOfSight(box)) return;
  Flush();
  // The look: everything the content would send into its picture, hashed. Positions are the picture's own,
  // so neither where it stands nor how it is turned makes another one.
  LookReader reader;
  RenderBackend* const real = backend_;
  backend_ = &reader;
  DrawIntoSpot(spot, draw);
  backend_ = real;
  spot.key = LookHash(reader.value())
                 .Word(static_cast<std::uint32_t>(spot.w))
                 .Word(static_cast<std::uint32_t>(spot.h))
                 .value();
  if (!backend_->HasPicture(spot.key)) {
    if (!backend_->BeginTurnedPicture(spot.key, spot.w, spot.h)) {
      direct();
      return;
    }
    DrawIntoSpot(spot, draw);
    backend_->EndPicture();
    ++stats_.picturesMade;
  }
  const PixelRect seen = VisiblePixels();
  const int x0 = std::max(seen.x, static_cast<int>(std::floor(box.x)));
  const int y0 = std::max(seen.y, static_cast<int>(std::floor(box.y)));
  const int x1 = std::min(seen.x + seen.w, static_cast<int>(std::ceil(box.x + box.width)));
  const int y1 = std::min(seen.y + seen.h, static_cast<int>(std::ceil(box.y + box.height)));
  if (x1 <= x0 || y1 <= y0) return;
  // Target pixel -> local point (undoing the turn) -> the picture's pixel, as DrawIntoSpot places it.
  const Affine2 toPicture = Affine2{1, 0, 0, 1, -spot.lx, -spot.ly} *
                            Affine2{upright.a, upright.b, upright.c, upright.d, 0, 0} * shown.Inverse();
  if (!backend_->DrawTurnedPicture(spot.key, toPicture, {x0, y0, x1 - x0, y1 - y0})) {
    direct();
    return;
  }
  ++stats_.rects;
}

}  // namespace engine
