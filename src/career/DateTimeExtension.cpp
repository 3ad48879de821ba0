/*
 * Turns points in time into text and back for storage in Prefs, and supplies the current time from
 * a replaceable source. Format writes local time with its UTC offset. Parse tries the ISO form
 * first and then the slash, dot or dash dates; both read through Scanner, check the fields with
 * ValidDate and convert through FromUtc or FromLocal. The two extension classes at the end save
 * with Format and load through Load, which falls back to the current time.
 */
#include "career/DateTimeExtension.hpp"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <ctime>

#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"

namespace game {
namespace datetime {
namespace {

// A static inside the function is built on first use, so it is ready even for callers that run
// during static initialisation. While it is empty, Now uses the system clock.
std::function<DateTime()>& NowSource() {
  static std::function<DateTime()> source;
  return source;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month lengths before it regular.
  y -= m <= 2;
  // Rounds down for negative years too, so the year within the 400-year era stays in 0..399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: April is month 1 here, and (153 + 2) / 5 gives the 31 days of March before
  // it.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01, which therefore
  // comes out as 0.
  return static_cast<long long>(era) * 146097 + static_cast<long long>(doe) - 719468;
}

bool ValidDate(int y, int m, int d, int hh, int mm, int ss) {
  static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1899 too: the first hours of 1900 in UTC are still 1899 in the zones behind it.
  if (y < 1899 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[static_cast<std::size_t>(m - 1)]) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The table allows 29 days in February, so common years are refused here.
  if (m == 2 && d == 29 && !leap) return false;
  // Second 60 is accepted for leap seconds and runs over into the next minute.
  return hh >= 0 && hh < 24 && mm >= 0 && mm < 60 && ss >= 0 && ss < 61;
}

// From 1900-01-01T00:00:00Z (nothing earlier is a game's date) to the end of the clock, which counts
// nanoseconds in 64 bits and ends in April 2262.
std::optional<DateTime> FromSeconds(long long seconds) {
  constexpr long long kFirst = -2'208'988'800;
  constexpr long long kLast = std::chrono::duration_cast<std::chrono::seconds>(DateTime::duration::max()).count();
  // Tested before the conversion to the clock's nanoseconds, which would overflow for the later
  // years ValidDate lets through.
  if (seconds < kFirst || seconds > kLast) return std::nullopt;
  return DateTime(std::chrono::seconds(seconds));
}

// Local civil time to a point in time, through the C library's time zone rules.
std::optional<DateTime> FromLocal(int y, int m, int d, int hh, int mm, int ss) {
  if (!ValidDate(y, m, d, hh, mm, ss)) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = hh;
  tm.tm_min = mm;
  tm.tm_sec = ss;
  // A negative value asks mktime to work out from the zone's rules whether summer time applies.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return FromSeconds(t);
}

std::optional<DateTime> FromUtc(int y, int m, int d, int hh, int mm, int ss, int offsetMinutes) {
  if (!ValidDate(y, m, d, hh, mm, ss)) return std::nullopt;
  // The offset is subtracted to reach UTC: 13:00 with +02:00 becomes 11:00.
  long long seconds = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) * 86400LL + hh * 3600 +
                      mm * 60 + ss - offsetMinutes * 60LL;
  return FromSeconds(seconds);
}

// A tiny scanner over the text: numbers, single separators, words.
struct Scanner {
  std::string_view s;
  std::size_t i = 0;
  void Spaces() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  // Stops at maxDigits and leaves further digits for the next step, which then fails on them.
  // `out` is written even when too few digits were found.
  bool Number(int& out, int minDigits, int maxDigits) {
    int digits = 0;
    long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < maxDigits) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++digits;
    }
    out = static_cast<int>(v);
    return digits >= minDigits;
  }
  bool Char(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool End() {
    Spaces();
    return i == s.size();
  }
};

std::optional<DateTime> ParseIso(std::string_view text) {
  Scanner sc{text};
  int y, mo, d, h, mi, se = 0;
  sc.Spaces();
  if (!sc.Number(y, 4, 4) || !sc.Char('-') || !sc.Number(mo, 2, 2) || !sc.Char('-') || !sc.Number(d, 2, 2))
    return std::nullopt;
  if (!sc.Char('T') && !sc.Char(' ')) return std::nullopt;
  if (!sc.Number(h, 2, 2) || !sc.Char(':') || !sc.Number(mi, 2, 2)) return std::nullopt;
  if (sc.Char(':') && !sc.Number(se, 2, 2)) return std::nullopt;
  if (sc.Char('.')) {
    int frac = 0;
    // A fraction of a second has to be well formed, but its value is dropped.
    if (!sc.Number(frac, 1, 9)) return std::nullopt;
  }
  if (sc.Char('Z')) return sc.End() ? FromUtc(y, mo, d, h, mi, se, 0) : std::nullopt;
  bool plus = sc.Char('+');
  if (plus || sc.Char('-')) {
    int oh = 0, om = 0;
    if (!sc.Number(oh, 2, 2)) return std::nullopt;
    // The colon is optional, so "+0200" and "+02:00" mean the same.
    sc.Char(':');
    if (!sc.Number(om, 2, 2) || oh > 14 || om > 59) return std::nullopt;
    int offset = (oh * 60 + om) * (plus ? 1 : -1);
    return sc.End() ? FromUtc(y, mo, d, h, mi, se, offset) : std::nullopt;
  }
  // Text without a zone is taken as local time.
  return sc.End() ? FromLocal(y, mo, d, h, mi, se) : std::nullopt;
}

// "12/23/2026 1:45:00 PM" (month first, 12-hour clock) or "23/12/2026 13:45:00" and "23.12.2026 13:45:00"
// (day first, 24-hour clock).
std::optional<DateTime> ParseGeneral(std::string_view text) {
  Scanner sc{text};
  int a, b, y, h, mi, se = 0;
  sc.Spaces();
  if (!sc.Number(a, 1, 2)) return std::nullopt;
  // The first separator is remembered because the second must match it; "23/12.2026" is refused.
  char sep = sc.i < text.size() ? text[sc.i] : '\0';
  if (sep != '/' && sep != '.' && sep != '-') return std::nullopt;
  ++sc.i;
  if (!sc.Number(b, 1, 2) || !sc.Char(sep) || !sc.Number(y, 4, 4)) return std::nullopt;
  sc.Spaces();
  if (!sc.Number(h, 1, 2) || !sc.Char(':') || !sc.Number(mi, 2, 2)) return std::nullopt;
  if (sc.Char(':') && !sc.Number(se, 2, 2)) return std::nullopt;
  sc.Spaces();
  std::string rest(text.substr(sc.i));
  for (auto& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  if (rest == "AM" || rest == "PM") {
    if (h < 1 || h > 12) return std::nullopt;
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    h = h % 12 + (rest == "PM" ? 12 : 0);
    return FromLocal(y, a, b, h, mi, se);  // the 12-hour clock goes with month first
  }
  if (!rest.empty()) return std::nullopt;
  if (sep == '/' && a <= 12 && b > 12) return FromLocal(y, a, b, h, mi, se);  // plainly month first
  // What is left is day first, including ambiguous dates: "5/6/2026 13:00" is 5 June.
  return FromLocal(y, b, a, h, mi, se);
}

}  // namespace

DateTime Now() {
  auto& source = NowSource();
  return source ? source() : std::chrono::system_clock::now();
}

// An empty function brings back the system clock.
void SetNow(std::function<DateTime()> now) { NowSource() = std::move(now); }

void SetNowForTests(std::function<DateTime()> now) { SetNow(std::move(now)); }

std::string Format(DateTime value) {
  std::time_t t = std::chrono::system_clock::to_time_t(value);
  std::tm local{};
  localtime_r(&t, &local);
  long offset = local.tm_gmtoff / 60;
  char sign = offset < 0 ? '-' : '+';
  // The sign is printed apart, so the hours and minutes must be positive: -210 minutes gives
  // "-03:30".
  if (offset < 0) offset = -offset;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60, offset % 60);
}

std::optional<DateTime> Parse(std::string_view text) {
  // The forms cannot be confused: ISO needs four digits before its first separator, the general
  // form takes at most two.
  if (auto iso = ParseIso(text)) return iso;
  return ParseGeneral(text);
}

}  // namespace datetime

namespace {

// Absent and unreadable dates both load as the current time, so a caller waiting for the moment
// finds it reached.
DateTime Load(std::string_view key) {
  if (!engine::Prefs::HasKey(key)) return datetime::Now();
  std::string text = engine::Prefs::GetString(key);
  if (auto parsed = datetime::Parse(text)) return *parsed;
  engine::Log::Warning("Saved date under {} could not be read (\"{}\"); treated as absent", key, text);
  return datetime::Now();
}

}  // namespace

void DateTimeExtension::SaveDate(DateTime value, std::string_view key) {
  engine::Prefs::SetString(key, datetime::Format(value));
}

DateTime DateTimeExtension::GetSavedDate() { return Load(kKey); }

void DateTimeExtension_New::SaveDate_New(DateTime value, std::string_view key) {
  engine::Prefs::SetString(key, datetime::Format(value));
}

// Looks under kKey alone; a date saved under another key is not found here.
DateTime DateTimeExtension_New::GetSavedDate_New() { return Load(kKey); }

}  // namespace game
