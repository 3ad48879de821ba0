/*
 * Gives each test its own assets root: setup fills a fresh temporary folder with an index and
 * locale files, points the resource loader at it and resets the localization service. Initialising
 * is left to the test, and that gap is where files can be rewritten or removed. Teardown lets go
 * of the service and the root before the folder is deleted. The search helpers scan the log lines
 * that the base fixture collects.
 */
#pragma once
// A headless engine plus a private assets folder with a small set of locales:
//   en: UI {retry, greet "{0}/{1}", only_en}, Race {go}     de: UI {retry, greet}, Race {go}  (two tables)
//   fr: UI {retry}
// Tests overwrite or add files before calling Localization::Initialize().
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Resources.hpp"
#include "platform/services/localization/Localization.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

class LocaleFolderFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "dirtline-locales-XXXXXX").string();
    // mkdtemp() replaces the six X characters in place, so it needs a writable buffer, and root_
    // can be taken from the pattern only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "locales");
    Write("index.json", R"({"fallback": "en", "default": "en", "locales": [
      {"code": "en", "displayName": "English", "englishName": "English", "fonts": ["League Spartan", "Noto Sans"]},
      {"code": "de", "displayName": "Deutsch", "englishName": "German"},
      {"code": "fr", "displayName": "Français", "englishName": "French"}]})");
    Write("en.json", R"({"tables": [
      {"table": "UI", "entries": {"retry": "RETRY", "greet": "Hello {0}, {1} coins", "only_en": "English only"}},
      {"table": "Race", "entries": {"go": "GO"}}]})");
    Write("de.json", R"({"tables": [
      {"table": "UI", "entries": {"retry": "NOCHMAL", "greet": "Hallo {0}, {1} Münzen"}},
      {"table": "Race", "entries": {"go": "LOS"}}]})");
    Write("fr.json", R"({"table": "UI", "entries": {"retry": "REJOUER"}})");
    engine::Resources::SetRoot(root_);
    engine::Localization::Reset();
  }
  void TearDown() override {
    engine::Localization::Reset();
    engine::Resources::SetRoot({});
    std::error_code error;
    // This overload reports a failed deletion through the error code instead of throwing, so the
    // base teardown still runs.
    std::filesystem::remove_all(root_, error);
    EngineFixture::TearDown();
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "locales" / name, std::ios::binary) << text;
  }
  void Remove(const std::string& name) { std::filesystem::remove(root_ / "locales" / name); }

  int CountLogged(std::string_view needle) const {
    int n = 0;
    for (auto& [type, line] : logLines_)
      if (line.find(needle) != std::string::npos) ++n;
    return n;
  }
  // Both needles must occur in the same line of the given type. An empty b is found at position 0
  // of any line, so a call with one needle tests a alone.
  bool LoggedAs(engine::LogType type, std::string_view a, std::string_view b = {}) const {
    for (auto& [t, line] : logLines_)
      if (t == type && line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path root_;
};

}  // namespace testsupport
