// Cost of drawing the racers' pictures, which a race builds when it starts: one portrait, and one bike
// picture (the bike's drawables rendered into a picture through a private scene).
#include <benchmark/benchmark.h>

#include "art/BikePictureArt.hpp"
#include "art/RiderIconArt.hpp"
#include "platform/engine/Log.hpp"
#include "scenes/BikeBuilder.hpp"

namespace {

void BM_RiderPortrait(benchmark::State& state) {
  engine::Log::SetEcho(false);
  game::BikeBuilder::ShareCatalogLooks();
  int index = 0;
  for (auto _ : state) {
    engine::Pixmap pm = game::RiderIconArt::Draw(index);
    benchmark::DoNotOptimize(pm.pixels().data());
    index = (index + 1) % game::RiderIconArt::Count();
  }
}
BENCHMARK(BM_RiderPortrait)->Unit(benchmark::kMillisecond);

void BM_BikePicture(benchmark::State& state) {
  engine::Log::SetEcho(false);
  game::BikeBuilder::ShareCatalogLooks();
  int index = 1;
  for (auto _ : state) {
    engine::Pixmap pm = game::BikePictureArt::Draw(index);
    benchmark::DoNotOptimize(pm.pixels().data());
    index = index % 9 + 1;
  }
}
BENCHMARK(BM_BikePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
