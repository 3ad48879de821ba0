/*
 * Parses a script up front into commands, then plays them between frames. FromText checks verbs,
 * argument counts and some argument values before anything runs; the other values are checked when
 * Execute reaches them. BeforeFrame runs commands in order until one has to wait, fails or quits.
 * A waiting command is executed again on the next call, with waiting_, waitUntil_ and framesLeft_
 * carrying its progress. A log tap gathers lines from the runner's construction on for expect-log
 * to search, and Fail ends the run with one message.
 */
#include "platform/engine/ScriptRunner.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Prefs.hpp"
#include "platform/services/banners/AppStateNotifier.hpp"

namespace engine {
namespace {

// Splits a line into words; "double quotes" keep spaces. Also returns where each word starts.
std::vector<std::pair<std::string, std::size_t>> Words(const std::string& line) {
  std::vector<std::pair<std::string, std::size_t>> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    // For a quoted word this is the place of the opening quote, so text cut from here still has
    // its quotes for Unquote to strip.
    std::size_t start = i;
    std::string word;
    // A quote groups words only where a word starts: a"b c" splits into a"b and c".
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') word += line[i++];
      if (i < line.size()) ++i;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    out.emplace_back(word, start);
  }
  return out;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

// Drops one outer pair of quotes after trimming. The size check keeps a lone quote from counting
// as both ends.
std::string Unquote(std::string s) {
  s = Trim(std::move(s));
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// stod throws on text without a number and on overflow; the used count refuses trailing text such
// as 12abc, and isfinite refuses inf and nan. On failure out may already have been changed.
bool ParseDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Needs the whole text to be a decimal number: from_chars takes no leading space or plus sign, and
// reports overflow through ec.
bool ParseLong(const std::string& s, long& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// Both bounds are inclusive. The high maximum is for verbs ending in free text, since unquoted
// text is split into one argument a word.
struct Arity {
  const char* verb;
  int min;
  int max;
};
constexpr Arity kVerbs[] = {
    {"wait", 1, 1},          {"frames", 1, 1},         {"press", 1, 1},         {"touch", 2, 2},
    {"key", 2, 2},           {"set-pref", 3, 1000},    {"expect-scene", 1, 1},  {"expect-active", 1, 1},
    {"expect-inactive", 1, 1}, {"expect-text", 1, 1000}, {"expect-pref", 2, 1000}, {"expect-log", 1, 1000},
    {"wait-active", 2, 2},   {"wait-scene", 2, 2},     {"screenshot", 1, 1},    {"dump-prefs", 0, 0},
    {"app-state", 1, 1},     {"quit", 0, 0},           {"resize", 2, 2},
};

// A side of a screen: a whole number of pixels from 16 to 16384.
std::optional<int> ScreenSide(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 16 || value > 16384) return std::nullopt;
  return value;
}

// The form that dump-prefs prints and expect-pref compares for int and string. A float gets its
// shortest exact form, so 0.1f reads 0.1.
std::string PrefValueText(const PrefsEntry& e) {
  switch (e.type) {
    case PrefsType::Int: return std::to_string(e.intValue);
    case PrefsType::Float: return fmt::format("{}", e.floatValue);
    case PrefsType::String: return e.stringValue;
  }
  return {};
}

std::optional<PrefsEntry> FindPref(const std::string& key) {
  for (auto& e : Prefs::Entries())
    if (e.key == key) return e;
  return std::nullopt;
}

}  // namespace

ScriptRunner::ScriptRunner() {
  // The tap captures this, so the destructor has to remove it before logLines_ goes away. The line
  // is copied because a string_view does not own its text.
  logTap_ = Log::AddTap([this](LogType, std::string_view line) { logLines_.emplace_back(line); });
}

ScriptRunner::~ScriptRunner() {
  if (logTap_) Log::RemoveTap(logTap_);
}

std::unique_ptr<ScriptRunner> ScriptRunner::FromFile(const std::string& path, std::string& error) {
  // Binary mode leaves the bytes as they are; FromText handles the byte-order mark and the \r of a
  // CRLF line end.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot read script {}", path);
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return FromText(buffer.str(), error);
}

// Stops at the first bad line with a null result and the reason in error, which is left untouched
// on success.
std::unique_ptr<ScriptRunner> ScriptRunner::FromText(const std::string& text, std::string& error) {
  std::unique_ptr<ScriptRunner> runner(new ScriptRunner());
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A '#' outside quotes starts a comment.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.erase(i);
        break;
      }
    }
    // The scan above leaves the loop early only outside quotes, so quoted is still true here only
    // if the line ended inside them.
    if (quoted) {
      error = fmt::format("script line {}: expected a closing quote, got the end of the line", number);
      return nullptr;
    }
    auto words = Words(line);
    // Blank and comment-only lines make no command but were counted above, so messages match the
    // file's own numbering.
    if (words.empty()) continue;
    ScriptCommand cmd;
    cmd.line = number;
    cmd.text = Trim(line);
    cmd.verb = words[0].first;
    for (std::size_t i = 1; i < words.size(); ++i) cmd.args.push_back(words[i].first);
    // The rest is cut from the line itself, not joined from args, so inner spacing survives: in
    // set-pref name string Ann Lee, the fourth word starts at Ann and restFromThird becomes Ann
    // Lee.
    if (words.size() > 1) cmd.rest = Unquote(line.substr(words[1].second));
    if (words.size() > 2) cmd.restFromSecond = Unquote(line.substr(words[2].second));
    if (words.size() > 3) cmd.restFromThird = Unquote(line.substr(words[3].second));
    const Arity* arity = nullptr;
    for (auto& a : kVerbs)
      if (cmd.verb == a.verb) arity = &a;
    if (!arity) {
      error = fmt::format("script line {}: expected a command, got \"{}\"", number, cmd.verb);
      return nullptr;
    }
    int n = static_cast<int>(cmd.args.size());
    if (n < arity->min || n > arity->max) {
      error = fmt::format("script line {}: expected {} argument(s) for {}, got {}", number, arity->min, cmd.verb, n);
      return nullptr;
    }
    if (cmd.verb == "set-pref" && cmd.args[0].empty()) {
      error = fmt::format("script line {}: expected a preference key, got an empty one", number);
      return nullptr;
    }
    // Execute takes anything other than background as foreground, so a misspelt state has to be
    // refused here.
    if (cmd.verb == "app-state" && cmd.args[0] != "background" && cmd.args[0] != "foreground") {
      error = fmt::format("script line {}: expected background or foreground, got \"{}\"", number, cmd.args[0]);
      return nullptr;
    }
    if (cmd.verb == "resize" && (!ScreenSide(cmd.args[0]) || !ScreenSide(cmd.args[1]))) {
      error = fmt::format("script line {}: expected a width and a height from 16 to 16384 pixels, got {} x {}",
                          number, cmd.args[0], cmd.args[1]);
      return nullptr;
    }
    runner->commands_.push_back(std::move(cmd));
  }
  return runner;
}

void ScriptRunner::Fail(const ScriptCommand& cmd, const std::string& expected, const std::string& got) {
  status_ = Status::Failed;
  failure_ = fmt::format("script line {}: expected {}, got {}", cmd.line, expected, got);
}

// next_ moves on only after a command completes, so during a wait, or after a failure, this still
// names that command.
std::string ScriptRunner::Position() const {
  if (next_ >= commands_.size()) return "the end";
  return fmt::format("line {}: {}", commands_[next_].line, commands_[next_].text);
}

// Commands that need no frames run back to back within one call. Once the status is Finished or
// Failed, further calls run nothing and return it again.
ScriptRunner::Status ScriptRunner::BeforeFrame(double now) {
  while (status_ == Status::Running) {
    if (next_ >= commands_.size()) {
      status_ = Status::Finished;
      break;
    }
    if (!Execute(commands_[next_], now)) break;  // frames must run first
    if (status_ == Status::Running) ++next_;
  }
  return status_;
}

bool ScriptRunner::Execute(const ScriptCommand& cmd, double now) {
  const std::string& verb = cmd.verb;
  const auto& a = cmd.args;
  auto activeNamed = [](const std::string& name) { return GameObject::Find(name); };
  auto sceneName = [] { return Engine::Get().activeScene().name(); };

  if (verb == "wait" || verb == "frames") {
    // Only the first pass reads the argument and sets the target; later passes just test it.
    if (!waiting_) {
      if (verb == "wait") {
        double seconds = 0;
        if (!ParseDouble(a[0], seconds) || seconds < 0) {
          Fail(cmd, "a number of seconds", a[0]);
          return false;
        }
        waitUntil_ = now + seconds;
        // -1 marks a timed wait, which is how the test below tells it from a frame count.
        framesLeft_ = -1;
      } else {
        long n = 0;
        if (!ParseLong(a[0], n) || n < 0) {
          Fail(cmd, "a number of frames", a[0]);
          return false;
        }
        framesLeft_ = n;
      }
      waiting_ = true;
    }
    // With frames 2, the calls see 2, 1 and 0, so two frames run before the third call goes on.
    // The 1e-9 absorbs rounding in summed time: 0.9999999999 ends a wait set for 1.
    bool done = framesLeft_ >= 0 ? framesLeft_ == 0 : now + 1e-9 >= waitUntil_;
    if (done) {
      // Cleared so that the next wait sets its own target instead of taking over this one.
      waiting_ = false;
      return true;
    }
    if (framesLeft_ > 0) --framesLeft_;
    return false;
  }

  if (verb == "wait-active" || verb == "wait-scene") {
    double seconds = 0;
    if (!ParseDouble(a[1], seconds) || seconds < 0) {
      Fail(cmd, "a number of seconds", a[1]);
      return false;
    }
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = now + seconds;
    }
    // Tested before the deadline, so a condition met on the last pass still counts, and a limit of
    // 0 seconds passes if it already holds.
    bool reached = verb == "wait-active" ? activeNamed(a[0]) != nullptr : sceneName() == a[0];
    if (reached) {
      waiting_ = false;
      return true;
    }
    if (now + 1e-9 >= waitUntil_) {
      waiting_ = false;
      if (verb == "wait-active")
        Fail(cmd, fmt::format("{} active within {} s", a[0], a[1]), "it was not");
      else
        Fail(cmd, fmt::format("scene {} within {} s", a[0], a[1]), fmt::format("scene {}", sceneName()));
      return false;
    }
    return false;
  }

  if (verb == "press") {
    GameObject* obj = activeNamed(a[0]);
    if (!obj) {
      Fail(cmd, fmt::format("an active button {}", a[0]), "none");
      return false;
    }
    // The first enabled component that accepts the press ends the search; one that refuses lets
    // the next be tried.
    for (auto& c : obj->components())
      if (auto* p = dynamic_cast<Pressable*>(c.get()); p && c->isActiveAndEnabled())
        if (p->Press()) return true;
    Fail(cmd, fmt::format("a pressable {}", a[0]), "nothing that could be pressed");
    return false;
  }

  if (verb == "touch" || verb == "key") {
    if (a[1] != "down" && a[1] != "up") {
      Fail(cmd, "down or up", a[1]);
      return false;
    }
    auto& hook = verb == "touch" ? hooks_.touch : hooks_.key;
    // An unset hook and a hook that returns false fail in the same way.
    if (!hook || !hook(a[0], a[1] == "down")) {
      Fail(cmd, fmt::format("{} {} to be possible", verb, a[0]), "no such target");
      return false;
    }
    return true;
  }

  if (verb == "set-pref") {
    const std::string& type = a[1];
    const std::string& value = cmd.restFromThird;
    if (type == "int") {
      long v = 0;
      // long has 64 bits on some platforms, where 3000000000 parses well, so the range is checked
      // before narrowing.
      if (!ParseLong(value, v) || v < INT32_MIN || v > INT32_MAX) {
        Fail(cmd, "a 32-bit integer", value);
        return false;
      }
      Prefs::SetInt(a[0], static_cast<std::int32_t>(v));
    } else if (type == "float") {
      double v = 0;
      // 1e39 is a finite double but has no finite float, so the narrowed value is checked as well.
      if (!ParseDouble(value, v) || !std::isfinite(static_cast<float>(v))) {
        Fail(cmd, "a number within a float's range", value);
        return false;
      }
      Prefs::SetFloat(a[0], static_cast<float>(v));
    } else if (type == "string") {
      Prefs::SetString(a[0], value);
    } else {
      Fail(cmd, "int, float or string", type);
      return false;
    }
    return true;
  }

  if (verb == "expect-scene") {
    if (sceneName() != a[0]) Fail(cmd, fmt::format("scene {}", a[0]), fmt::format("scene {}", sceneName()));
    // Fail changes the status, so a failed check returns false and stops the loop, while a passed
    // one goes on at once.
    return status_ == Status::Running;
  }
  if (verb == "expect-active" || verb == "expect-inactive") {
    bool active = activeNamed(a[0]) != nullptr;
    bool want = verb == "expect-active";
    if (active != want)
      Fail(cmd, fmt::format("{} {}", a[0], want ? "active" : "inactive"),
           active ? "active" : (GameObject::FindIncludingInactive(a[0]) ? "inactive" : "no such object"));
    return status_ == Status::Running;
  }
  if (verb == "expect-text") {
    const std::string& want = cmd.restFromSecond;
    GameObject* obj = activeNamed(a[0]);
    // Text can be checked on an inactive object too; one found by the first lookup is preferred.
    if (!obj) obj = GameObject::FindIncludingInactive(a[0]);
    std::optional<std::string> shown;
    if (obj)
      for (auto& c : obj->components())
        if (auto* t = dynamic_cast<TextDisplay*>(c.get()); t && !shown) shown = t->DisplayedText();
    if (!shown)
      Fail(cmd, fmt::format("text \"{}\" on {}", want, a[0]), obj ? "an object without text" : "no such object");
    else if (*shown != want)
      Fail(cmd, fmt::format("text \"{}\" on {}", want, a[0]), fmt::format("\"{}\"", *shown));
    return status_ == Status::Running;
  }
  if (verb == "expect-pref") {
    const std::string& want = cmd.restFromSecond;
    auto entry = FindPref(a[0]);
    if (!entry) {
      Fail(cmd, fmt::format("{} = {}", a[0], want), "no such key");
    } else if (entry->type == PrefsType::Float) {
      double w = 0;
      // The tolerance is 0.0001 for expected values up to 1 in size and grows in proportion above
      // that: expecting 2000 allows 0.2. Other types must match as text exactly.
      if (!ParseDouble(want, w) || std::fabs(w - entry->floatValue) > 1e-4 * std::max(1.0, std::fabs(w)))
        Fail(cmd, fmt::format("{} = {}", a[0], want), PrefValueText(*entry));
    } else if (PrefValueText(*entry) != want) {
      Fail(cmd, fmt::format("{} = {}", a[0], want), PrefValueText(*entry));
    }
    return status_ == Status::Running;
  }
  if (verb == "expect-log") {
    const std::string& want = cmd.rest;
    // Lines are not used up by a match, and one logged before this command was reached counts too.
    for (auto& line : logLines_)
      if (line.find(want) != std::string::npos) return true;
    Fail(cmd, fmt::format("a log line containing \"{}\"", want), "none");
    return false;
  }
  if (verb == "screenshot") {
    // Reported when the hook is unset, or when it fails without giving a reason of its own.
    std::string why = "no screenshot";
    if (!hooks_.screenshot || !hooks_.screenshot(a[0], &why)) {
      Fail(cmd, fmt::format("a screenshot written to {}", a[0]), why);
      return false;
    }
    return true;
  }
  if (verb == "resize") {
    std::string why = "nothing to resize";
    // FromText has already refused sides that do not parse, so the 0 merely unwraps the optional.
    const int width = ScreenSide(a[0]).value_or(0), height = ScreenSide(a[1]).value_or(0);
    if (!hooks_.resize || !hooks_.resize(width, height, &why)) {
      Fail(cmd, fmt::format("a screen of {} x {}", width, height), why);
      return false;
    }
    return true;
  }
  if (verb == "dump-prefs") {
    std::ostream& out = out_ ? *out_ : std::cout;
    for (auto& e : Prefs::Entries()) out << e.key << " " << PrefsTypeName(e.type) << " " << PrefValueText(e) << "\n";
    out.flush();
    return true;
  }
  if (verb == "app-state") {
    const bool background = a[0] == "background";
    AppStateNotifier::Notify(background ? AppState::Background : AppState::Foreground);
    // The notifier is told first and does not depend on an engine; the broadcast is skipped if
    // there is none.
    if (Engine* engine = Engine::TryGet()) engine->BroadcastApplicationPause(background);
    return true;
  }
  if (verb == "quit") {
    // Commands after quit are not run, and the script counts as finished, not failed.
    status_ = Status::Finished;
    return false;
  }
  // Reached by a verb that is listed in kVerbs but has no branch above; a new verb needs both.
  Fail(cmd, "a command", verb);
  return false;
}

}  // namespace engine
