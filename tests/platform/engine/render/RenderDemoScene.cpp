/*
 * Builds a complete picture for exercising the renderer: sky, dunes, a sandy track, a bike with
 * dirt spray, coins and a screen interface. BuildRenderDemoScene places the world objects at
 * chosen depths and returns the interface layer separately, owned by the caller. Ground is the
 * shared height function: the track is built from it and the objects on the track are positioned
 * by it, so a change there moves them together. The drawables paint from back to front, with later
 * calls covering earlier ones, and balance each pushed transform or clip with a pop.
 */
#include "platform/engine/render/RenderDemoScene.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/render/Camera.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/ParticleSystem.hpp"
#include "platform/engine/render/Pixmap.hpp"
#include "platform/engine/render/RenderContext.hpp"
#include "platform/engine/render/Triangulator.hpp"

using namespace engine;

namespace rendertest {
namespace {

// Two sine waves of different length make the hills look irregular. Heights stay within 1.05 of
// zero, the sum of the two amplitudes.
float Ground(float x) { return 0.7f * std::sin(0.35f * x) + 0.35f * std::sin(0.9f * x + 1.0f); }

class Sky final : public Drawable {
 public:
  void Draw(RenderContext& c) override {
    c.PushSpaceRoot();
    // The bounds are read after the space root is pushed, so the gradient fills the view in the
    // same space it is drawn in.
    c.FillGradientRect(c.visibleBounds(), Color::Hex(0x5EB6F0), Color::Hex(0xFBE3B0));
    c.PopTransform();
  }
};

// A band of dunes along the bottom of the view, drawn relative to the camera for a cheap parallax.
class Dunes final : public Drawable {
 public:
  Dunes(Color colour, float height, float wavelength, float base) : colour_(colour), height_(height), wave_(wavelength), base_(base) {}
  void Draw(RenderContext& c) override {
    c.PushSpaceRoot();
    Rect v = c.visibleBounds();
    // The points live in a member so that a later draw can reuse the vector's storage.
    pts_.clear();
    // Runs one unit past both sides of the view to keep the ends of the band out of sight. The
    // wave factor stays between 0.2 and 1, so the far dunes, with height 2.2 and base 0.6, range
    // from 1.04 to 2.8.
    for (float x = v.x - 1; x <= v.x + v.width + 1; x += 0.25f)
      pts_.push_back({x, base_ + height_ * (0.6f + 0.4f * std::sin(x / wave_) * std::cos(x / (wave_ * 2.3f)))});
    // Two corners below the view turn the crest line into a closed shape.
    pts_.push_back({v.x + v.width + 1, v.y - 1});
    pts_.push_back({v.x - 1, v.y - 1});
    c.FillPolygonGradient(pts_, colour_, Color::Lerp(colour_, Color::Hex(0xFBE3B0), 0.35f));
    c.PopTransform();
  }

 private:
  Color colour_;
  float height_, wave_, base_;
  std::vector<Vector2> pts_;
};

class Track final : public Drawable {
 public:
  Track() {
    // A step of 0.5 is exact in floating point, so the last point really is x = 60 and the corner
    // added below it stands straight underneath.
    for (float x = -20; x <= 60.0f; x += 0.5f) top_.push_back({x, Ground(x)});
    outline_ = top_;
    outline_.push_back({60, -12});
    outline_.push_back({-20, -12});
    // The indices refer to outline_. fill_ is built in the same order and with the same length, so
    // Draw can use them for both the coloured and the textured mesh.
    Triangulator::Triangulate(outline_, indices_);
    fill_.reserve(outline_.size());
    for (auto& p : outline_)
      fill_.push_back({p, Color::Lerp(Color::Hex(0x8E5A2C), Color::Hex(0xC98A4B), std::clamp((p.y + 12) / 12.7f, 0.0f, 1.0f)), {}});
    // Both noise colours share one brown and differ in alpha, from 0 to 0.45, so the texture
    // darkens the gradient beneath it without hiding it.
    noise_ = Pixmap(128, 128).Noise(Color(0.25f, 0.12f, 0.02f, 0.0f), Color(0.25f, 0.12f, 0.02f, 0.45f), 5, 11).ToTexture();
    Pixmap edge(64, 16);
    edge.VerticalGradient(Color::Hex(0xFFF0C8), Color::Hex(0xE2B870));
    edge.Noise(Color(0.55f, 0.38f, 0.15f, 0.0f), Color(0.55f, 0.38f, 0.15f, 0.3f), 8, 5, 2);
    for (int x = 0; x < 64; ++x) {
      // A ragged lower edge so the strip melts into the sand below.
      int cut = 12 + static_cast<int>(3 * std::fabs(std::sin(static_cast<float>(x) * 0.7f)));
      for (int y = cut; y < 16; ++y) edge.SetPixel(x, y, Color(0, 0, 0, 0));
    }
    edgeTexture_ = edge.ToTexture();
  }
  void Draw(RenderContext& c) override {
    // The order matters: base colour first, grain over it, and the bright edge strip last so that
    // it hides the polygon's straight segments.
    c.FillTriangles(fill_, indices_);
    c.FillMeshTextured(outline_, indices_, noise_, {4, 4});
    // A 0.4 wide strip repeating every 1.6 units has the 4 to 1 shape of the 64 x 16 texture, so
    // the pattern is not stretched.
    c.DrawTexturedStrip(top_, 0.4f, edgeTexture_, Color::white(), 1.6f, 0.7f);
  }

 private:
  std::vector<Vector2> top_, outline_;
  std::vector<int> indices_;
  std::vector<Vertex> fill_;
  TextureHandle noise_, edgeTexture_;
};

class Cactus final : public Drawable {
 public:
  void Draw(RenderContext& c) override {
    const Color body = Color::Hex(0x3E8E4F), light = Color::Hex(0x5BBF3A);
    // The radius is half the width, which makes the trunk's ends fully round. The horizontal arm
    // pieces overlap the trunk, so no gap shows at the joints.
    c.FillRoundedRect({-0.22f, 0, 0.44f, 2.2f}, 0.22f, body);
    c.FillRoundedRect({-0.75f, 0.8f, 0.3f, 0.9f}, 0.15f, body);
    c.FillRoundedRect({-0.75f, 0.8f, 0.6f, 0.28f}, 0.14f, body);
    c.FillRoundedRect({0.42f, 1.1f, 0.3f, 0.8f}, 0.15f, body);
    c.FillRoundedRect({0.1f, 1.1f, 0.6f, 0.28f}, 0.14f, body);
    c.FillRoundedRect({-0.08f, 0.2f, 0.1f, 1.8f}, 0.05f, light);
  }
};

class Rock final : public Drawable {
 public:
  void Draw(RenderContext& c) override {
    // The flat base lies on y = 0, which lets the rock be placed by its foot.
    std::vector<Vector2> rock{{-0.9f, 0}, {-0.7f, 0.45f}, {-0.2f, 0.7f}, {0.4f, 0.6f}, {0.8f, 0.3f}, {0.95f, 0}};
    c.FillPolygonGradient(rock, Color::Hex(0xA98467), Color::Hex(0x6F5441));
    std::vector<Vector2> shine{{-0.55f, 0.42f}, {-0.2f, 0.6f}, {0.1f, 0.55f}, {-0.3f, 0.45f}};
    c.FillPolygon(shine, Color(1, 1, 1, 0.25f));
  }
};

class Bike final : public Drawable {
 public:
  void Draw(RenderContext& c) override {
    const Color chassis = Color::Hex(0xFF8C1A), dark = Color::Hex(0xB85A00), chrome = Color::Hex(0xD8DEE6);
    // The wheel centre's height equals the tyre's outer radius, 0.42, so the bike's origin sits at
    // ground level. The wheels go first, letting the frame and rider cover them.
    DrawWheel(c, {-0.75f, 0.42f});
    DrawWheel(c, {0.8f, 0.42f});
    c.DrawLine({-0.75f, 0.42f}, {-0.05f, 0.75f}, 0.1f, chrome);  // swing arm
    c.DrawLine({0.8f, 0.42f}, {0.45f, 1.25f}, 0.09f, chrome);    // fork
    std::vector<Vector2> body{{-0.55f, 0.8f}, {-0.1f, 0.7f}, {0.35f, 0.78f}, {0.62f, 1.2f}, {0.3f, 1.32f}, {-0.2f, 1.15f}, {-0.85f, 1.12f}};
    c.FillPolygon(body, chassis);
    c.StrokePolyline(body, 0.05f, dark, true);
    c.DrawLine({-0.7f, 1.05f}, {0.25f, 1.18f}, 0.05f, Color(1, 1, 1, 0.55f));  // highlight stripe
    c.FillRoundedRect({0.3f, 0.92f, 0.26f, 0.2f}, 0.05f, Color::white());    // number plate
    // Rider: boots, legs, jersey, helmet with visor.
    const Color jersey = Color::Hex(0x2D9CDB), pants = Color::Hex(0x27313F);
    c.DrawLine({-0.2f, 1.3f}, {0.05f, 0.95f}, 0.16f, pants);
    c.FillRoundedRect({-0.02f, 0.82f, 0.22f, 0.14f}, 0.05f, Color::Hex(0x1B1B1B));
    c.DrawLine({-0.22f, 1.3f}, {0.05f, 1.85f}, 0.3f, jersey);
    c.DrawLine({0.05f, 1.75f}, {0.45f, 1.45f}, 0.12f, jersey);
    c.FillCircle({0.47f, 1.43f}, 0.07f, Color::Hex(0x1B1B1B));
    c.FillCircle({0.12f, 2.08f}, 0.25f, Color::Hex(0xE04848));
    c.FillPie({0.14f, 2.06f}, 0.2f, -40, 80, Color::Hex(0x1B2A3A));
    c.FillEllipse({0.22f, 2.13f}, {0.05f, 0.03f}, Color(1, 1, 1, 0.8f));
  }

 private:
  static void DrawWheel(RenderContext& c, Vector2 at) {
    c.FillRing(at, 0.3f, 0.42f, Color::Hex(0x1E1E1E));
    // Sixteen treads, 22.5 degrees apart, start inside the tyre at 0.39 and end at 0.44, sticking
    // out 0.02 beyond its edge.
    for (int i = 0; i < 16; ++i) {
      float a = static_cast<float>(i) * kPi / 8;
      Vector2 d{std::cos(a), std::sin(a)};
      c.DrawLine(at + d * 0.39f, at + d * 0.44f, 0.05f, Color::Hex(0x2E2E2E));  // tread
    }
    c.FillRing(at, 0.26f, 0.3f, Color::Hex(0xAEB6C0));
    // Spokes end at 0.27, just inside the rim ring that begins at 0.26, so they appear attached.
    // The hub is drawn afterwards to cover the point where they meet.
    for (int i = 0; i < 8; ++i) {
      float a = static_cast<float>(i) * kPi / 4 + 0.2f;
      c.DrawLine(at, at + Vector2{std::cos(a), std::sin(a)} * 0.27f, 0.02f, Color::Hex(0xC9D0D8));
    }
    c.FillCircle(at, 0.07f, Color::Hex(0x8A939E));
  }
};

class Coin final : public Drawable {
 public:
  void Draw(RenderContext& c) override {
    c.FillCircle({0, 0}, 0.35f, Color::Hex(0xE08E00));
    c.FillCircle({0, 0}, 0.28f, Color::Hex(0xFFC83D));
    c.FillEllipse({-0.1f, 0.12f}, {0.08f, 0.05f}, Color(1, 1, 1, 0.85f));
  }
  // The box is centred on the coin's position and reaches 0.4 each way, 0.05 more than the drawn
  // radius of 0.35. A larger coin needs a larger box here.
  bool GetWorldBounds(Rect& b) const override {
    Vector3 p = gameObject()->transform().position();
    b = {p.x - 0.4f, p.y - 0.4f, 0.8f, 0.8f};
    return true;
  }
};

// The interface in 1920 x 1080 reference pixels, scaled to the target by height.
class DemoCanvas final : public ScreenLayer {
 public:
  int ScreenSortingOrder() const override { return 0; }
  bool ScreenLayerVisible() const override { return true; }
  void DrawScreen(RenderContext& c) override {
    const Vector2 size = c.targetSize();
    // The whole reference area stays visible, centred: the smaller of the two scales.
    const float k = std::min(size.x / 1920.0f, size.y / 1080.0f);
    // The leftover space is split evenly. On a 1024 x 768 target k is about 0.533, so the layout
    // is 576 high and starts 96 pixels from the bottom. The coordinates below are reference units
    // with y up.
    c.PushTransform(Affine2{k, 0, 0, k, (size.x - 1920 * k) * 0.5f, (size.y - 1080 * k) * 0.5f});
    // Coin counter, top left.
    c.FillRoundedRect({48, 1080 - 48 - 96, 300, 96}, 48, Color::Hex(0x14213D, false).WithAlpha(0.75f));
    // The centre's height, 984, is also the middle of the pill, which spans 936 to 1032.
    c.FillCircle({96, 1080 - 96}, 34, Color::Hex(0xE08E00));
    c.FillCircle({96, 1080 - 96}, 27, Color::Hex(0xFFC83D));
    TextStyle counter;
    counter.face = FontFace::Title;
    counter.size = 56;
    c.DrawText(counter, "1,250", {150, 1080 - 144, 180, 96}, TextAnchor::MiddleLeft, Color::white());
    // Panel.
    const Rect panel{560, 200, 800, 560};
    // With y up, the negative offset drops the shadow below the panel. It has to come before the
    // panel to stay behind it.
    c.FillRoundedRect({panel.x + 6, panel.y - 10, panel.width, panel.height}, 28, Color(0, 0, 0, 0.25f));
    c.FillRoundedRect(panel, 28, Color::Hex(0x14213DE6, true));
    // Filling the whole rounded panel through a clip of its top 110 units gives a header with
    // round upper corners and a straight lower edge. The clip is popped before the stroke, which
    // must go around the full panel.
    c.PushClipRect({panel.x, panel.y + panel.height - 110, panel.width, 110});
    c.FillRoundedRect(panel, 28, Color::Hex(0xFF8C1A));
    c.PopClipRect();
    c.StrokeRoundedRect(panel, 28, 4, Color(1, 1, 1, 0.85f));
    TextStyle title;
    title.face = FontFace::Title;
    title.size = 72;
    title.outlineWidth = 4;
    title.outlineColor = Color::Hex(0x7A3A00);
    c.DrawText(title, "LEVEL COMPLETE", {panel.x, panel.y + panel.height - 110, panel.width, 110}, TextAnchor::MiddleCenter,
               Color::white());
    TextStyle body;
    body.size = 40;
    body.wrap = true;
    c.DrawText(body, "You beat every rider on the dunes. Collect your coins and ride on to the next level.",
               {panel.x + 60, panel.y + 200, panel.width - 120, 220}, TextAnchor::UpperCenter, Color::Hex(0xE8EEF7));
    DrawButton(c, {panel.x + 60, panel.y + 50, 320, 130}, Color::Hex(0x2D9CDB), Color::Hex(0x1B6FA0), "RETRY");
    // The 380 is the button's width of 320 plus the 60 margin, mirroring the left button. This
    // leaves 40 units between the two.
    DrawButton(c, {panel.x + panel.width - 380, panel.y + 50, 320, 130}, Color::Hex(0xFF8C1A), Color::Hex(0xC25E00), "NEXT");
    // Over-the-world caption with a shadow.
    TextStyle caption;
    caption.face = FontFace::Title;
    caption.size = 90;
    caption.shadow = true;
    caption.shadowOffset = {5, -6};
    caption.outlineWidth = 5;
    caption.outlineColor = Color::Hex(0x14213D);
    c.DrawText(caption, "GO!", {1380, 840, 480, 200}, TextAnchor::MiddleRight, Color::Hex(0xFFC83D));
    c.PopTransform();
  }

 private:
  static void DrawButton(RenderContext& c, Rect r, Color face, Color edge, const char* label) {
    // The darker shape takes the full rectangle and the face starts 12 units higher, so the
    // uncovered strip at the bottom reads as the button's thickness. The label uses the face's
    // rectangle, keeping it centred on the visible top.
    c.FillRoundedRect(r, 32, edge);
    c.FillRoundedRect({r.x, r.y + 12, r.width, r.height - 12}, 32, face);
    c.FillRoundedRect({r.x + 16, r.y + r.height - 44, r.width - 32, 22}, 11, Color(1, 1, 1, 0.22f));
    TextStyle s;
    s.face = FontFace::Title;
    s.size = 60;
    s.shadow = true;
    s.shadowOffset = {0, -4};
    s.shadowColor = Color(0, 0, 0, 0.35f);
    c.DrawText(s, label, {r.x, r.y + 12, r.width, r.height - 12}, TextAnchor::MiddleCenter, Color::white());
  }
};

template <typename T, typename... Args>
T& Place(Scene& scene, const char* name, Vector3 at, Args&&... args) {
  // The position is set before the component is attached, and the component is returned so the
  // caller can go on configuring it.
  auto& obj = scene.CreateObject(name);
  obj.transform().localPosition = at;
  return *obj.AddComponent<T>(std::forward<Args>(args)...);
}

}  // namespace

std::unique_ptr<ScreenLayer> BuildRenderDemoScene(Scene& scene) {
  auto& camObj = scene.CreateObject("Main Camera");
  camObj.tag = "MainCamera";
  // With size 4.5 the view reaches from y = -2.3 to 6.7. The scene's objects have larger z than
  // the camera's -10, which puts them in front of it.
  camObj.transform().localPosition = {4, 2.2f, -10};
  camObj.AddComponent<Camera>()->orthographicSize = 4.5f;

  Place<Sky>(scene, "Sky", {0, 0, 100});
  Place<Dunes>(scene, "FarDunes", {0, 0, 50}, Color::Hex(0xE9B872), 2.2f, 2.6f, 0.6f);
  Place<Dunes>(scene, "NearDunes", {0, 0, 40}, Color::Hex(0xD9994F), 1.4f, 1.7f, -0.4f);
  Place<Track>(scene, "Track", {0, 0, 0});
  // Sunk 0.1 into the ground so that no gap opens under the flat base where the track slopes.
  Place<Cactus>(scene, "Cactus", {-1.5f, Ground(-1.5f) - 0.1f, 5});
  Place<Rock>(scene, "Rock", {8.6f, Ground(8.6f) - 0.1f, -1});
  auto& bike = Place<Bike>(scene, "Bike", {3.0f, Ground(3.0f) - 0.05f, 0});
  // The tilt is the arctangent of Ground's derivative at x = 3: 0.122 - 0.267 = -0.145, or about 8
  // degrees nose down. The formula repeats Ground's constants and the bike's x, so these have to
  // change together.
  bike.transform().localEulerAngles = {0, 0, std::atan(0.7f * 0.35f * std::cos(0.35f * 3.0f) + 0.35f * 0.9f * std::cos(0.9f * 3.0f + 1.0f)) * kRad2Deg};
  // The bike, coins and dirt share z = 0, so their sorting orders rank them: coins 1, bike 2, dirt
  // 3.
  bike.sortingOrder = 2;
  for (int i = 0; i < 3; ++i) {
    // The coins stand at x = 6.2, 7.2 and 8.2, and each follows the hill at 1.3 above its own
    // ground height.
    float x = 6.2f + static_cast<float>(i) * 1.0f;
    Place<Coin>(scene, "Coin", {x, Ground(x) + 1.3f, 0}).sortingOrder = 1;
  }
  // Starts close to the rear wheel, whose centre is near x = 3.0 - 0.75 = 2.25.
  auto& dirt = Place<ParticleSystem>(scene, "DirtSpray", {2.2f, Ground(2.2f) + 0.1f, 0});
  dirt.sortingOrder = 3;
  dirt.rateOverTime = 80;
  dirt.startLifetime = {0.4f, 0.9f};
  dirt.startSpeed = {2.0f, 4.0f};
  dirt.angle = 150;
  dirt.spread = 40;
  dirt.gravity = {0, -9.81f};
  dirt.startSize = {0.06f, 0.16f};
  dirt.endSizeScale = 0.5f;
  dirt.startColor = Color::Hex(0xC98A4B);
  dirt.startColorMax = Color::Hex(0x8E5A2C);
  dirt.endAlpha = 0;
  dirt.look = ParticleLook::Disc;
  // The interface is not added to the scene, so the caller must keep the returned layer alive for
  // as long as it is drawn.
  return std::make_unique<DemoCanvas>();
}

}  // namespace rendertest
