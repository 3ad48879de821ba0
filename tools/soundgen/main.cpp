// Renders the game's clips into WAV files (mono, 22.05 kHz, 16-bit) and prints the level, loudness, length
// and, for loops, how much the seam stands out (about 1 or below: no click), so a change to a recipe can be checked without listening first.
//   dirtline_soundgen [--out DIR] [--only NAME]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Catalog.hpp"
#include "synth/SoundSynth.hpp"
#include "platform/engine/audio/WavFile.hpp"

int main(int argc, char** argv) {
  std::filesystem::path out = "assets/audio";
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--out DIR] [--only NAME]\n", argv[0]);
      return 2;
    }
  }
  std::error_code error;
  std::filesystem::create_directories(out, error);
  using synth::SoundSynth;
  std::printf("%-16s %7s %8s %8s %8s\n", "clip", "seconds", "peak dB", "rms dB", "seam");
  int written = 0;
  for (const auto& recipe : soundgen::Catalog()) {
    if (!only.empty() && recipe.name != only) continue;
    auto samples = recipe.render(soundgen::kRate);
    SoundSynth::NormalizePeak(samples, recipe.peakDb);
    const std::string seam = recipe.loops ? std::to_string(SoundSynth::SeamClickRatio(samples)) : "-";
    std::printf("%-16s %7.3f %8.2f %8.2f %8s\n", recipe.name.c_str(),
                static_cast<double>(samples.size()) / soundgen::kRate, SoundSynth::GainToDb(SoundSynth::Peak(samples)),
                SoundSynth::GainToDb(SoundSynth::Rms(samples)), seam.c_str());
    std::string message;
    if (!engine::WavFile::Write16(out / (recipe.name + ".wav"), samples, 1, soundgen::kRate, message)) {
      std::fprintf(stderr, "%s: %s\n", recipe.name.c_str(), message.c_str());
      return 1;
    }
    ++written;
  }
  if (written == 0) {
    std::fprintf(stderr, "no clip named %s\n", only.c_str());
    return 1;
  }
  return 0;
}
