/*
 * Holds process-wide settings behind one mutex and answers questions about the machine: its
 * memory, network and data folder. Hooks and openers are copied out under the lock and called
 * after it is released, so they may call back into Application without a deadlock. Overrides for
 * memory, reachability and the data path win over what the system reports. Links are checked
 * first, then go to the installed opener or to a child process that a background thread reaps.
 */
#include "platform/engine/Application.hpp"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/engine/Log.hpp"

// POSIX leaves this declaration to the program. The spawned opener receives it and so sees the
// game's own environment.
extern char** environ;

namespace engine {
namespace {

constexpr int kFallbackMemoryMb = 1024;

// The mutex is not recursive: code that holds it must not call a public function that locks it
// again.
struct ApplicationState {
  std::mutex mutex;
  Application::UrlOpener opener;
  std::vector<std::string> openedUrls;
  Application::FullScreenHook fullScreenHook;
  Application::ClipboardHook clipboardHook;
  std::string clipboard;
  // While this is empty the network interfaces are probed instead; the next two work the same way
  // for memory and the data folder.
  std::optional<NetworkReachability> reachabilityOverride;
  std::optional<int> systemMemoryOverride;
  std::optional<std::string> persistentDataPath;
  bool quitRequested = false;
  std::optional<Application::QuitError> quitError;
  bool batchMode = false;
  int targetFrameRate = 60;
  int vSyncCount = 0;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool fullScreen = false;
};

// A function-local static is built on first use, so callers that run during static initialisation
// find it ready.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// An atomic outside ApplicationState, because Reap lowers it from a detached thread without taking
// the mutex.
std::atomic<std::size_t>& RunningOpeners() {
  static std::atomic<std::size_t> running{0};
  return running;
}

// These helpers know ASCII only, so the program's locale cannot change which schemes are accepted.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool AsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool AsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The host part of "//authority/..." without user info and port.
std::string_view HostOf(std::string_view afterSlashes) {
  // "me@host:80/x" is cut to "me@host:80", then "host:80", then "host". The last '@' counts, so
  // "a@b@host" also gives "host".
  std::string_view authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // An IPv6 literal has colons of its own, so it is cut at the bracket and not at a colon:
  // "[::1]:80" gives "::1". Without a closing bracket the result is empty, which UrlRefusal
  // reports as an empty host.
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

void Reap(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait, which is then repeated; giving up early would leave a zombie
  // and lower the count too soon.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  RunningOpeners().fetch_sub(1);
}

// Any family other than AF_INET is read as IPv6, so the caller must filter families first, as
// ProbeInterfaces does.
bool IsLinkLocal(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    // The address is stored in network byte order, so its first byte in memory is the first number
    // of the dotted form on every machine.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&v4->sin_addr.s_addr);
    return bytes[0] == 169 && bytes[1] == 254;
  }
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  // The range fixes the first ten bits, so only the top two bits of the second byte are compared:
  // 0xbf matches, 0xc0 does not.
  return v6->sin6_addr.s6_addr[0] == 0xfe && (v6->sin6_addr.s6_addr[1] & 0xc0) == 0x80;
}

bool IsCarrierInterface(std::string_view name) {
  for (std::string_view prefix : {"wwan", "rmnet", "ccmni", "ppp"}) {
    if (name.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

// One usable address on a non-carrier interface settles the answer at once. A carrier address is
// only remembered, since a later entry may still belong to a local network.
NetworkReachability ProbeInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  // Frees the list on the early return inside the loop as well.
  std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> guard(list, &freeifaddrs);
  bool carrier = false;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface without an address is listed with a null pointer here.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = entry->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    // An interface can give itself such an address without any network behind it, so it does not
    // count as a connection.
    if (IsLinkLocal(entry->ifa_addr)) continue;
    if (IsCarrierInterface(entry->ifa_name ? entry->ifa_name : "")) {
      carrier = true;
      continue;
    }
    return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

// A "Key:  1234 kB" line of a /proc file; 0 when it is not there.
long long ReadKbField(const char* file, std::string_view field) {
  std::ifstream in(file);
  std::string key;
  // Takes the first word of a line and drops the rest, so field must include the colon, as in
  // "VmRSS:".
  while (in >> key) {
    if (key == field) {
      long long kb = 0;
      // A value that cannot be read also becomes 0, which ReadMemoryMb takes as the cue to ask
      // sysconf.
      return in >> kb && kb > 0 ? kb : 0;
    }
    in.ignore(4096, '\n');
  }
  return 0;
}

int ReadMemoryMb() {
  // 16318464 kB gives 15936 MB.
  if (const long long kb = ReadKbField("/proc/meminfo", "MemTotal:")) return static_cast<int>(kb / 1024);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Widened before the multiplication, because the byte count may not fit a 32-bit long.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
  return kFallbackMemoryMb;
}

}  // namespace

// Checks run from the cheapest to the most specific and the first failure is returned. A
// well-formed scheme that is not on the list is itself the reason: "mailto:x" returns "mailto".
std::optional<std::string> Application::UrlRefusal(std::string_view url) {
  if (url.empty()) return "empty URL";
  for (char c : url) {
    // Where char is signed, bytes above 0x7f are negative and would pass for control characters
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return "control character or whitespace";
  }
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "no scheme";
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    // The still empty scheme marks the first character, which must be a letter; digits and the
    // three signs are accepted after it.
    const bool valid = AsciiAlpha(c) || (!scheme.empty() && (AsciiDigit(c) || c == '+' || c == '-' || c == '.'));
    if (!valid) return "malformed scheme";
    scheme.push_back(AsciiLower(c));
  }
  if (scheme != "http" && scheme != "https" && scheme != "market") return scheme;
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "missing //";
  rest.remove_prefix(2);
  // What follows the slashes in a market link need not be a host, so any text will do. For the web
  // schemes ":80" alone has an empty host and is refused.
  const bool empty = scheme == "market" ? rest.empty() : HostOf(rest).empty();
  if (empty) return "empty host";
  return std::nullopt;
}

bool Application::OpenURL(std::string_view url) {
  if (auto refusal = UrlRefusal(url)) {
    Log::Warning("OpenURL refused: {}", *refusal);
    return false;
  }
  const std::string link(url);
  UrlOpener opener;
  {
    std::lock_guard lock(State().mutex);
    opener = State().opener;
  }
  const bool opened = opener ? opener(link) : SystemUrlOpener(link);
  if (opened) {
    std::lock_guard lock(State().mutex);
    State().openedUrls.push_back(link);
  }
  return opened;
}

void Application::SetUrlOpener(UrlOpener opener) {
  std::lock_guard lock(State().mutex);
  State().opener = std::move(opener);
}

std::vector<std::string> Application::OpenedUrls() {
  std::lock_guard lock(State().mutex);
  return State().openedUrls;
}

void Application::ClearOpenedUrls() {
  std::lock_guard lock(State().mutex);
  State().openedUrls.clear();
}

// True means that the process was started. Whether it managed to show the page stays unknown,
// because Reap drops the exit status.
bool Application::SystemUrlOpener(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  // The opener must not read the game's stdin, nor inherit a blocked mask or an ignored SIGPIPE.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the signal defaults set above take effect only with these flags.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = "xdg-open";
  // argv takes pointers to mutable characters, hence the local copies.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error number is returned directly and not through errno; the program name is looked up in
  // PATH.
  const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Warning("OpenURL failed: cannot start xdg-open ({})", std::strerror(error));
    return false;
  }
  // Raised before the thread starts: Reap lowers the unsigned count, and doing that first would
  // wrap it below zero.
  RunningOpeners().fetch_add(1);
  try {
    std::thread(Reap, pid).detach();
  } catch (const std::system_error&) {
    // No thread to spare: xdg-open hands the link over and exits quickly, so wait here.
    Reap(pid);
  }
  return true;
}

std::size_t Application::RunningOpenerProcesses() { return RunningOpeners().load(); }

// Only raises the flag that QuitRequested reports; control returns to the caller and nothing is
// torn down here.
void Application::Quit() {
  std::lock_guard lock(State().mutex);
  State().quitRequested = true;
}

bool Application::QuitRequested() {
  std::lock_guard lock(State().mutex);
  return State().quitRequested;
}

void Application::ResetQuit() {
  std::lock_guard lock(State().mutex);
  State().quitRequested = false;
  State().quitError.reset();
}

void Application::QuitWithError(int exitCode, std::string reason) {
  std::lock_guard lock(State().mutex);
  State().quitRequested = true;
  // A later call still requests the quit but must not replace the first reason.
  if (State().quitError) return;
  // The reason is printed as one line.
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  State().quitError = QuitError{exitCode == 0 ? 1 : exitCode, std::move(reason)};
}

std::optional<Application::QuitError> Application::quitError() {
  std::lock_guard lock(State().mutex);
  return State().quitError;
}

bool Application::isBatchMode() {
  std::lock_guard lock(State().mutex);
  return State().batchMode;
}

void Application::SetBatchMode(bool batch) {
  std::lock_guard lock(State().mutex);
  State().batchMode = batch;
}

void Application::SetTargetFrameRate(int frameRate) {
  std::lock_guard lock(State().mutex);
  // 0 and -30 are both stored as -1, so a reader has one value to test for.
  State().targetFrameRate = frameRate <= 0 ? -1 : frameRate;
}

int Application::targetFrameRate() {
  std::lock_guard lock(State().mutex);
  return State().targetFrameRate;
}

void Application::SetVSyncCount(int count) {
  std::lock_guard lock(State().mutex);
  State().vSyncCount = std::clamp(count, 0, 4);
}

int Application::vSyncCount() {
  std::lock_guard lock(State().mutex);
  return State().vSyncCount;
}

int Application::SystemMemorySize() {
  {
    std::lock_guard lock(State().mutex);
    if (State().systemMemoryOverride) return *State().systemMemoryOverride;
  }
  // Read once per run and outside the lock. Clearing the override brings back this first reading.
  static const int megabytes = ReadMemoryMb();
  return megabytes;
}

void Application::SetSystemMemoryOverride(std::optional<int> megabytes) {
  std::lock_guard lock(State().mutex);
  State().systemMemoryOverride = megabytes;
}

// Read anew on each call, since the resident set changes while the game runs.
long long Application::ResidentMemoryKb() { return ReadKbField("/proc/self/status", "VmRSS:"); }

NetworkReachability Application::internetReachability() {
  {
    std::lock_guard lock(State().mutex);
    if (State().reachabilityOverride) return *State().reachabilityOverride;
  }
  // Not cached, unlike the memory size, because interfaces come and go during a run.
  return ProbeInterfaces();
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  std::lock_guard lock(State().mutex);
  State().reachabilityOverride = reachability;
}

int Application::ScreenWidth() {
  std::lock_guard lock(State().mutex);
  return State().screenWidth;
}

int Application::ScreenHeight() {
  std::lock_guard lock(State().mutex);
  return State().screenHeight;
}

void Application::SetScreenSize(int width, int height) {
  // A minimised window reports 0; layout code divides by these.
  std::lock_guard lock(State().mutex);
  State().screenWidth = std::max(width, 1);
  State().screenHeight = std::max(height, 1);
}

bool Application::FullScreen() {
  std::lock_guard lock(State().mutex);
  return State().fullScreen;
}

void Application::SetFullScreen(bool fullScreen) {
  FullScreenHook hook;
  {
    std::lock_guard lock(State().mutex);
    // Recorded before the hook runs, so a hook that corrects it through SetFullScreenState has the
    // last word.
    State().fullScreen = fullScreen;
    hook = State().fullScreenHook;
  }
  if (hook) hook(fullScreen);
}

void Application::SetFullScreenHook(FullScreenHook hook) {
  std::lock_guard lock(State().mutex);
  State().fullScreenHook = std::move(hook);
}

void Application::SetFullScreenState(bool fullScreen) {
  std::lock_guard lock(State().mutex);
  State().fullScreen = fullScreen;
}

void Application::SetClipboardText(std::string text) {
  ClipboardHook hook;
  {
    std::lock_guard lock(State().mutex);
    // Copied and not moved, because the hook below still needs the text.
    State().clipboard = text;
    hook = State().clipboardHook;
  }
  if (hook) hook(text);
}

std::string Application::ClipboardText() {
  std::lock_guard lock(State().mutex);
  return State().clipboard;
}

void Application::SetClipboardHook(ClipboardHook hook) {
  std::lock_guard lock(State().mutex);
  State().clipboardHook = std::move(hook);
}

std::string Application::persistentDataPath() {
  {
    std::lock_guard lock(State().mutex);
    if (State().persistentDataPath) return *State().persistentDataPath;
  }
  // Worked out again on each call, so a change to the environment variables shows up at once.
  return DefaultPersistentDataPath();
}

void Application::SetPersistentDataPath(std::string path) {
  std::lock_guard lock(State().mutex);
  if (path.empty()) {
    State().persistentDataPath.reset();
  } else {
    State().persistentDataPath = std::move(path);
  }
}

std::string Application::DefaultPersistentDataPath() {
  namespace fs = std::filesystem;
  // Relative XDG values are invalid by the base-directory rules and are ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return (fs::path(xdg) / "dirtline").string();
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    // home now points into storage that a later passwd lookup may overwrite, so it is turned into
    // a path string before anything else happens.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr) home = entry->pw_dir;
  }
  if (home != nullptr && home[0] != '\0') return (fs::path(home) / ".local" / "share" / "dirtline").string();
  // Last resort, when neither the environment nor the user database names a home folder.
  return (fs::current_path() / ".dirtline").string();
}

}  // namespace engine
