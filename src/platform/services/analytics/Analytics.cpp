/*
 * Stamps each reported event with the time since startup, writes it as one JSON line and keeps it
 * in a bounded queue. The shorter LogEvent forms wrap their arguments and end in the one that
 * takes AnalyticsParameters, which does the work. The queue and the output file share one static
 * State. The queries read only the queue, so they miss events that were pushed out or cleared even
 * when the file still holds them.
 */
#include "platform/services/analytics/Analytics.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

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

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) Set(entry.first, entry.second);
}

// The linear search over a vector keeps the caller's order, which a sorted map would lose. Setting
// a=1, b=2, a=3 leaves a=3, b=2.
void AnalyticsParameters::Set(std::string key, std::string value) {
  for (Entry& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

const std::string& AnalyticsParameters::at(std::string_view key) const {
  for (const Entry& entry : entries_)
    if (entry.first == key) return entry.second;
  throw std::out_of_range("analytics parameter \"" + std::string(key) + "\" is not set");
}

bool AnalyticsParameters::contains(std::string_view key) const {
  for (const Entry& entry : entries_)
    if (entry.first == key) return true;
  return false;
}

void Analytics::LogEvent(std::string_view name) { LogEvent(name, AnalyticsParameters{}); }

void Analytics::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  LogEvent(name, AnalyticsParameters{{std::string(parameter), std::string(value)}});
}

void Analytics::LogEvent(std::string_view name, AnalyticsParameters parameters) {
  auto& s = S();
  AnalyticsEvent event{std::string(name), std::move(parameters), Time::realtimeSinceStartup};
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : event.parameters) values[key] = value;
  nlohmann::ordered_json line;
  line["time"] = event.time;
  line["name"] = event.name;
  line["parameters"] = std::move(values);
  // Written before the event is moved into the queue. The result is ignored, so a failed write
  // still leaves the event in memory.
  s.file.Append(line);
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

// Empties the queue only; the output file stays set and keeps its lines.
void Analytics::Clear() { S().events.clear(); }

}  // namespace engine
