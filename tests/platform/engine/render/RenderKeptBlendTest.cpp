// Kept pictures copied onto a software target are blended by our own code; the result must be SDL's to the
// bit, on any pixels, wherever the copy lands and whatever clips it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/render/KeptPictures.hpp"

namespace {

using engine::KeptPictures;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::vector<std::uint32_t> Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> px(n);
  for (std::uint32_t& p : px) p = rng();
  // Plenty of the two ends SDL treats apart: nothing showing and full cover.
  for (std::size_t i = 0; i < n; i += 7) px[i] |= 0xFF000000u;
  for (std::size_t i = 3; i < n; i += 11) px[i] &= 0x00FFFFFFu;
  return px;
}

std::vector<std::uint32_t> Pixels(const SDL_Surface& s) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
    out.insert(out.end(), row, row + s.w);
  }
  return out;
}

void Fill(SDL_Surface& s, const std::vector<std::uint32_t>& px) {
  for (int y = 0; y < s.h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch, &px[static_cast<std::size_t>(y * s.w)],
                static_cast<std::size_t>(s.w) * 4);
}

// Pixels that differ, over the shorter of the two.
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n;
}

// A software target of the test's pixel format with SDL's renderer on it and kept pictures drawn through it;
// `BlendHere` sends their copies through our own blend (onto `clip` of the target), counting each.
struct Rig {
  Rig(int w, int h, Uint32 format)
      : target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)),
        renderer(SDL_CreateSoftwareRenderer(target.get())),
        kept(16u << 20) {
    kept.renderer = renderer;
  }
  ~Rig() {
    kept.DropAll();
    SDL_DestroyRenderer(renderer);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
  void BlendHere(SDL_Rect clip, int& count) {
    kept.blendTarget = [this, clip, &count](SDL_Rect& into) {
      into = clip;
      ++count;
      return target.get();
    };
  }

  SurfacePtr target;
  SDL_Renderer* renderer;
  KeptPictures kept;
};

class RenderKeptBlend : public ::testing::TestWithParam<Uint32> {};

TEST_P(RenderKeptBlend, ARowBlendsAsSdlCopiesATexture) {
  constexpr int kW = 256, kH = 256;
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, GetParam()));
  ASSERT_TRUE(target);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(renderer, nullptr);
  const auto src = Random(kW * kH, 7), under = Random(kW * kH, 8);
  Fill(*target, under);
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
  ASSERT_EQ(SDL_UpdateTexture(tex, nullptr, src.data(), kW * 4), 0);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer, tex, nullptr, nullptr);
  SDL_RenderFlush(renderer);
  const auto bySdl = Pixels(*target);
  std::vector<std::uint32_t> ours = under;
  for (int y = 0; y < kH; ++y)
    KeptPictures::BlendRow(&src[static_cast<std::size_t>(y * kW)], &ours[static_cast<std::size_t>(y * kW)], kW);
  EXPECT_EQ(Differing(ours, bySdl), 0);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(renderer);
}

// A picture with soft translucent content (a 90 % panel, soft discs) and an opaque middle, copied by SDL and
// by us onto the same busy target, placed and clipped as a table of cases.
TEST_P(RenderKeptBlend, AKeptPictureCopiedHereMatchesSdlsCopy) {
  constexpr int kW = 320, kH = 200, kPw = 180, kPh = 140;
  struct Case {
    const char* name;
    int x, y;
    bool clipped;
    SDL_Rect clip;
  };
  const Case cases[] = {
      {"inside", 40, 30, false, {}},
      {"past the left and top", -50, -40, false, {}},
      {"past the right and bottom", 230, 120, false, {}},
      {"wholly off", 400, 10, false, {}},
      {"clipped across it", 40, 30, true, {70, 50, 90, 60}},
      {"clipped to nothing", 40, 30, true, {-2, -2, 1, 1}},
      {"clip beside it", 40, 30, true, {250, 0, 70, 200}},
  };
  const auto under = Random(kW * kH, 21);
  int blendedHere = 0;
  auto draw = [&](const Case& c, bool ourBlend) {
    Rig rig(kW, kH, GetParam());
    SDL_Renderer* renderer = rig.renderer;
    KeptPictures& kept = rig.kept;
    SDL_Surface* target = rig.target.get();
    kept.restoreClip = [&] { SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr); };
    if (ourBlend) rig.BlendHere(c.clipped ? c.clip : SDL_Rect{0, 0, kW, kH}, blendedHere);
    EXPECT_TRUE(kept.Begin(1, kPw, kPh, true));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 20, 30, 60, 230);
    const SDL_Rect panel{4, 4, kPw - 8, kPh - 8};
    SDL_RenderFillRect(renderer, &panel);
    SDL_SetRenderDrawColor(renderer, 250, 200, 40, 255);
    const SDL_Rect middle{60, 50, 60, 40};
    SDL_RenderFillRect(renderer, &middle);
    const SDL_Vertex soft[] = {{{0, 0}, {255, 255, 255, 0}, {0, 0}},
                               {{kPw, 0}, {255, 90, 10, 200}, {0, 0}},
                               {{kPw / 2.0f, kPh}, {10, 200, 255, 120}, {0, 0}}};
    SDL_RenderGeometry(renderer, nullptr, soft, 3, nullptr, 0);
    kept.End();
    Fill(*target, under);
    SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
    kept.Draw(1, c.x, c.y);
    SDL_RenderFlush(renderer);
    return Pixels(*target);
  };
  for (const Case& c : cases) {
    blendedHere = 0;
    const auto bySdl = draw(c, false), ours = draw(c, true);
    EXPECT_GT(blendedHere, 0) << c.name << ": blended by SDL after all";
    EXPECT_EQ(Differing(ours, bySdl), 0) << c.name;
  }
}

// A turned picture resampled into our own pixels and blended here against the same resampled into a texture
// SDL blends: at a few angles and places (one past the target's corner), each drawn twice (the second copies
// what was resampled).
TEST_P(RenderKeptBlend, ATurnedPictureBlendedHereMatchesSdlsCopy) {
  constexpr int kW = 320, kH = 200, kSide = 120;
  const auto under = Random(kW * kH, 33);
  struct Case {
    float degrees;
    int x, y;  // where the box of the turned picture starts
  };
  const Case cases[] = {{0, 30, 20}, {17.5f, 60, 30}, {90, 150, 50}, {-133, 250, 130}};
  int blendedHere = 0;
  auto draw = [&](const Case& c, bool ourBlend) {
    Rig rig(kW, kH, GetParam());
    SDL_Renderer* renderer = rig.renderer;
    KeptPictures& kept = rig.kept;
    SDL_Surface* target = rig.target.get();
    if (ourBlend) rig.BlendHere({0, 0, kW, kH}, blendedHere);
    EXPECT_TRUE(kept.BeginTurned(2, kSide, kSide));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 200, 40, 90, 210);
    const SDL_Rect face{10, 10, kSide - 20, kSide - 20};
    SDL_RenderFillRect(renderer, &face);
    SDL_SetRenderDrawColor(renderer, 20, 220, 90, 255);
    const SDL_Rect mark{20, 20, 30, 15};
    SDL_RenderFillRect(renderer, &mark);
    kept.End();
    // Target to picture: turn about the box's middle, the picture's middle landing there.
    const float t = c.degrees * 3.14159265f / 180.0f, cs = std::cos(t), sn = std::sin(t);
    const int boxSide = 170;
    const float mx = static_cast<float>(c.x) + boxSide / 2.0f, my = static_cast<float>(c.y) + boxSide / 2.0f;
    const float half = kSide / 2.0f + 1.0f;  // texel i at i + 1
    const engine::Affine2 map{cs, -sn, sn, cs, half - (cs * mx + sn * my), half - (-sn * mx + cs * my)};
    const engine::PixelRect box{c.x, c.y, boxSide, boxSide};
    std::vector<std::uint32_t> frames;
    for (int frame = 0; frame < 2; ++frame) {
      Fill(*target, under);
      EXPECT_TRUE(kept.DrawTurned(2, map, box));
      SDL_RenderFlush(renderer);
      const auto px = Pixels(*target);
      frames.insert(frames.end(), px.begin(), px.end());
    }
    return frames;
  };
  for (const Case& c : cases) {
    blendedHere = 0;
    const auto bySdl = draw(c, false), ours = draw(c, true);
    EXPECT_GT(blendedHere, 0) << c.degrees << " degrees: blended by SDL after all";
    EXPECT_EQ(Differing(ours, bySdl), 0) << c.degrees << " degrees";
    EXPECT_GT(Differing(ours, under), 500) << c.degrees << " degrees: the picture did not land on the target";
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, RenderKeptBlend, ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888),
                         [](const ::testing::TestParamInfo<Uint32>& info) {
                           return info.param == SDL_PIXELFORMAT_ARGB8888 ? std::string("Argb") : std::string("Rgb");
                         });

}  // namespace
