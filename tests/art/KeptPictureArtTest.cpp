// The terrain's cells and the props are drawn from kept pictures from their second frame on: the ground
// must stay closed between cells wherever the camera stands, and a prop must look as drawn directly.
#include <string>
#include <vector>

#include "ArtTestSupport.hpp"
#include "art/PropDrawable.hpp"
#include "art/TerrainDrawable.hpp"

namespace {

using namespace engine;
using game::LevelTheme;
using game::PropDrawable;
using game::TerrainDrawable;

class KeptPictureArt : public arttest::ArtFixture {
 protected:
  KeptPictureArt() {
    width_ = 640;
    height_ = 360;
  }
};

TEST_F(KeptPictureArt, CellSeamsStayClosedAsTheCameraMoves) {
  const std::vector<Vector2> track{{-100, 0}, {-30, 0.5f}, {0, 0.2f}, {30, 1.0f}, {100, 0}};
  for (float size : {2.0f, 3.3f, 5.5f, 8.0f}) {
    const std::string name = "KeptSeams" + std::to_string(size);
    Camera* cam = nullptr;
    engine_->RegisterScene(name, [&](Scene& s) {
      cam = &MakeCamera(s, 1.3f, -3.0f, size);
      cam->backgroundColor = Color::Hex(0xFF00FF);
      s.CreateObject("Ground").AddComponent<TerrainDrawable>(track, LevelTheme::jungle);
    });
    engine_->LoadSceneNow(name);
    // Every frame a step of a fraction of a pixel: the pictures, once made, are copied at new places.
    for (int frame = 0; frame < 6; ++frame) {
      cam->transform().localPosition = {1.3f + 0.37f * static_cast<float>(frame), -3.0f + 0.11f * static_cast<float>(frame), -10};
      renderer_->RenderNow();
      int background = 0;
      for (int y = height_ / 2 + 10; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
          background += arttest::Near(renderer_->ReadPixel(x, y), Color::Hex(0xFF00FF), 0.05f);
      EXPECT_EQ(background, 0) << "zoom " << size << " frame " << frame;
    }
  }
}

TEST_F(KeptPictureArt, APropFromItsPictureLooksAsDrawnDirectly) {
  for (const char* kind : {"startstand", "palm", "rock", "sign"}) {
    const std::string name = std::string("KeptProp") + kind;
    engine_->RegisterScene(name, [&](Scene& s) {
      auto& cam = MakeCamera(s, 0, 2.0f, 4.0f);  // the prop's origin on a whole pixel
      cam.backgroundColor = Color::Hex(0x4A90C0);
      auto& obj = s.CreateObject("Prop");
      obj.AddComponent<PropDrawable>(kind, LevelTheme::jungle, 3u);
    });
    engine_->LoadSceneNow(name);
    renderer_->RenderNow();  // drawn directly
    std::vector<Color> direct;
    for (int y = 0; y < height_; y += 2)
      for (int x = 0; x < width_; x += 2) direct.push_back(renderer_->ReadPixel(x, y));
    renderer_->RenderNow();
    renderer_->RenderNow();  // from the picture
    std::size_t i = 0;
    int differing = 0;
    for (int y = 0; y < height_; y += 2)
      for (int x = 0; x < width_; x += 2) differing += !arttest::Near(renderer_->ReadPixel(x, y), direct[i++], 0.08f);
    // The picture sits on whole pixels: up to half a pixel off along edges, nowhere else.
    EXPECT_LT(differing, static_cast<int>(direct.size()) / 100) << kind;
  }
}

}  // namespace
