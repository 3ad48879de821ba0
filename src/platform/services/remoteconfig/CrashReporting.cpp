/*
 * Collects fatal reports through two hooks that are installed and removed together: a log tap for
 * lines of type Exception and a terminate handler. Both end in Record, which stores the text under
 * the mutex and logs it.
 */
#include "platform/services/remoteconfig/CrashReporting.hpp"

#include <exception>
#include <mutex>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  bool on = false;
  Log::ListenerId tap = 0;
  std::vector<std::string> reports;
  std::terminate_handler previous = nullptr;
};

State& S() {
  static State state;
  return state;
}

void Record(const std::string& what) {
  {
    // The mutex is not recursive, so it is released before logging; a FatalReports call reached
    // from the logger would otherwise lock it twice on one thread.
    std::lock_guard lock(S().mutex);
    S().reports.push_back(what);
  }
  Log::Error("Crash report (fatal): {}", what);
}

// An exception nobody caught: reported before the program ends the way it would have.
[[noreturn]] void OnTerminate() {
  // Stands when terminate was reached with no current exception, as when a joinable std::thread is
  // destroyed.
  std::string what = "the program ended without an exception";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = std::string("uncaught exception: ") + e.what();
    } catch (...) {
      what = "uncaught exception of an unknown type";
    }
  }
  Record(what);
  if (S().previous) S().previous();
  std::abort();
}

}  // namespace

void CrashReporting::SetReportUncaughtExceptionsAsFatal(bool on) {
  auto& s = S();
  // Switching on twice must do nothing: a second set_terminate would return OnTerminate itself as
  // `previous`, and the handler would then call itself without end.
  if (on == s.on) return;
  s.on = on;
  if (on) {
    s.tap = Log::AddTap([](LogType type, std::string_view line) {
      if (type == LogType::Exception) Record(std::string(line));
    });
    s.previous = std::set_terminate(OnTerminate);
  } else {
    Log::RemoveTap(s.tap);
    s.tap = 0;
    std::set_terminate(s.previous);
    s.previous = nullptr;
  }
}

bool CrashReporting::ReportUncaughtExceptionsAsFatal() { return S().on; }

std::vector<std::string> CrashReporting::FatalReports() {
  std::lock_guard lock(S().mutex);
  return S().reports;
}

void CrashReporting::Reset() {
  SetReportUncaughtExceptionsAsFatal(false);
  std::lock_guard lock(S().mutex);
  S().reports.clear();
}

}  // namespace engine
