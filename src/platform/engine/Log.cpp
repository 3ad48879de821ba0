/*
 * Counts each log line, shows it to the taps and then hands it to the handler. The default handler
 * prints it and passes it to the listeners; another handler reaches them only by calling
 * RaiseMessageNotice itself. One process-wide state sits behind one mutex, which stays held while
 * the callbacks run, so lines from different threads do not interleave.
 */
#include "platform/engine/Log.hpp"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  // Recursive because the default handler calls RaiseMessageNotice, which locks again while Write
  // still holds the mutex. Callbacks can also log or unsubscribe on the same thread.
  std::recursive_mutex mutex;
  std::unique_ptr<LogHandler> handler;
  std::vector<std::pair<Log::ListenerId, Log::Listener>> listeners;
  std::vector<std::pair<Log::ListenerId, Log::Tap>> taps;
  // Indexed by the LogType value, 0 to 3, so a new level needs a larger array.
  std::array<std::size_t, 4> counts{};
  // Shared by listeners and taps, so no id is given out for both.
  Log::ListenerId nextId = 1;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

class DefaultLogHandler final : public LogHandler {
 public:
  void LogFormat(LogType type, std::string_view, std::string_view message) override {
    if (State().echo) std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
    Log::RaiseMessageNotice(message, {}, type);
  }
  void LogException(const std::exception& exception, std::string_view context) override {
    std::string line = context.empty() ? std::string(exception.what()) : fmt::format("{}: {}", context, exception.what());
    LogFormat(LogType::Exception, context, line);
  }
};

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
  }
  return "?";
}

LogHandler& Log::Handler() {
  auto& s = State();
  // Built on first use, and again after SetHandler(nullptr).
  if (!s.handler) s.handler = std::make_unique<DefaultLogHandler>();
  return *s.handler;
}

void Log::SetHandler(std::unique_ptr<LogHandler> handler) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.handler = std::move(handler);
}

std::string Log::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character; the cast keeps it as text.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      out += fmt::format("\\x{:02X}", byte);
    else
      out += c;
  }
  return out;
}

void Log::Write(LogType type, std::string_view message) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.counts[static_cast<std::size_t>(type)]++;
  // Walks a copy, because a tap may add or remove taps while it runs. One removed midway still
  // gets the current line.
  for (auto& [id, tap] : std::vector(s.taps)) tap(type, message);
  Handler().LogFormat(type, {}, message);
}

void Log::Exception(const std::exception& e, std::string_view context) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.counts[static_cast<std::size_t>(LogType::Exception)]++;
  // Built for the taps only; the handler gets the exception and context separately. Context "Load"
  // and text "bad" give "Load: bad".
  std::string line = context.empty() ? std::string(e.what()) : fmt::format("{}: {}", context, e.what());
  for (auto& [id, tap] : std::vector(s.taps)) tap(LogType::Exception, line);
  Handler().LogException(e, context);
}

Log::ListenerId Log::Subscribe(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

void Log::Unsubscribe(ListenerId id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::RaiseMessageNotice(std::string_view message, std::string_view stackTrace, LogType type) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (auto& [id, listener] : std::vector(s.listeners)) listener(message, stackTrace, type);
}

Log::ListenerId Log::AddTap(Tap tap) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.taps.emplace_back(s.nextId, std::move(tap));
  return s.nextId++;
}

void Log::RemoveTap(ListenerId id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.taps, [id](const auto& entry) { return entry.first == id; });
}

std::array<std::size_t, 4> Log::Counts() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.counts;
}

void Log::ResetCounts() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.counts = {};
}

void Log::SetEcho(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace engine
