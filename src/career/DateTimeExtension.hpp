#pragma once
// Saved points in time for the lucky spin ("SavedDate") and the daily reward ("SavedDatee").
// Dates are written as ISO 8601 with the UTC offset ("2026-12-23T13:45:00+01:00"), which survives a change of
// the device's language or time zone. Reading also accepts the general date-and-time pattern of the usual
// locales ("12/23/2026 1:45:00 PM", "23.12.2026 13:45:00", "2026-12-23 13:45:00"). A missing or unreadable
// date reads as now, so a timer computed from it has already expired; an unreadable one is logged.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

using DateTime = std::chrono::system_clock::time_point;

namespace datetime {
// The wall clock the game reads; replaceable for tests and scripts (an empty source is the system clock).
DateTime Now();
void SetNow(std::function<DateTime()> now);
void SetNowForTests(std::function<DateTime()> now);
std::string Format(DateTime value);
std::optional<DateTime> Parse(std::string_view text);
}  // namespace datetime

class DateTimeExtension {
 public:
  static constexpr std::string_view kKey = "SavedDate";
  static void SaveDate(DateTime value, std::string_view key = kKey);
  static DateTime GetSavedDate();
};

class DateTimeExtension_New {
 public:
  static constexpr std::string_view kKey = "SavedDatee";
  static void SaveDate_New(DateTime value, std::string_view key = kKey);
  static DateTime GetSavedDate_New();
};

}  // namespace game
