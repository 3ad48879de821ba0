#pragma once
// The localisation service: the available locales, the selected one, string tables and change notices.
//
// Initialize() reads <folder>/index.json (the ordered locale list; a locale's index is its position there,
// which is what the preference store keeps) and <folder>/<code>.json for each locale, through Resources.
// Broken files are logged and skipped; a locale whose table is missing or broken stays listed (so saved
// indices keep their meaning) and shows the fallback locale's texts, then the keys.
// Main thread only.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Routine.hpp"
#include "platform/services/localization/Locale.hpp"

namespace engine {

class Object;

class Localization {
 public:
  using ListenerId = std::uint64_t;
  static constexpr std::string_view defaultFolder = "locales";

  // Loads (or reloads) the locales and their tables. Never throws. A reload keeps the selected locale when
  // it is still listed and refreshes every string subscriber. The service counts as initialised afterwards
  // even when nothing could be read, so waiting callers go on.
  static void Initialize(std::string_view folder = defaultFolder);
  static bool IsInitialized();
  // Runs `callback` once the service has initialised: at once when it already has.
  static void WhenInitialized(std::function<void()> callback);
  // Same, but skipped when `owner` has been destroyed by then.
  static void WhenInitialized(const Object& owner, std::function<void()> callback);
  // For routines: co_await Localization::WaitForInitialization();
  static WaitAwaiter WaitForInitialization();
  // Back to the state before Initialize: no locales, no tables, no listeners, no waiting callbacks.
  static void Reset();

  static const std::vector<Locale>& AvailableLocales();
  // Null before initialisation or when no locale is listed.
  static const Locale* SelectedLocale();
  static int SelectedLocaleIndex();  // -1 when none
  static int IndexOf(std::string_view code);  // -1 when not listed
  // The locale whose texts stand in for missing ones (English unless the index names another); may be null.
  static const Locale* FallbackLocale();

  // Selects a listed locale and raises the change notice; selecting the current one again changes nothing.
  // Refused with a warning (returns false) before initialisation or for an index or code not listed.
  static bool SetSelectedLocale(int index);
  static bool SetSelectedLocale(std::string_view code);

  // Raised after the selected locale changed, including the first selection when the service initialises.
  static ListenerId AddLocaleChanged(std::function<void(const Locale&)> listener);
  static void RemoveLocaleChanged(ListenerId id);

  // The selected locale's text; else the fallback locale's; else the key itself. Each missing key is
  // warned about once per locale.
  static std::string GetString(std::string_view table, std::string_view key);
  // Same, with "{0}", "{1}", ... replaced by the arguments (any type fmt can format).
  template <typename First, typename... Rest>
  static std::string GetString(std::string_view table, std::string_view key, const First& first,
                               const Rest&... rest) {
    return GetStringWithArguments(table, key, {fmt::format("{}", first), fmt::format("{}", rest)...});
  }
  static std::string GetStringWithArguments(std::string_view table, std::string_view key,
                                            const std::vector<std::string>& arguments);
  // True when the selected or the fallback locale has the entry; never warns.
  static bool HasString(std::string_view table, std::string_view key);
  // Replaces "{n}" for every n below the argument count; anything else in braces stays as written, so a
  // translator's typo shows up on screen instead of failing.
  static std::string FormatArguments(std::string_view text, const std::vector<std::string>& arguments);

  // For LocalizedString: `refresh` runs when the service initialises (at once if it already has, when
  // `runNow`), after every change of locale and after a reload, until removed or until `owner` (when given)
  // is gone. `tag` groups listeners so RefreshTagged can run just those.
  static ListenerId AddTextListener(std::function<void()> refresh, const void* tag,
                                    std::weak_ptr<const void> owner, bool hasOwner, bool runNow);
  static void RemoveTextListener(ListenerId id);
  static void RefreshTagged(const void* tag);
};

}  // namespace engine
