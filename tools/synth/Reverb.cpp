/*
 * Turns each input sample into the wet sound of a room: the combs build a decaying tail and the
 * all-passes thicken it into denser echoes.
 */
#include "synth/Reverb.hpp"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not line up.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPasses[] = {556, 441, 341, 225};

// At 22050 Hz, 1116 becomes 558; the minimum of 1 keeps every line non-empty for Process.
std::size_t Scaled(int samples, double sampleRate) {
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(samples * sampleRate / 44100.0)));
}

}  // namespace

// Feedback runs from 0.7 to 0.98, below 1 so the tail dies away; a room size of 0.7 gives 0.896.
Reverb::Reverb(double sampleRate, float roomSize, float damping)
    : feedback_(0.7f + 0.28f * std::clamp(roomSize, 0.f, 1.f)), damping_(0.4f * std::clamp(damping, 0.f, 1.f)) {
  for (int n : kCombs) combs_.push_back(Comb{std::vector<float>(Scaled(n, sampleRate), 0.f)});
  for (int n : kAllPasses) allPasses_.push_back(AllPass{std::vector<float>(Scaled(n, sampleRate), 0.f)});
}

float Reverb::Process(float x) {
  const float in = x * 0.015f;
  float out = 0;
  for (auto& c : combs_) {
    const float y = c.line[c.pos];
    // Low-passes the loop, so treble fades faster than bass.
    c.store = y * (1 - damping_) + c.store * damping_;
    c.line[c.pos] = in + c.store * feedback_;
    if (++c.pos == c.line.size()) c.pos = 0;
    out += y;
  }
  for (auto& a : allPasses_) {
    const float buffered = a.line[a.pos];
    a.line[a.pos] = out + buffered * 0.5f;
    out = buffered - out;
    if (++a.pos == a.line.size()) a.pos = 0;
  }
  return out;
}

}  // namespace synth
