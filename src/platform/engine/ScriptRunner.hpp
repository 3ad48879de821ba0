#pragma once
// Runs an automation script between frames, one command a line ('#' starts a comment):
//   wait SECONDS | frames N | press NAME | touch NAME down|up | key KEY down|up
//   set-pref KEY int|float|string VALUE | expect-scene NAME | expect-active NAME | expect-inactive NAME
//   expect-text NAME TEXT | expect-pref KEY VALUE | expect-log TEXT | wait-active NAME SECONDS
//   wait-scene NAME SECONDS | screenshot FILE | dump-prefs | app-state background|foreground | quit
//   resize WIDTH HEIGHT (the window, or the headless screen, in pixels)
// Arguments may be double-quoted to hold spaces; TEXT and VALUE take the rest of the line. A UTF-8 byte-order
// mark at the start is skipped.
// Waits count simulated wall-clock seconds: frames keep running whatever the time scale.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
  int line = 0;
  std::string text;  // the line as written, without its comment
  std::string verb;
  std::vector<std::string> args;
  // The line from the first, second or third argument on, for TEXT / VALUE that may hold spaces.
  std::string rest;
  std::string restFromSecond;
  std::string restFromThird;
};

// What the runner needs from the modules that exist; unset hooks make their commands fail cleanly.
struct ScriptHooks {
  std::function<bool(const std::string& name, bool down)> touch;
  std::function<bool(const std::string& key, bool down)> key;
  std::function<bool(const std::string& file, std::string* why)> screenshot;
  std::function<bool(int width, int height, std::string* why)> resize;
};

class ScriptRunner {
 public:
  enum class Status { Running, Finished, Failed };

  // Parses the script; a syntax error is reported like a failed expectation.
  static std::unique_ptr<ScriptRunner> FromFile(const std::string& path, std::string& error);
  static std::unique_ptr<ScriptRunner> FromText(const std::string& text, std::string& error);

  void SetHooks(ScriptHooks hooks) { hooks_ = std::move(hooks); }
  void SetOutput(std::ostream* out) { out_ = out; }

  // Runs commands until one needs frames to pass. Call once before every frame.
  Status BeforeFrame(double realtimeNow);
  Status status() const { return status_; }
  const std::string& failure() const { return failure_; }
  // The command in progress or next, as "line 12: wait 30"; "the end" once every command ran.
  std::string Position() const;

  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

 private:
  ScriptRunner();
  bool Execute(const ScriptCommand& cmd, double now);  // true: go on with the next command now
  void Fail(const ScriptCommand& cmd, const std::string& expected, const std::string& got);

  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  Status status_ = Status::Running;
  std::string failure_;
  ScriptHooks hooks_;
  std::ostream* out_ = nullptr;
  // The command in progress while frames run.
  bool waiting_ = false;
  double waitUntil_ = 0;
  long framesLeft_ = 0;
  std::vector<std::string> logLines_;
  std::size_t logTap_ = 0;
};

}  // namespace engine
