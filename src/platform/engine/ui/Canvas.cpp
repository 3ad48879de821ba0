#include "platform/engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Application.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/Graphic.hpp"
#include "platform/engine/ui/RectMask2D.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/TurnAsPicture.hpp"

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

Vector2 ScreenSize() {
  return {static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight())};
}

// An object's local matrix and box for the box of its parent, as the walks down the tree hand it over.
Affine2 LocalOf(const GameObject& object, const RectTransform* rt, Rect parentRect) {
  return rt ? rt->LayoutLocalMatrixWithin(parentRect) : object.transform().LocalMatrix();
}

Rect RectOf(const RectTransform* rt, Rect parentRect) { return rt ? rt->RectWithin(parentRect) : Rect{}; }

bool Invertible(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-10f; }

// Each box is worked out once, from its parent's, on the way down. Hidden branches are laid out too: a
// widget waiting to show sits where the layout puts it, and tweens that bring it in start from there.
// Everything it reaches is below a canvas, so never a root canvas itself; an object without a box hands
// its children an empty one.
void LayoutTree(GameObject& object, Rect parentRect) {
  Rect own{};
  if (auto* rt = object.GetComponent<RectTransform>()) own = rt->ApplyLayoutBelowCanvas(parentRect);
  for (auto& child : object.children())
    if (!child->destroyed) LayoutTree(*child, own);
}

// The object to turn as one picture, or null: one with a TurnAsPicture turned about z alone.
const TurnAsPicture* TurnedAsPicture(const GameObject& object) {
  if (!TurnAsPicture::AnyAlive()) return nullptr;
  auto* turn = object.GetComponent<TurnAsPicture>();
  if (!turn || !turn->enabled()) return nullptr;
  const Vector3& angles = object.transform().localEulerAngles;
  return angles.x == 0 && angles.y == 0 ? turn : nullptr;
}

void DrawTree(RenderContext& ctx, GameObject& object, bool isRoot, Rect parentRect) {
  if (!object.activeInHierarchy() || object.destroyed) return;
  float groupAlpha = 1.0f;
  if (auto* group = CanvasGroup::AnyAlive() ? object.GetComponent<CanvasGroup>() : nullptr; group && group->enabled())
    groupAlpha = group->alpha;
  if (groupAlpha <= 0.0f) return;
  if (groupAlpha < 1.0f) ctx.PushOpacity(groupAlpha);
  const RectTransform* rt = isRoot ? nullptr : object.GetComponent<RectTransform>();
  const TurnAsPicture* turn = isRoot ? nullptr : TurnedAsPicture(object);
  if (!isRoot) {
    Affine2 m = LocalOf(object, rt, parentRect);
    if (turn) {
      // Upright: the turn is the picture's to apply. Made from the scale itself, so the picture's look does
      // not wobble by a rounding error with the angle.
      const Vector3& scale = object.transform().localScale;
      m = Affine2{scale.x, 0, 0, scale.y, m.tx, m.ty};
    }
    if (auto* sel = object.GetComponent<Selectable>(); sel && sel->visualScale() != 1.0f) {
      float s = sel->visualScale();
      m = m * Affine2{s, 0, 0, s, 0, 0};
    }
    ctx.PushTransform(m);
  }
  Rect rect = isRoot ? object.GetComponent<Canvas>()->localRect() : RectOf(rt, parentRect);
  auto content = [&] {
    for (auto& c : object.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->enabled() || g->life().destroyed) continue;
      auto state = ctx.SaveState();
      Engine::Guard(g, "DrawGraphic", [&] { g->DrawGraphic(ctx, rect); });
      ctx.RestoreState(state);  // a draw that threw halfway may have left pushes behind
    }
    bool masked = false;
    if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      float p = mask->padding;
      ctx.PushClipRect(
          {rect.x + p, rect.y + p, std::max(0.0f, rect.width - 2 * p), std::max(0.0f, rect.height - 2 * p)});
      masked = true;
    }
    // Children may be added or removed by a draw; walk a snapshot.
    std::vector<GameObject*> children;
    children.reserve(object.children().size());
    for (auto& child : object.children()) children.push_back(child.get());
    for (GameObject* child : children) DrawTree(ctx, *child, false, rect);
    if (masked) ctx.PopClipRect();
  };
  if (turn) {
    const float g = turn->margin;
    ctx.DrawTurned({rect.x - g, rect.y - g, rect.width + 2 * g, rect.height + 2 * g},
                   object.transform().localEulerAngles.z, content);
  } else
    content();
  if (!isRoot) ctx.PopTransform();
  if (groupAlpha < 1.0f) ctx.PopOpacity();
}

void RaycastTree(const GameObject& object, const Affine2& parentToScreen, Rect parentRect, Vector2 screen, bool blocks,
                 bool isRoot, const Affine2& rootMatrix, std::vector<GameObject*>& hits) {
  if (!object.activeInHierarchy() || object.destroyed) return;
  if (auto* group = CanvasGroup::AnyAlive() ? object.GetComponent<CanvasGroup>() : nullptr; group && group->enabled()) {
    if (group->ignoreParentGroups) blocks = true;
    blocks = blocks && group->blocksRaycasts;
  }
  const RectTransform* rt = isRoot ? nullptr : object.GetComponent<RectTransform>();
  Affine2 m = isRoot ? rootMatrix : parentToScreen * LocalOf(object, rt, parentRect);
  if (!Invertible(m)) return;  // scaled to nothing: neither it nor its children can be hit
  Vector2 local = m.Inverse().Apply(screen);
  Rect rect = isRoot ? object.GetComponent<Canvas>()->localRect() : RectOf(rt, parentRect);
  if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    float p = mask->padding;
    Rect inner{rect.x + p, rect.y + p, rect.width - 2 * p, rect.height - 2 * p};
    if (!inner.Contains(local)) return;
  }
  if (blocks) {
    for (auto& c : object.components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->raycastTarget || !g->enabled() || g->life().destroyed) continue;
      if (g->HitTest(local, rect)) {
        hits.push_back(const_cast<GameObject*>(&object));
        break;
      }
    }
  }
  for (auto& child : object.children()) RaycastTree(*child, m, rect, screen, blocks, false, rootMatrix, hits);
}

}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFactorFor(Vector2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(1e-4f, constantScaleFactor);
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  if (screenMatchMode == CanvasScreenMatchMode::Expand)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  // Blending the logarithms keeps e.g. a screen twice as wide and half as tall at scale 1 for match 0.5.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float logScale = Mathf::Lerp(logW, logH, Mathf::Clamp01(matchWidthOrHeight));
  return std::exp2(logScale);
}

Canvas::ScaleInputs Canvas::CurrentScaleInputs() const {
  return {ScreenSize(), referenceResolution, matchWidthOrHeight, constantScaleFactor, scaleMode, screenMatchMode};
}

float Canvas::scaleFactor() const {
  const ScaleInputs now = CurrentScaleInputs();
  if (scale_ <= 0 || !(now == scaleInputs_)) {
    scaleInputs_ = now;
    scale_ = ScaleFactorFor(now.screen);
  }
  return scale_;
}

bool Canvas::ScaleChangedSinceLayout() const { return !laidOut_ || !(CurrentScaleInputs() == laidScale_); }

Vector2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

Rect Canvas::localRect() const {
  Vector2 s = size();
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Affine2 Canvas::LocalToScreenMatrix() const {
  Vector2 screen = ScreenSize();
  float s = scaleFactor();
  return {s, 0, 0, s, screen.x * 0.5f, screen.y * 0.5f};
}

Vector2 Canvas::ScreenToLocal(Vector2 screen) const { return LocalToScreenMatrix().Inverse().Apply(screen); }

Vector2 Canvas::LocalToScreen(Vector2 local) const { return LocalToScreenMatrix().Apply(local); }

bool Canvas::isRootCanvas() const {
  if (!gameObject()) return false;
  for (const GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const GameObject* g = &object; g; g = g->parentObject())
    if (Canvas* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

Affine2 Canvas::ToCanvasLocal(const GameObject& object, const Canvas& canvas) {
  // Up to the canvas once, then down again handing each box to its children.
  std::vector<const GameObject*> path;
  const GameObject* g = &object;
  for (; g && g != canvas.gameObject(); g = g->parentObject()) path.push_back(g);
  if (!g) return {};  // not under this canvas
  Affine2 m;
  if (path.empty()) return m;
  // Only boxes matter to children, so an object without one hands down an empty box, as the layout does.
  const RectTransform* top = path.back()->GetComponent<RectTransform>();
  Rect box = top ? top->parentRect() : Rect{};
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const RectTransform* rt = it == path.rbegin() ? top : (*it)->GetComponent<RectTransform>();
    m = m * LocalOf(**it, rt, box);
    box = RectOf(rt, box);
  }
  return m;
}

void Canvas::UpdateLayout() {
  if (!gameObject()) return;
  laidScale_ = CurrentScaleInputs();
  laidOut_ = true;
  if (isRootCanvas()) {
    Vector2 screen = ScreenSize();
    float s = scaleFactor();
    Transform& t = transform();
    t.localPosition = {screen.x * 0.5f, screen.y * 0.5f, t.localPosition.z};
    t.localScale = {s, s, 1};
    t.localEulerAngles = {};
  }
  const Rect own = localRect();
  for (auto& child : gameObject()->children())
    if (!child->destroyed) LayoutTree(*child, own);
}

std::vector<Canvas*> Canvas::RootCanvasesFrontToBack() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry())
    if (c->ScreenLayerVisible()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->ScreenLayerBand() != b->ScreenLayerBand()) return a->ScreenLayerBand() > b->ScreenLayerBand();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->screenLayerCreation() > b->screenLayerCreation();
  });
  return out;
}

bool Canvas::ScreenLayerVisible() const {
  if (!isActiveAndEnabled() || !isRootCanvas()) return false;
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera) return worldCamera->isActiveAndEnabled();
  return true;
}

int Canvas::ScreenLayerBand() const { return renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera ? 0 : 1; }

void Canvas::DrawScreen(RenderContext& context) {
  Vector2 target = context.targetSize();
  float s = ScaleFactorFor(target);
  context.PushTransform(Affine2{s, 0, 0, s, target.x * 0.5f, target.y * 0.5f});
  DrawTree(context, *gameObject(), true, {});
  context.PopTransform();
}

void Canvas::Raycast(Vector2 screenPoint, std::vector<GameObject*>& hits) const {
  if (!gameObject() || !isActiveAndEnabled()) return;
  std::vector<GameObject*> ordered;
  RaycastTree(*gameObject(), {}, {}, screenPoint, true, true, LocalToScreenMatrix(), ordered);
  hits.insert(hits.end(), ordered.rbegin(), ordered.rend());
}

}  // namespace engine
