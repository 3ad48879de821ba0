#pragma once
// The analytics service: named events with or without parameters. Events are kept in memory (the newest
// maxEvents) and, once an output file is set, appended to it as JSON lines (time, name, parameters). Main thread only.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  std::string name;
  std::map<std::string, std::string> parameters;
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
  static void LogEvent(std::string_view name, std::map<std::string, std::string> parameters);

  // Appends every later event to this file (empty: memory only).
  static void SetOutputFile(std::string path);
  static const std::string& OutputFile();
  static const std::deque<AnalyticsEvent>& Events();
  static std::vector<AnalyticsEvent> EventsNamed(std::string_view name);
  static void Clear();
};

}  // namespace engine
