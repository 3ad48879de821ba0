#pragma once
// Headless runs of the real binary that one player makes in turn: every run shares one data folder, writes its
// script to <run>.txt and its report to <run>.json in the test's scratch folder, and asks for no ads (a test ad
// would hold the game still). `extra` arguments follow, e.g. "--scene".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunBinary.hpp"

namespace testsupport {

class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("script"); }

  RunResult RunScript(const std::string& run, const std::string& script, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--headless",
                                  "--ads-fill",
                                  "0",
                                  "--data-dir",
                                  dir_ + "/data",
                                  "--script",
                                  WriteFile(dir_, run + ".txt", script),
                                  "--report",
                                  dir_ + "/" + run + ".json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunDirtline(args);
  }
  nlohmann::json Report(const std::string& run) const {
    return nlohmann::json::parse(ReadFile(dir_ + "/" + run + ".json"));
  }

  std::string dir_;
};

}  // namespace testsupport
