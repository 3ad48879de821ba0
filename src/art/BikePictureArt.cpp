#include "art/BikePictureArt.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/BikeArt.hpp"
#include "art/BikeGeometry.hpp"
#include "art/BikeLooks.hpp"
#include "art/RiderBackDrawable.hpp"
#include "art/RiderDrawable.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Drawable.hpp"
#include "platform/engine/render/PixmapBackend.hpp"
#include "platform/engine/render/RenderContext.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPixelsPerMetre = 182.0f;
constexpr float kGround = BikeGeometry::kGroundY;
// Where the bike's centre and the ground land in the picture.
constexpr float kCentreX = 0.03f;
constexpr float kGroundPixel = BikePictureArt::kHeight - 54.0f;

}  // namespace

engine::Pixmap BikePictureArt::Draw(int bikeIndex) {
  const BikeLook look = BikeLooks::Garage(bikeIndex);

  // The bike's real parts on objects of a private scene. The root stays inactive, so no camera ever sees
  // them and no lifecycle runs: they only exist to be drawn here, once.
  engine::Scene scene("BikePicture", -1);
  engine::GameObject& root = scene.CreateObject("BikePicture", nullptr, false);
  engine::GameObject& chassis = scene.CreateObject("Chassis", &root.transform());
  engine::GameObject& front = scene.CreateObject("FrontWheel", &root.transform());
  engine::GameObject& rear = scene.CreateObject("BackWheel", &root.transform());
  front.transform().localPosition = BikeGeometry::kFrontAxle;
  rear.transform().localPosition = BikeGeometry::kRearAxle;
  BikeArt::Dress(chassis, front, rear, look);

  struct Item {
    float z;
    std::size_t order;
    engine::Drawable* drawable;
  };
  std::vector<Item> items;
  scene.ForEachObject([&](engine::GameObject& object) {
    for (engine::Drawable* d : object.GetComponents<engine::Drawable>()) {
      if (dynamic_cast<RiderDrawable*>(d) || dynamic_cast<RiderBackDrawable*>(d)) continue;
      items.push_back({object.transform().position().z, items.size(), d});
    }
  });
  // Back to front, as the race's cameras sort them.
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.z != b.z ? a.z > b.z : a.order < b.order; });

  engine::PixmapBackend backend(kWidth, kHeight);
  engine::RenderContext context(backend, kWidth, kHeight);
  const float s = kPixelsPerMetre;
  const engine::Affine2 toPixels{s, 0, 0, -s, 0.5f * kWidth - kCentreX * s, kGroundPixel + kGround * s};
  context.BeginPass(toPixels, nullptr);
  // A soft shadow under the wheels, in rings of fading dark.
  const Vector2 shadowCentre{kCentreX, kGround + 0.005f};
  for (int i = 0; i < 6; ++i) {
    const float k = static_cast<float>(i) / 5.0f;
    context.FillEllipse(shadowCentre, {1.28f - 0.26f * k, 0.085f - 0.04f * k}, Color{0.05f, 0.06f, 0.1f, 0.07f}, 64);
  }
  for (const Item& item : items) {
    context.PushTransform(item.drawable->transform().LocalToWorld());
    item.drawable->Draw(context);
    context.PopTransform();
  }
  context.EndPass();
  return std::move(backend.pixmap());
}

engine::Sprite BikePictureArt::Get(int bikeIndex) {
  // Weak entries: the cache shares a picture while it is shown and never keeps one alive by itself.
  static std::map<int, std::weak_ptr<const engine::Texture>> cache;
  engine::TextureHandle texture = cache[bikeIndex].lock();
  if (!texture) {
    texture = Draw(bikeIndex).ToTexture(engine::FilterMode::Bilinear, "bikepicture" + std::to_string(bikeIndex));
    cache[bikeIndex] = texture;
  }
  return engine::Sprite::Create(texture);
}

}  // namespace game
