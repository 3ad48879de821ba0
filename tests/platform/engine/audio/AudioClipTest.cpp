/*
 * Tests how AudioClip turns WAV and Ogg data into float samples, and what it does with bad input.
 * WavSpec and Build write WAV bytes field by field, so a case can break a single field and leave
 * the others right; the Ogg cases use recorded files from the data folder. Refused input gives a
 * null clip and a logged warning, which the fixture collects through a log tap for Warned to
 * search. Two parameterised suites cover the accepted formats and the refused files.
 */
#include "platform/engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/audio/OggFile.hpp"
#include "platform/engine/audio/WavFile.hpp"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Taken from the path of this source file as given to the compiler, so the sources must still be
// there when the tests run.
const fs::path kData = fs::path(__FILE__).parent_path() / "data";

class AudioClipTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The tap keeps a pointer to this fixture, so TearDown must remove it before the fixture goes
    // away.
    tap_ = Log::AddTap([this](LogType type, std::string_view line) {
      if (type == LogType::Warning) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::RemoveTap(tap_);
    Log::SetEcho(true);
    Resources::SetRoot({});
  }
  // Searches all warnings since the start of the test, so a match may come from an earlier call.
  bool Warned(std::string_view needle) const {
    for (const auto& w : warnings)
      if (w.find(needle) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> warnings;
  Log::ListenerId tap_ = 0;
};

// A WAV file written by hand, so every field can be set wrong on purpose.
struct WavSpec {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  // Added to the block size worked out from channels and bits; anything but zero makes the header
  // contradict itself.
  int blockAlignDelta = 0;
  bool extensible = false;
  std::uint16_t subFormat = 1;
  std::vector<std::uint8_t> data;
  std::uint32_t dataSizeDelta = 0;  // declared minus real
  bool oddChunkFirst = false;
};

// Writes the low byte first, as WAV requires, whatever the byte order of the machine: Put(out,
// 0x1234, 2) adds 0x34, 0x12. At most four bytes make sense for a 32-bit value.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters, so shorter tags need padding, as in "fmt " with its space.
void Tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<std::uint8_t> Build(const WavSpec& s) {
  std::vector<std::uint8_t> body;
  Tag(body, "WAVE");
  if (s.oddChunkFirst) {
    Tag(body, "LIST");
    // The declared size is 3, but chunks are aligned to two bytes, so a reader has to skip 4 to
    // find the next tag.
    Put(body, 3, 4);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  }
  Tag(body, "fmt ");
  // The extensible header is 24 bytes longer than the plain 16: a 2 byte size field and the 22
  // bytes it announces.
  Put(body, s.extensible ? 40 : 16, 4);
  // 0xFFFE says that the real format number stands in the extension, written below from subFormat.
  Put(body, s.extensible ? 0xFFFE : s.format, 2);
  Put(body, s.channels, 2);
  Put(body, s.rate, 4);
  // Bytes per frame: two channels of 16 bits give 4. The division is whole, so 12 bits in one
  // channel give 1.
  const int align = s.channels * s.bits / 8 + s.blockAlignDelta;
  Put(body, s.rate * static_cast<std::uint32_t>(align), 4);
  Put(body, static_cast<std::uint32_t>(align), 2);
  Put(body, s.bits, 2);
  if (s.extensible) {
    // The 22 bytes are the valid bits (2), the speaker mask (4) and a 16 byte identifier, whose
    // first two bytes carry the format number.
    Put(body, 22, 2);
    Put(body, s.bits, 2);
    Put(body, 0, 4);
    Put(body, s.subFormat, 2);
    for (int i = 0; i < 14; ++i) body.push_back(0);
  }
  Tag(body, "data");
  Put(body, static_cast<std::uint32_t>(s.data.size()) + s.dataSizeDelta, 4);
  body.insert(body.end(), s.data.begin(), s.data.end());
  std::vector<std::uint8_t> file;
  Tag(file, "RIFF");
  // The RIFF size counts what follows this field, from "WAVE" on, which is why the body is built
  // first.
  Put(file, static_cast<std::uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<std::uint8_t> Float32(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out;
  for (float f : values) {
    std::uint32_t bits;
    // Copies the bit pattern of the float; a cast would convert the number instead.
    std::memcpy(&bits, &f, 4);
    Put(out, bits, 4);
  }
  return out;
}

// Each case builds its file when it runs (g++ -O3 sees false "uninitialised" vectors in aggregate params).
struct FormatCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  std::vector<std::uint8_t> (*file)();
  int channels;
  std::vector<float> expected;  // first samples, interleaved
};

WavSpec Pcm(std::uint16_t bits, std::vector<std::uint8_t> data, std::uint16_t channels = 1) {
  WavSpec s;
  s.bits = bits;
  s.channels = channels;
  s.data = std::move(data);
  return s;
}

class AudioClipFormatTest : public AudioClipTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(AudioClipFormatTest, DecodesSampleFormats) {
  const auto& c = GetParam();
  auto clip = AudioClip::LoadFromMemory(c.file(), c.name);
  ASSERT_NE(clip, nullptr) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), 8000);
  // Stops the test before the loop could read past the end of a clip that came out too short.
  ASSERT_GE(clip->data().size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->data()[i], c.expected[i], 1e-4f) << i;
}

// Expected values are the integer over half its range. 16-bit 0x4000 is 16384 / 32768 = 0.5, and
// 0xC000 is negative, -0.5. 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5 and
// 0 gives -1.
INSTANTIATE_TEST_SUITE_P(
    AudioFormats, AudioClipFormatTest,
    testing::Values(
        FormatCase{"pcm8", [] { return Build(Pcm(8, {128, 255, 0, 192})); }, 1, {0.f, 127 / 128.f, -1.f, 0.5f}},
        FormatCase{"pcm16", [] { return Build(Pcm(16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F})); }, 1,
                   {0.5f, -0.5f, 32767 / 32768.f}},
        FormatCase{"pcm24", [] { return Build(Pcm(24, {0, 0, 0x40, 0, 0, 0xC0})); }, 1, {0.5f, -0.5f}},
        FormatCase{"pcm32", [] { return Build(Pcm(32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0})); }, 1, {0.5f, -0.5f}},
        FormatCase{"float32",
                   [] {
                     // The third sample lies outside the range and is expected back as 1.
                     WavSpec s = Pcm(32, Float32({0.25f, -0.75f, 3.f}));
                     s.format = 3;
                     return Build(s);
                   },
                   1, {0.25f, -0.75f, 1.f}},
        FormatCase{"extensible",
                   [] {
                     WavSpec s = Pcm(16, {0x00, 0x20});
                     s.extensible = true;
                     return Build(s);
                   },
                   1, {0.25f}},
        FormatCase{"stereo", [] { return Build(Pcm(16, {0x00, 0x40, 0x00, 0xC0}, 2)); }, 2, {0.5f, -0.5f}},
        // Four channels: even ones to the left, odd ones to the right, averaged.
        FormatCase{"quad", [] { return Build(Pcm(16, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00}, 4)); }, 2,
                   {0.25f, -0.25f}},
        FormatCase{"padded chunk before the data",
                   [] {
                     WavSpec s = Pcm(16, {0x00, 0x40});
                     s.oddChunkFirst = true;
                     return Build(s);
                   },
                   1, {0.5f}},
        // A recorder that died before fixing the sizes: keep what is there.
        FormatCase{"truncated",
                   [] {
                     // The header declares 1004 bytes of samples while 4 are there; both real
                     // samples must survive.
                     WavSpec s = Pcm(16, {0x00, 0x40, 0x00, 0xC0});
                     s.dataSizeDelta = 1000;
                     return Build(s);
                   },
                   1, {0.5f, -0.5f}}),
    [](const testing::TestParamInfo<FormatCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so spaces are
      // replaced. Names must also stay distinct after that.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

struct BadCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Part of the expected warning, so that a file refused for some other reason fails the test.
  const char* reason;
};

class AudioClipBadFileTest : public AudioClipTest, public testing::WithParamInterface<BadCase> {};

TEST_P(AudioClipBadFileTest, RefusesWithAWarning) {
  EXPECT_EQ(AudioClip::LoadFromMemory(GetParam().bytes, "bad"), nullptr);
  EXPECT_TRUE(Warned(GetParam().reason)) << (warnings.empty() ? "no warning" : warnings.back());
}

// The ten bytes are the whole data chunk: four of tag, four of size and two of samples. The file
// then ends right after the format chunk.
std::vector<std::uint8_t> WithoutData() {
  auto bytes = Build(Pcm(16, {1, 2}));
  bytes.resize(bytes.size() - 10);  // cuts into the data chunk header
  return bytes;
}

// Each file breaks one rule and its warning must name it. For the block size case the header says
// 5 bytes per frame where one 16-bit channel needs 2.
INSTANTIATE_TEST_SUITE_P(
    AudioFiles, AudioClipBadFileTest,
    testing::Values(BadCase{"empty", {}, "neither WAV nor Ogg"},
                    BadCase{"text", {'h', 'e', 'l', 'l', 'o'}, "neither WAV nor Ogg"},
                    BadCase{"adpcm", [] { WavSpec s = Pcm(16, {0, 0}); s.format = 2; return Build(s); }(),
                            "unsupported sample format 2"},
                    BadCase{"12 bit", Build(Pcm(12, {0, 0})), "unsupported sample width 12"},
                    BadCase{"no channels", Build(Pcm(16, {}, 0)), "unsupported channel count 0"},
                    BadCase{"zero rate", [] { WavSpec s = Pcm(16, {0, 0}); s.rate = 0; return Build(s); }(),
                            "unsupported sample rate 0"},
                    BadCase{"block align", [] { WavSpec s = Pcm(16, {0, 0}); s.blockAlignDelta = 3; return Build(s); }(),
                            "block size"},
                    BadCase{"no data", WithoutData(), "no data chunk"},
                    BadCase{"broken ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0}, "not an Ogg Vorbis stream"}),
    [](const testing::TestParamInfo<BadCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(AudioClipTest, DecodersStopAtTheLengthLimit) {
  std::string error;
  // 800 frames at 8000 per second last 0.1 s, which lies between the two limits tried below.
  const auto wav = WavFile::Encode16(std::vector<float>(800, 0.1f), 1, 8000);  // 0.1 s
  EXPECT_TRUE(WavFile::Decode(wav, error, 0.2).has_value());
  EXPECT_FALSE(WavFile::Decode(wav, error, 0.05).has_value());
  EXPECT_EQ(error, "too long");

  std::ifstream in(kData / "tone440.ogg", std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration.
  std::vector<std::uint8_t> ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cleared so that "too long" from the WAV part cannot satisfy the last check.
  error.clear();
  EXPECT_TRUE(OggFile::Decode(ogg, error, 1.0).has_value());
  EXPECT_FALSE(OggFile::Decode(ogg, error, 0.1).has_value());
  EXPECT_EQ(error, "too long");
}

TEST_F(AudioClipTest, WrittenWavReadsBackWithinRounding) {
  std::vector<float> samples = {0.f, 0.5f, -0.5f, 1.f, -1.f, 0.123f};
  auto bytes = WavFile::Encode16(samples, 2, 22050);
  auto clip = AudioClip::LoadFromMemory(bytes, "round");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  // Six interleaved samples in two channels make three frames, and the length is counted in
  // frames.
  EXPECT_EQ(clip->frames(), 3u);
  EXPECT_FLOAT_EQ(clip->length(), 3.f / 22050.f);
  // The tolerance is a little more than one 16-bit step, 1 / 32768.
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(clip->data()[i], samples[i], 1.f / 32000.f);
}

TEST_F(AudioClipTest, DecodesOggVorbis) {
  auto mono = AudioClip::LoadFromFile(kData / "tone440.ogg");
  ASSERT_NE(mono, nullptr);
  // With no name given, the clip is called after the file without its extension.
  EXPECT_EQ(mono->name, "tone440");
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->frequency(), 22050);
  EXPECT_NEAR(mono->length(), 0.25f, 0.005f);
  // The RMS of a sine is its amplitude over the square root of 2: 0.5 gives about 0.354. The
  // margin leaves room for lossy coding.
  EXPECT_NEAR(mono->Rms(), 0.5f / std::sqrt(2.f), 0.05f);
  EXPECT_LE(mono->Peak(), 1.f);

  auto stereo = AudioClip::LoadFromFile(kData / "stereo.ogg", "two");
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->name, "two");
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frequency(), 44100);
  EXPECT_NEAR(stereo->length(), 0.5f, 0.005f);
}

TEST_F(AudioClipTest, TruncatedOggIsRefusedOrCut) {
  std::ifstream in(kData / "tone440.ogg", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(bytes.size() / 2);
  auto clip = AudioClip::LoadFromMemory(bytes, "half");
  // Both outcomes are accepted: a shorter clip, or none together with a warning.
  if (clip) {
    EXPECT_LT(clip->length(), 0.25f);  // what decoded before the cut
  } else {
    EXPECT_TRUE(Warned("could not be decoded"));
  }
}

TEST_F(AudioClipTest, MissingFileWarnsAndGivesNoClip) {
  EXPECT_EQ(AudioClip::LoadFromFile(kData / "nowhere.wav"), nullptr);
  EXPECT_TRUE(Warned("Audio clip \"nowhere\" not found"));
}

TEST_F(AudioClipTest, LoadByNameLooksInTheAssetsAudioFolder) {
  std::string pattern = (fs::path(testing::TempDir()) / "dirtline-audio-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real directory name from here
  // on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = fs::path(pattern) / "assets";
  fs::create_directories(root / "audio");
  fs::copy_file(kData / "tone440.ogg", root / "audio" / "ping.ogg");
  {
    auto bytes = WavFile::Encode16(std::vector<float>(100, 0.25f), 1, 8000);
    std::ofstream(root / "audio" / "pong.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // This file does exist, one level above the root, so the load below must fail because of its
  // path and not because nothing is there.
  std::ofstream(fs::path(pattern) / "secret.wav") << "outside";
  Resources::SetRoot(root);

  auto ping = AudioClip::Load("ping");
  ASSERT_NE(ping, nullptr);
  EXPECT_EQ(ping->name, "ping");
  auto pong = AudioClip::Load("audio/pong.wav");
  ASSERT_NE(pong, nullptr);
  EXPECT_EQ(pong->frames(), 100u);
  // Compares pointers: the bare name and "audio/pong.wav" lead to the same clip as long as someone
  // holds it.
  EXPECT_EQ(AudioClip::Load("pong"), pong);  // loaded once while held

  EXPECT_EQ(AudioClip::Load("nothing_here"), nullptr);
  EXPECT_TRUE(Warned("Audio clip \"nothing_here\" not found in the assets"));
  EXPECT_EQ(AudioClip::Load("../secret.wav"), nullptr);
  EXPECT_TRUE(Warned("Resources refused"));
  fs::remove_all(pattern);
}

TEST_F(AudioClipTest, CreateChecksTheLayoutAndCleansTheSamples) {
  // Three samples do not fill whole frames of two channels.
  EXPECT_EQ(AudioClip::Create("odd", {0.f, 0.f, 0.f}, 2, 8000), nullptr);
  EXPECT_EQ(AudioClip::Create("many", {0.f}, 3, 8000), nullptr);
  EXPECT_EQ(AudioClip::Create("norate", {0.f}, 1, 0), nullptr);
  EXPECT_TRUE(Warned("impossible layout"));
  // Samples that are not finite become 0, minus infinity included, while finite ones are limited
  // to the range: 4 becomes 1. Four frames at a rate of 4 last exactly 1 s.
  auto clip = AudioClip::Create("wild", {NAN, 4.f, -INFINITY, 0.5f}, 1, 4);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->data(), (std::vector<float>{0.f, 1.f, 0.f, 0.5f}));
  EXPECT_FLOAT_EQ(clip->length(), 1.f);
  EXPECT_FLOAT_EQ(clip->Peak(), 1.f);
  // No samples at all is a valid layout; length and RMS must come out as 0, not as the result of
  // dividing by zero.
  auto empty = AudioClip::Create("empty", {}, 1, 22050);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length(), 0.f);
  EXPECT_EQ(empty->Rms(), 0.f);
}

}  // namespace
