#pragma once
// The attribution service: paid-impression reports, kept in memory (the newest maxReports) and, once an
// output file is set, appended to it as JSON lines. Main thread only.
#include <cstddef>
#include <deque>
#include <string>

namespace engine {

struct AdImpressionReport {
  std::string network;    // network or ad-source name
  std::string unit;       // placement or unit identifier
  std::string placement;  // empty when the SDK names none
  int adType = 0;
  double revenue = 0;  // thousandths of the currency unit
  std::string currency;
  std::string platform;  // the serving SDK
  double time = 0;       // Time::realtimeSinceStartup, filled in on report
};

class Attribution {
 public:
  static constexpr std::size_t maxReports = 1024;

  static void ReportAdImpression(AdImpressionReport report);
  static void SetOutputFile(std::string path);
  static const std::deque<AdImpressionReport>& Reports();
  static void Clear();
};

}  // namespace engine
