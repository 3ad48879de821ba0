#pragma once
// The analytics service: named events with or without parameters. Events are kept in memory (the newest
// maxEvents) and, once an output file is set, appended to it as JSON lines (time, name, parameters). Main thread only.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// An event's parameters in the order the caller gave them (reports are read in that order).
class AnalyticsParameters {
 public:
  using Entry = std::pair<std::string, std::string>;

  AnalyticsParameters() = default;
  AnalyticsParameters(std::initializer_list<Entry> entries);

  // A key given twice keeps its first place and its last value.
  void Set(std::string key, std::string value);
  // Throws std::out_of_range for a key the event does not carry.
  const std::string& at(std::string_view key) const;
  bool contains(std::string_view key) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

struct AnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
  double time = 0;  // Time::realtimeSinceStartup
};

class Analytics {
 public:
  static constexpr std::size_t maxEvents = 4096;
  // The standard event for a level reached, with the level in its parameter.
  static constexpr std::string_view EventLevelUp = "level_up";
  static constexpr std::string_view ParameterLevel = "level";

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
  static void LogEvent(std::string_view name, AnalyticsParameters parameters);

  // Appends every later event to this file (empty: memory only).
  static void SetOutputFile(std::string path);
  static const std::string& OutputFile();
  static const std::deque<AnalyticsEvent>& Events();
  static std::vector<AnalyticsEvent> EventsNamed(std::string_view name);
  static void Clear();
};

}  // namespace engine
