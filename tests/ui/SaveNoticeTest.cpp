#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/engine/Scene.hpp"
#include "support/EngineFixture.hpp"
#include "support/RunBinary.hpp"
#include "ui/SaveNotice.hpp"

namespace {

namespace fs = std::filesystem;

// The strip follows the bound store: shown once a lock has kept it from its file for a second of frames,
// hidden again after the first frame that saves.
class SaveNoticeTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir_ = testsupport::MakeTempDir("save-notice");
    store_.emplace(fs::path(dir_) / "prefs.sqlite");
    engine::Prefs::Bind(&*store_);
    engine_->RegisterScene("Screen", [this](engine::Scene& s) {
      engine::GameObject& holder = s.CreateObject("SaveNotice");
      strip_ = &s.CreateObject("SaveNoticeStrip");
      strip_->SetActive(false);
      holder.AddComponent<game::SaveNotice>()->strip = strip_;
    });
    engine_->LoadSceneNow("Screen");
  }
  void TearDown() override {
    engine_->Shutdown();
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    EngineFixture::TearDown();
  }

  std::string dir_;
  std::optional<engine::PrefsStore> store_;
  engine::GameObject* strip_ = nullptr;
};

TEST_F(SaveNoticeTest, ShowsWhileALockKeepsTheStoreFromItsFileAndHidesOnceItSaves) {
  Step();
  EXPECT_FALSE(strip_->activeSelf());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((fs::path(dir_) / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (std::size_t frame = 1; frame <= engine::PrefsStore::kBusyAttemptsBeforeNotice; ++frame) {
    engine::Prefs::SetInt("frame", static_cast<std::int32_t>(frame));
    Step();
    EXPECT_FALSE(strip_->activeSelf()) << "frame " << frame;
  }
  Step();
  EXPECT_TRUE(strip_->activeSelf());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Step(2);  // the first commits at its end; the next one's update sees it
  EXPECT_FALSE(strip_->activeSelf());
  EXPECT_EQ(store_->PendingChanges(), 0u);
}

}  // namespace
