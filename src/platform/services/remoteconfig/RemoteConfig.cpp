#include "platform/services/remoteconfig/RemoteConfig.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {
namespace {

struct State {
  std::map<std::string, std::string, std::less<>> defaults;
  std::map<std::string, std::string, std::less<>> active;
};

State& S() {
  static State state;
  return state;
}

std::optional<std::string> Raw(std::string_view key) {
  auto& s = S();
  if (auto it = s.active.find(key); it != s.active.end()) return it->second;
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
  return std::nullopt;
}

}  // namespace

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
  S().defaults = {defaults.begin(), defaults.end()};
}

void RemoteConfig::Activate(std::map<std::string, std::string> values) {
  for (auto& [k, v] : values) S().active[k] = v;
}

void RemoteConfig::Clear() {
  S().defaults.clear();
  S().active.clear();
}

bool RemoteConfig::Has(std::string_view key) { return Raw(key).has_value(); }

bool RemoteConfig::GetBool(std::string_view key) {
  auto raw = Raw(key);
  if (!raw) return false;
  std::string v = *raw;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return v == "true" || v == "1" || v == "yes" || v == "on";
}

std::int64_t RemoteConfig::GetLong(std::string_view key) {
  auto raw = Raw(key);
  std::int64_t value = 0;
  if (raw) std::from_chars(raw->data(), raw->data() + raw->size(), value);
  return value;
}

double RemoteConfig::GetDouble(std::string_view key) {
  auto raw = Raw(key);
  if (!raw) return 0;
  try {
    return std::stod(*raw);
  } catch (...) {
    return 0;
  }
}

std::string RemoteConfig::GetString(std::string_view key) { return Raw(key).value_or(std::string()); }

}  // namespace engine
