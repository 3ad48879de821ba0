#pragma once
// Reading a settings object field by field: a missing key keeps the field's default, and so does a value of
// the wrong type or beyond the field's range, which is reported instead of read. Two ways to report: a
// warning naming the settings (`ReadField`), or a line added to a problem text the caller logs once
// (`ReadTextField`, `ReadNumberField`).
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Log.hpp"

namespace engine {

// A fraction beyond an integer field's range, or a number beyond a float's, has no value of the field's type.
template <typename T>
bool FitsField(const nlohmann::json& value) {
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    if (!value.is_number_float()) return true;
    const double v = value.get<double>();
    if constexpr (std::is_floating_point_v<T>)
      return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
    else
      return v > static_cast<double>(std::numeric_limits<T>::min()) - 1 &&
             v < static_cast<double>(std::numeric_limits<T>::max()) + 1;
  }
  return true;
}

// Warns "<settings>: "<key>" ...; keeping its default" when the value cannot be the field's.
template <typename T>
void ReadField(const nlohmann::json& object, const char* key, T& field, std::string_view settings) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!FitsField<T>(*it)) {
    Log::Warning("{}: \"{}\" is out of range; keeping its default", settings, key);
    return;
  }
  try {
    field = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    Log::Warning("{}: \"{}\" has the wrong type; keeping its default", settings, key);
  }
}

inline void AddFieldProblem(std::string& problem, const std::string& what) {
  problem += (problem.empty() ? "" : "; ") + what;
}

inline void ReadTextField(const nlohmann::json& object, const char* key, std::string& out, std::string& problem) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    AddFieldProblem(problem, std::string("\"") + key + "\" is not text");
}

template <typename Number>
void ReadNumberField(const nlohmann::json& object, const char* key, double low, double high, Number& out,
                     std::string& problem) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= low && it->get<double>() <= high)
    out = static_cast<Number>(it->get<double>());
  else
    AddFieldProblem(problem, std::string("\"") + key + "\" is not a number from " + std::to_string(low) + " to " +
                                 std::to_string(high));
}

}  // namespace engine
