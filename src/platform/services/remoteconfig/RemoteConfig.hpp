#pragma once
// Typed values of the remote configuration service, read at the moment of use. A key has the activated
// remote value if there is one, else its in-app default, else the type's empty value (false, 0, "").
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class RemoteConfig {
 public:
  static void SetDefaults(std::map<std::string, std::string> defaults);
  // Makes these values the active ones (what a fetch followed by an activation delivers).
  static void Activate(std::map<std::string, std::string> values);
  static void Clear();

  static bool GetBool(std::string_view key);
  static std::int64_t GetLong(std::string_view key);
  static double GetDouble(std::string_view key);
  static std::string GetString(std::string_view key);
  static bool Has(std::string_view key);
};

}  // namespace engine
