// The binary's screen size: --window for the first size, the script's resize while running; both reach
// the drawn frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/RunBinary.hpp"

namespace {

using testsupport::RunDirtline;

// Width and height from a PNG's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& bytes) {
  // Width and height are big-endian 32-bit numbers at offsets 16 and 20 of a PNG, so 24 bytes are
  // the least that hold both. A shorter input gives {0, 0}, which makes the size comparison fail
  // instead of reading past the end.
  if (bytes.size() < 24) return {0, 0};
  auto be = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    // The cast to unsigned char matters: 2520 is 00 00 09 D8, and a signed D8 would be
    // sign-extended and set the upper bits of v. With it, 1024 (00 00 04 00) builds up as 0, 0, 4,
    // 1024.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be(16), be(20)};
}

TEST(ScreenSizeOption, HeadlessScreenTakesTheSizeAndFollowsAResize) {
  const std::string dir = testsupport::MakeTempDir("screen-size");
  const std::string script = testsupport::WriteFile(dir, "resize.script",
                                                    "frames 3\n"
                                                    "screenshot " +
                                                        dir +
                                                        "/first.png\n"
                                                        "resize 2520 1080\n"
                                                        "frames 2\n"
                                                        "screenshot " +
                                                        dir +
                                                        "/wide.png\n"
                                                        "quit\n");
  const auto run = RunDirtline({"--headless", "--data-dir", dir + "/d", "--scene", "MainMenu", "--ads-fill", "0",
                                "--window", "1024x768", "--script", script, "--seconds", "10"});
  // An assertion, because the two pictures below exist only when the script ran through.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(PngSize(testsupport::ReadFile(dir + "/first.png")), (std::pair<std::uint32_t, std::uint32_t>{1024, 768}));
  EXPECT_EQ(PngSize(testsupport::ReadFile(dir + "/wide.png")), (std::pair<std::uint32_t, std::uint32_t>{2520, 1080}));
}

TEST(ScreenSizeOption, SizesThatAreNotSizesAreRefused) {
  const std::string dir = testsupport::MakeTempDir("screen-size-bad");
  // Two of these are well formed but out of bounds (10x10 and 99999x720); the others break the
  // form itself: a missing part, a third part, a sign, or a capital X.
  for (const char* size : {"10x10", "1280", "1280x", "x720", "1280x720x2", "-1280x720", "99999x720", "1280X720"}) {
    const auto run = RunDirtline({"--headless", "--data-dir", dir, "--window", size, "--seconds", "0"});
    EXPECT_NE(run.exitCode, 0) << size;
    EXPECT_NE(run.err.find("expected a size like 1280x720"), std::string::npos) << size << ": " << run.err;
  }
  // The height of 600 lies within 16 to 16384, so the width of 8 alone must be what refuses the
  // line.
  const std::string script = testsupport::WriteFile(dir, "bad.script", "resize 8 600\n");
  const auto run = RunDirtline({"--headless", "--data-dir", dir, "--script", script, "--seconds", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("expected a width and a height from 16 to 16384 pixels"), std::string::npos) << run.err;
}

}  // namespace
