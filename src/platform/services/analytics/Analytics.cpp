#include "platform/services/analytics/Analytics.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/Time.hpp"
#include "platform/services/analytics/JsonLines.hpp"

namespace engine {
namespace {

struct State {
  std::deque<AnalyticsEvent> events;
  JsonLinesFile file{"Analytics"};
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void Analytics::LogEvent(std::string_view name) { LogEvent(name, std::map<std::string, std::string>{}); }

void Analytics::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  LogEvent(name, std::map<std::string, std::string>{{std::string(parameter), std::string(value)}});
}

void Analytics::LogEvent(std::string_view name, std::map<std::string, std::string> parameters) {
  auto& s = S();
  AnalyticsEvent event{std::string(name), std::move(parameters), Time::realtimeSinceStartup};
  s.file.Append({{"time", event.time}, {"name", event.name}, {"parameters", event.parameters}});
  s.events.push_back(std::move(event));
  while (s.events.size() > maxEvents) s.events.pop_front();
}

void Analytics::SetOutputFile(std::string path) { S().file.SetPath(std::move(path)); }

const std::string& Analytics::OutputFile() { return S().file.path(); }

const std::deque<AnalyticsEvent>& Analytics::Events() { return S().events; }

std::vector<AnalyticsEvent> Analytics::EventsNamed(std::string_view name) {
  std::vector<AnalyticsEvent> out;
  for (auto& e : S().events)
    if (e.name == name) out.push_back(e);
  return out;
}

void Analytics::Clear() { S().events.clear(); }

}  // namespace engine
