#pragma once
// Engine log: levels, a replaceable handler and a notice that every handled message raises.
// All calls come from the main thread except Log::Write from workers, which is serialised internally.
#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Info = 0, Warning = 1, Error = 2, Exception = 3 };
const char* LogTypeName(LogType type);

// Where log lines go. The default handler writes to stderr and raises Log's message notice;
// a game may install one that discards everything.
class LogHandler {
 public:
  virtual ~LogHandler() = default;
  virtual void LogFormat(LogType type, std::string_view context, std::string_view message) = 0;
  virtual void LogException(const std::exception& exception, std::string_view context) = 0;
};

class Log {
 public:
  using Listener = std::function<void(std::string_view message, std::string_view stackTrace, LogType type)>;
  using ListenerId = std::size_t;

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Error, fmt::format(format, std::forward<Args>(args)...));
  }
  static void Exception(const std::exception& e, std::string_view context = {});

  static void Write(LogType type, std::string_view message);
  // Text from outside (a page, a peer) as it may go into a line: control characters written as \xNN, so
  // it can neither start a line of its own nor rewrite the terminal.
  static std::string Printable(std::string_view text);

  // The handler is owned by the log from then on; nullptr restores the default one.
  static void SetHandler(std::unique_ptr<LogHandler> handler);
  static LogHandler& Handler();

  // The application's log-message notice (raised by the default handler only).
  static ListenerId Subscribe(Listener listener);
  static void Unsubscribe(ListenerId id);
  static void RaiseMessageNotice(std::string_view message, std::string_view stackTrace, LogType type);

  // Engine-internal tap that sees every line whatever the handler does: automation and reports use it.
  using Tap = std::function<void(LogType type, std::string_view message)>;
  static ListenerId AddTap(Tap tap);
  static void RemoveTap(ListenerId id);
  static std::array<std::size_t, 4> Counts();
  static void ResetCounts();

  // Silences the default handler's stderr output (tests); the notice still fires.
  static void SetEcho(bool echo);
};

}  // namespace engine
