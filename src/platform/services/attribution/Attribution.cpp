/*
 * Stamps each ad impression report with the time since startup, writes it as a JSON line and keeps
 * it in a bounded queue, with queue and file held in one static State.
 */
#include "platform/services/attribution/Attribution.hpp"

#include "platform/engine/Time.hpp"
#include "platform/services/analytics/JsonLines.hpp"

namespace engine {
namespace {

struct State {
  std::deque<AdImpressionReport> reports;
  JsonLinesFile file{"Attribution"};
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void Attribution::ReportAdImpression(AdImpressionReport report) {
  auto& s = S();
  // Overwrites whatever time the caller set.
  report.time = Time::realtimeSinceStartup;
  // The line is built while the report still owns its strings; the move into the queue below
  // empties them.
  s.file.Append(nlohmann::ordered_json{{"time", report.time},
                 {"network", report.network},
                 {"unit", report.unit},
                 {"placement", report.placement},
                 {"adType", report.adType},
                 {"revenue", report.revenue},
                 {"currency", report.currency},
                 {"platform", report.platform}});
  s.reports.push_back(std::move(report));
  while (s.reports.size() > maxReports) s.reports.pop_front();
}

void Attribution::SetOutputFile(std::string path) { S().file.SetPath(std::move(path)); }

const std::deque<AdImpressionReport>& Attribution::Reports() { return S().reports; }

// Drops the reports in memory only; the output file and its path stay.
void Attribution::Clear() { S().reports.clear(); }

}  // namespace engine
