#include "platform/services/analytics/Analytics.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace engine {
namespace {

struct State {
  std::deque<AnalyticsEvent> events;
  std::string file;
  bool warned = false;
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
  if (!s.file.empty()) {
    std::ofstream out(s.file, std::ios::app);
    if (out) {
      nlohmann::json line{{"event", event.name}, {"time", event.time}, {"parameters", event.parameters}};
      out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else if (!s.warned) {
      s.warned = true;
      Log::Warning("Analytics: cannot append to {}", s.file);
    }
  }
  s.events.push_back(std::move(event));
  while (s.events.size() > maxEvents) s.events.pop_front();
}

void Analytics::SetOutputFile(std::string path) {
  S().file = std::move(path);
  S().warned = false;
}

const std::deque<AnalyticsEvent>& Analytics::Events() { return S().events; }

std::vector<AnalyticsEvent> Analytics::EventsNamed(std::string_view name) {
  std::vector<AnalyticsEvent> out;
  for (auto& e : S().events)
    if (e.name == name) out.push_back(e);
  return out;
}

void Analytics::Clear() { S().events.clear(); }

}  // namespace engine
