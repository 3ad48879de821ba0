#pragma once
// Crash reporting, simulated: once switched on, every exception that escaped a callback (the engine logs
// those) and an exception that ends the program are recorded as fatal reports and logged as such.
// Main thread only, except the end-of-program report.
#include <string>
#include <vector>

namespace engine {

class CrashReporting {
 public:
  static void SetReportUncaughtExceptionsAsFatal(bool on);
  static bool ReportUncaughtExceptionsAsFatal();
  static std::vector<std::string> FatalReports();
  // Switches it off and forgets the reports (tests).
  static void Reset();
};

}  // namespace engine
