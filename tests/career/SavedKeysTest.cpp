/*
 * Pins down how progress and dates are kept in the preference store: the first-run values, the
 * exact key names and the date texts that can be read back. Each test gets a fresh store, a fixed
 * clock and a tap that collects log lines, so a date that falls back to now can be compared
 * exactly. Dates are written through the two date helpers or stored as raw text to try the parser.
 * The store binding, clock and tap are global, so TearDown has to undo them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "career/DateTimeExtension.hpp"
#include "career/GameEnum.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

using namespace game;
using engine::Prefs;

namespace {

class SavedKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    Prefs::Bind(&store_);
    tap_ = engine::Log::AddTap([this](engine::LogType, std::string_view line) { lines_.emplace_back(line); });
    // A whole second, 2027-01-15T08:00:00Z, so no fraction can get lost when a date is written as
    // text.
    fixedNow_ = std::chrono::system_clock::from_time_t(1'800'000'000);
    datetime::SetNowForTests([this] { return fixedNow_; });
  }
  void TearDown() override {
    // The clock and the tap both hold a pointer to this fixture and must be gone before it is.
    datetime::SetNowForTests(nullptr);
    engine::Log::RemoveTap(tap_);
    Prefs::Bind(nullptr);
    engine::Log::SetEcho(true);
  }
  engine::PrefsStore store_;
  std::vector<std::string> lines_;
  engine::Log::ListenerId tap_ = 0;
  DateTime fixedNow_;
};

TEST_F(SavedKeys, FirstRunValuesAreWrittenOnceAndNeverOverwritten) {
  GameEnum::SetFirstRunKeys();
  auto entries = Prefs::Entries();
  ASSERT_EQ(entries.size(), 6u);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Prefs::GetInt("totalCoins", -1), 0);
  EXPECT_EQ(Prefs::GetString("vehiclePurchased"), "1000000000");
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_twoPlayers"), 1);
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_fourPlayers"), 1);
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_sixPlayers"), 1);
  EXPECT_EQ(Prefs::GetString("isShareDone"), "false");

  Prefs::SetInt("totalCoins", 750);
  Prefs::SetInt("levelUnlocked_fourPlayers", 9);
  Prefs::SetString("vehiclePurchased", "1100000000");
  // The second call finds all six keys present, so it must neither reset the changed values nor
  // add an entry.
  GameEnum::SetFirstRunKeys();
  EXPECT_EQ(Prefs::Entries().size(), 6u);
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 750);
  EXPECT_EQ(Prefs::GetInt("levelUnlocked_fourPlayers"), 9);
  EXPECT_EQ(Prefs::GetString("vehiclePurchased"), "1100000000");
}

TEST_F(SavedKeys, KeyConstantsEqualTheirNamesAndLookAlikeKeysStayApart) {
  EXPECT_EQ(GameEnum::totalCoins, "totalCoins");
  EXPECT_EQ(GameEnum::levelUnlocked_sixPlayers, "levelUnlocked_sixPlayers");
  // Keys are case-sensitive: MyCoins stays absent and returns its default of 100, even after
  // Mycoins has been written.
  EXPECT_EQ(Prefs::GetInt("MyCoins", 100), 100);
  Prefs::SetInt("Mycoins", Prefs::GetInt("Mycoins") + 100);
  EXPECT_EQ(Prefs::GetInt("MyCoins", 100), 100);
  EXPECT_EQ(Prefs::GetInt("Mycoins"), 100);
}

TEST_F(SavedKeys, DatesRoundTripOnTheirOwnKeys) {
  // One day and half an hour ahead, so a mix-up of the two keys would show in the values.
  DateTime spin = fixedNow_ + std::chrono::minutes(1440);
  DateTime daily = fixedNow_ + std::chrono::minutes(30);
  DateTimeExtension::SaveDate(spin);
  DateTimeExtension_New::SaveDate_New(daily);
  EXPECT_EQ(DateTimeExtension::GetSavedDate(), spin);
  EXPECT_EQ(DateTimeExtension_New::GetSavedDate_New(), daily);
  EXPECT_TRUE(Prefs::HasKey("SavedDate"));
  EXPECT_TRUE(Prefs::HasKey("SavedDatee"));

  Prefs::DeleteKey("SavedDatee");  // the daily reward's advance-one-day
  EXPECT_EQ(DateTimeExtension_New::GetSavedDate_New(), fixedNow_);
  EXPECT_EQ(DateTimeExtension::GetSavedDate(), spin);
}

TEST_F(SavedKeys, AbsentOrBrokenDatesReadAsNowAndBrokenOnesAreLogged) {
  EXPECT_EQ(DateTimeExtension::GetSavedDate(), fixedNow_);
  // A missing date is normal on a first run, so nothing is logged for it.
  EXPECT_TRUE(lines_.empty());
  for (const char* broken : {"", "not a date", "31/31/2026 10:00:00", "2026-02-30T10:00:00+00:00", "12/23/2026 13:00:00 PM",
                             "2026-12-23T10:00:00+99:00", "2026-12-23T10:00:00 trailing"}) {
    Prefs::SetString("SavedDate", broken);
    EXPECT_EQ(DateTimeExtension::GetSavedDate(), fixedNow_) << broken;
  }
  // Seven unreadable texts give one line each; the absent key above added none.
  EXPECT_EQ(lines_.size(), 7u);
  EXPECT_NE(lines_.back().find("SavedDate"), std::string::npos);
  Prefs::SetInt("SavedDatee", 5);  // wrong type
  EXPECT_EQ(DateTimeExtension_New::GetSavedDate_New(), fixedNow_);
}

TEST_F(SavedKeys, DatesTheClockCannotHoldReadAsNowAndTheEdgesStillRoundTrip) {
  // The clock ends at 2262-04-11T23:47:16.854775807Z; later dates used to wrap around into the past.
  for (const char* text :
       {"2262-04-11T23:47:17Z", "9999-12-31T23:59:59+14:00", "4052-12-26T15:08", "12/31/9999 11:59:59 PM",
        "31.12.2300 00:00:00", "1900-01-01T00:00:00+14:00", "1899-12-31T23:59:59Z"}) {
    // Before the first-of-1900 limit counts as unreadable too. Midnight at +14:00 on that day is
    // still 10:00 UTC on 31 December 1899, so the limit applies after the offset is taken off.
    EXPECT_FALSE(datetime::Parse(text)) << text;
    Prefs::SetString("SavedDate", text);
    EXPECT_EQ(DateTimeExtension::GetSavedDate(), fixedNow_) << text;
  }
  struct Edge {
    const char* text;
    long long secondsSinceEpoch;
  };
  // The last two edges are one instant: 19:00 at five hours behind UTC is midnight UTC, the
  // earliest time accepted.
  for (const Edge& edge : {Edge{"2262-04-11T23:47:16Z", 9'223'372'036}, Edge{"1900-01-01T00:00:00Z", -2'208'988'800},
                           Edge{"1899-12-31T19:00:00-05:00", -2'208'988'800}}) {
    auto parsed = datetime::Parse(edge.text);
    ASSERT_TRUE(parsed) << edge.text;
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(parsed->time_since_epoch()).count(),
              edge.secondsSinceEpoch)
        << edge.text;
    EXPECT_EQ(datetime::Parse(datetime::Format(*parsed)), parsed) << edge.text;
  }
}

TEST_F(SavedKeys, ReadsTheLocaleGeneralPatternsToo) {
  // Written by a phone in its locale's general pattern; read as local time.
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  // Months count from 0, so 11 is December.
  tm.tm_mon = 11;
  tm.tm_mday = 23;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 7;
  // Lets mktime work out whether daylight saving applies.
  tm.tm_isdst = -1;
  DateTime expected = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  // Day 23 can't be a month, so the two slash patterns can't be confused.
  for (const char* text : {"12/23/2026 1:45:07 PM", "23/12/2026 13:45:07", "23.12.2026 13:45:07", "2026-12-23 13:45:07",
                           "2026-12-23T13:45:07"}) {
    auto parsed = datetime::Parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, expected) << text;
  }
  EXPECT_EQ(datetime::Parse("2026-12-23T12:45:07Z"), datetime::Parse("2026-12-23T13:45:07+01:00"));
  // 12:05 AM is five past midnight and 12:05 PM five past noon, so they lie exactly twelve hours
  // apart.
  EXPECT_EQ(*datetime::Parse("12/23/2026 12:05:00 AM") + std::chrono::hours(12), *datetime::Parse("12/23/2026 12:05:00 PM"));
}

}  // namespace
