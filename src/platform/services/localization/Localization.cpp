/*
 * Loads a list of locales with their string tables, answers text requests from them and tells
 * listeners when texts or the locale change. Initialize() builds the new data in local variables,
 * moves it into the one shared state, notifies the listeners and then runs the callbacks that were
 * waiting. A text request tries the selected locale, then the fallback, then gives back the key.
 * Locale and text listeners share one map and one id counter. Callbacks may call back into the
 * service, so the loops that run them work on copies and look each entry up again.
 */
#include "platform/services/localization/Localization.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/engine/Log.hpp"
#include "platform/engine/Object.hpp"
#include "platform/engine/Resources.hpp"

namespace engine {
namespace {

using json = nlohmann::json;
using Entries = std::map<std::string, std::string, std::less<>>;
using Tables = std::map<std::string, Entries, std::less<>>;

// `kind` tells which of the two callbacks is filled. A weak_ptr that was never set also reports
// itself as expired, so `hasOwner` is needed to tell a listener without an owner from one whose
// owner is gone.
struct Listener {
  enum class Kind { Locale, Text };
  Kind kind = Kind::Text;
  std::function<void(const Locale&)> onLocale;
  std::function<void()> onText;
  // Only compared by address, not dereferenced.
  const void* tag = nullptr;
  std::weak_ptr<const void> owner;
  bool hasOwner = false;
  bool Alive() const { return !hasOwner || !owner.expired(); }
};

// A one-shot callback: Initialize() takes the whole list out and runs it once, whereas listeners
// stay registered.
struct Waiter {
  std::function<void()> callback;
  std::weak_ptr<const void> owner;
  bool hasOwner = false;
};

// `selected` and `fallback` are indices into both `locales` and `tables`, or -1 for none, so all
// four have to be replaced together.
struct State {
  bool initialized = false;
  std::vector<Locale> locales;
  std::vector<Tables> tables;  // parallel to locales
  int selected = -1;
  int fallback = -1;
  std::map<Localization::ListenerId, Listener> listeners;  // ordered by id, i.e. by registration
  std::vector<Waiter> waiters;
  // Locale, table and key of the warnings already logged. A reload clears it, so texts that are
  // still missing are reported again.
  std::set<std::string, std::less<>> warned;
  // Raised by each Notify() and by Reset(); a Notify() that is still running compares it to learn
  // that it is out of date.
  std::uint64_t changeSerial = 0;
};

State& S() {
  static State state;
  return state;
}

// Never reset, so an old subscription can never remove a newer listener.
Localization::ListenerId nextListenerId = 1;

// Keeps an exception inside the one callback that threw it, so the remaining listeners still run
// and the caller finishes its work.
void CallGuarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Exception(e, "Localization listener");
  } catch (...) {
    Log::Error("Localization: a listener threw something that is not an exception");
  }
}

// Runs every listener registered before the call. If one of them changes the locale again, the newer
// notice has already reached everybody with the newer texts, so this older one stops.
void Notify(bool localeChanged) {
  State& s = S();
  const std::uint64_t serial = ++s.changeSerial;
  // The ids are gathered first because a callback may add or remove listeners, which could
  // invalidate a map iterator. A listener added during the run is not in this list and waits for
  // the next notice.
  std::vector<Localization::ListenerId> ids;
  ids.reserve(s.listeners.size());
  for (const auto& entry : s.listeners) ids.push_back(entry.first);
  for (Localization::ListenerId id : ids) {
    // Say this is notice 7 and a listener selects another locale: the nested Notify() raises the
    // serial to 8 and goes through the listeners itself, so back here 8 != 7 ends the older round.
    if (s.changeSerial != serial) return;
    auto it = s.listeners.find(id);
    if (it == s.listeners.end()) continue;
    // Listeners whose owner has gone are not removed at that moment but here, when their turn
    // comes.
    if (!it->second.Alive()) {
      s.listeners.erase(it);
      continue;
    }
    if (it->second.kind == Listener::Kind::Locale) {
      // A reload that keeps the same locale passes false: locale listeners sit it out, while text
      // listeners run because the tables may hold new texts.
      if (!localeChanged || s.selected < 0) continue;
      // Copies: the listener may remove itself or select another locale while it runs.
      auto listener = it->second.onLocale;
      Locale locale = s.locales[static_cast<std::size_t>(s.selected)];
      CallGuarded([&] { listener(locale); });
    } else {
      auto refresh = it->second.onText;
      CallGuarded(refresh);
    }
  }
}

// Checks the shape only: a first part of 2 to 3 letters, then parts of 1 to 8 letters or digits
// joined by '-'. "de" and "pt-BR" pass; "e", "en_US" and "en-" fail. The code becomes part of a
// file name, so this also keeps '/' and '.' out of the path.
bool ValidCode(std::string_view code) {
  if (code.empty() || code.size() > 35) return false;
  std::size_t part = 0, length = 0;
  // Runs one step past the end so that the last part gets its length checked like those before a
  // '-'.
  for (std::size_t i = 0; i <= code.size(); ++i) {
    if (i == code.size() || code[i] == '-') {
      if (part == 0 ? (length < 2 || length > 3) : (length < 1 || length > 8)) return false;
      ++part;
      length = 0;
      continue;
    }
    // std::isalpha and std::isalnum are undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    const auto c = static_cast<unsigned char>(code[i]);
    if (part == 0 ? !std::isalpha(c) : !std::isalnum(c)) return false;
    ++length;
  }
  return true;
}

// An unreadable file and a malformed one both give nullopt, already logged. A file holding just
// `null` does parse, so callers still have to check the type of the top level.
std::optional<json> ReadJson(const std::string& path, bool missingIsError) {
  auto text = Resources::LoadText(path);
  if (!text) {
    if (missingIsError) Log::Error("Localization: cannot read \"{}\"", path);
    return std::nullopt;
  }
  try {
    return json::parse(*text);
  } catch (const json::exception& e) {
    Log::Error("Localization: skipped \"{}\": {}", path, e.what());
    return std::nullopt;
  }
}

const char* TypeName(const json& value) { return value.type_name(); }

// A name field of an index entry: absent or of the wrong type gives `fallback` (the latter with a warning).
std::string NameField(const json& entry, const char* field, const std::string& fallback, const std::string& path,
                      std::size_t position) {
  auto it = entry.find(field);
  if (it == entry.end()) return fallback;
  if (it->is_string() && !it->get_ref<const std::string&>().empty()) return it->get<std::string>();
  Log::Warning("Localization: \"{}\": locale {} \"{}\" is {}, not a text; using \"{}\"", path, position, field,
               TypeName(*it), fallback);
  return fallback;
}

// The defaults are what Initialize() gets when the index cannot be used: no locales, fallback "en"
// and no preferred code.
struct Index {
  std::vector<Locale> locales;
  std::string fallback = "en";
  std::string preferred;
};

Index ReadIndex(const std::string& folder) {
  Index index;
  const std::string path = folder + "/index.json";
  auto root = ReadJson(path, true);
  if (!root) return index;
  if (!root->is_object()) {
    Log::Error("Localization: skipped \"{}\": the top level is {}, not an object", path, TypeName(*root));
    return index;
  }
  auto locales = root->find("locales");
  if (locales == root->end() || !locales->is_array()) {
    Log::Error("Localization: skipped \"{}\": \"locales\" is {}, not a list", path,
               locales == root->end() ? "missing" : TypeName(*locales));
    return index;
  }
  if (auto it = root->find("fallback"); it != root->end()) {
    if (it->is_string()) index.fallback = it->get<std::string>();
    else Log::Warning("Localization: \"{}\": \"fallback\" is {}, not a text; using \"en\"", path, TypeName(*it));
  }
  if (auto it = root->find("default"); it != root->end()) {
    if (it->is_string()) index.preferred = it->get<std::string>();
    else Log::Warning("Localization: \"{}\": \"default\" is {}, not a text; ignored", path, TypeName(*it));
  }
  std::size_t position = 0;
  for (const json& entry : *locales) {
    // Counts skipped entries too, so the messages point at the right place in the file. The index
    // in the resulting list is lower once an earlier entry has been skipped.
    const std::size_t at = position++;
    if (!entry.is_object()) {
      Log::Error("Localization: \"{}\": locale {} is {}, not an object; skipped", path, at, TypeName(entry));
      continue;
    }
    auto code = entry.find("code");
    if (code == entry.end() || !code->is_string() || !ValidCode(code->get_ref<const std::string&>())) {
      Log::Error("Localization: \"{}\": locale {} has no valid \"code\" (like \"de\" or \"pt-BR\"); skipped", path,
                 at);
      continue;
    }
    Locale locale;
    locale.code = code->get<std::string>();
    bool duplicate = false;
    // The first entry with a code wins; Find() stops at the first match, so a second one could not
    // be reached by its code.
    for (const Locale& known : index.locales) duplicate = duplicate || known.code == locale.code;
    if (duplicate) {
      Log::Error("Localization: \"{}\": locale {} repeats the code \"{}\"; skipped", path, at, locale.code);
      continue;
    }
    // The order matters, as each name stands in for the next. An entry with nothing but the code
    // "de" gets "de" for both names and the identifier "de (de)".
    locale.englishName = NameField(entry, "englishName", locale.code, path, at);
    locale.displayName = NameField(entry, "displayName", locale.englishName, path, at);
    locale.identifier = locale.englishName + " (" + locale.code + ")";
    if (auto fonts = entry.find("fonts"); fonts != entry.end()) {
      // All or nothing: a single element that is not a string would make the conversion to a
      // vector of strings throw.
      bool valid = fonts->is_array();
      if (valid)
        for (const json& font : *fonts) valid = valid && font.is_string();
      if (valid) locale.fonts = fonts->get<std::vector<std::string>>();
      else Log::Warning("Localization: \"{}\": locale {} \"fonts\" is not a list of texts; ignored", path, at);
    }
    index.locales.push_back(std::move(locale));
  }
  return index;
}

// One {"table": name, "entries": {key: text}} object into `tables`. False when it is unusable.
bool ReadTable(const json& table, Tables& tables, const std::string& path, std::string& problem) {
  if (!table.is_object()) {
    problem = fmt::format("a table is {}, not an object", TypeName(table));
    return false;
  }
  auto name = table.find("table");
  if (name == table.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    problem = "a table has no \"table\" name";
    return false;
  }
  auto entries = table.find("entries");
  if (entries == table.end() || !entries->is_object()) {
    problem = fmt::format("table \"{}\" has {} \"entries\", not an object", name->get<std::string>(),
                          entries == table.end() ? "no" : TypeName(*entries));
    return false;
  }
  // Finds the table an earlier file has begun or creates it, and a key that occurs again takes the
  // text read last. This comes after the checks, so a refused table leaves `tables` untouched.
  Entries& into = tables[name->get<std::string>()];
  for (const auto& [key, text] : entries->items()) {
    if (!text.is_string()) {
      Log::Warning("Localization: \"{}\": \"{}/{}\" is {}, not a text; skipped", path, name->get<std::string>(), key,
                   TypeName(text));
      continue;
    }
    into[key] = text.get<std::string>();
  }
  return true;
}

// One locale file's tables into `tables`; entries of a table already read from another file are added to.
void ReadTablesFile(const std::string& path, Tables& tables) {
  auto root = ReadJson(path, true);
  if (!root) return;
  if (!root->is_object()) {
    Log::Error("Localization: skipped \"{}\": the top level is {}, not an object", path, TypeName(*root));
    return;
  }
  std::string problem;
  // Two layouts are accepted: an object with a "tables" list, or an object that is itself one
  // table. In a list, an unusable table is skipped and the others are still read.
  if (auto list = root->find("tables"); list != root->end()) {
    if (!list->is_array()) {
      Log::Error("Localization: skipped \"{}\": \"tables\" is {}, not a list", path, TypeName(*list));
      return;
    }
    for (const json& table : *list)
      if (!ReadTable(table, tables, path, problem)) Log::Error("Localization: \"{}\": {}; skipped", path, problem);
  } else if (!ReadTable(*root, tables, path, problem)) {
    Log::Error("Localization: skipped \"{}\": {}", path, problem);
  }
}

// A locale's texts: <code>.json, then each feature's <code>.<feature>.json in name order, so a page's texts
// can ship in a file of their own.
Tables ReadLocaleFile(const std::string& folder, const Locale& locale) {
  Tables tables;
  const std::string path = folder + "/" + locale.code + ".json";
  // Tested first so that a missing main file is a warning rather than ReadJson()'s error; the
  // feature files below are read either way.
  if (!Resources::Exists(path)) {
    Log::Warning("Localization: no string table \"{}\"; {} shows the fallback texts", path, locale.identifier);
  } else {
    ReadTablesFile(path, tables);
  }
  // The dot keeps related codes apart: "pt." does not match "pt-BR.shop.json".
  const std::string prefix = locale.code + ".";
  for (const std::string& file : Resources::ListFolder(folder, {".json"})) {
    // Without a '/', rfind gives npos, and npos + 1 wraps to 0, which takes the whole name.
    const std::string_view name = std::string_view(file).substr(file.rfind('/') + 1);
    // 5 is the length of ".json". For "de." the limit is 3 + 5 = 8: "de.json" with 7 characters is
    // left out, as it was read above, while "de.shop.json" with 12 goes on.
    if (name.size() <= prefix.size() + 5 || name.substr(0, prefix.size()) != prefix) continue;
    // The feature part may not contain a dot itself, so "de.shop.old.json" is ignored.
    if (name.substr(prefix.size(), name.size() - prefix.size() - 5).find('.') != std::string_view::npos) continue;
    ReadTablesFile(file, tables);
  }
  return tables;
}

// The match is exact, including case: "pt-br" does not find "pt-BR".
int Find(const std::vector<Locale>& locales, std::string_view code) {
  for (std::size_t i = 0; i < locales.size(); ++i)
    if (locales[i].code == code) return static_cast<int>(i);
  return -1;
}

// Accepts -1, so callers can pass `selected` or `fallback` unchecked. The pointer leads into the
// shared tables and must not be kept across Initialize() or Reset().
const std::string* Lookup(int locale, std::string_view table, std::string_view key) {
  State& s = S();
  if (locale < 0 || locale >= static_cast<int>(s.tables.size())) return nullptr;
  const Tables& tables = s.tables[static_cast<std::size_t>(locale)];
  auto t = tables.find(table);
  if (t == tables.end()) return nullptr;
  auto e = t->second.find(key);
  return e == t->second.end() ? nullptr : &e->second;
}

bool FirstWarning(std::string_view localeCode, std::string_view table, std::string_view key) {
  // The separator keeps different pairs distinct: without it, table "a" with key "bc" and table
  // "ab" with key "c" would count as the same warning.
  return S().warned.insert(fmt::format("{}\x1f{}\x1f{}", localeCode, table, key)).second;
}

// Both kinds draw their ids from one counter, so the kind is compared as well: a text listener's
// id given to RemoveLocaleChanged() removes nothing. Unknown ids are ignored.
void Remove(Localization::ListenerId id, Listener::Kind kind) {
  auto& listeners = S().listeners;
  auto it = listeners.find(id);
  if (it != listeners.end() && it->second.kind == kind) listeners.erase(it);
}

}  // namespace

void Localization::Initialize(std::string_view folderView) {
  State& s = S();
  const std::string folder(folderView);
  const bool wasInitialized = s.initialized;
  // The selection is remembered by code, since the same index may mean another locale in the
  // reloaded list.
  const std::string previous =
      wasInitialized && s.selected >= 0 ? s.locales[static_cast<std::size_t>(s.selected)].code : std::string();

  Index index = ReadIndex(folder);
  std::vector<Tables> tables;
  tables.reserve(index.locales.size());
  for (const Locale& locale : index.locales) tables.push_back(ReadLocaleFile(folder, locale));

  int fallback = Find(index.locales, index.fallback);
  if (fallback < 0 && !index.locales.empty())
    Log::Warning("Localization: the fallback locale \"{}\" is not listed; missing texts show their keys",
                 index.fallback);
  // The order of choice is the previous locale, the index's default, the fallback, then the first
  // one listed. With de, en, fr and default "fr", a first start selects 2; a reload while "en" was
  // selected selects 1.
  int selected = previous.empty() ? -1 : Find(index.locales, previous);
  if (selected < 0 && !index.preferred.empty()) selected = Find(index.locales, index.preferred);
  if (selected < 0) selected = fallback;
  if (selected < 0 && !index.locales.empty()) selected = 0;

  // The whole state is in place before Notify(), because listeners ask for texts and for the
  // selected locale while they run.
  s.locales = std::move(index.locales);
  s.tables = std::move(tables);
  s.fallback = fallback;
  s.selected = selected;
  s.warned.clear();
  s.initialized = true;
  Log::Info("Localization: {} locales from \"{}\", selected {}", s.locales.size(), folder,
            selected >= 0 ? s.locales[static_cast<std::size_t>(selected)].identifier : std::string("none"));

  // Without any locale there is nothing to announce, so only text listeners run. The first load
  // counts as a change whatever gets selected.
  const bool localeChanged =
      selected >= 0 && (!wasInitialized || s.locales[static_cast<std::size_t>(selected)].code != previous);
  Notify(localeChanged);

  // The list is emptied before any callback runs, so a callback that calls Initialize() again
  // cannot make the same waiters run twice.
  std::vector<Waiter> waiters = std::move(s.waiters);
  s.waiters.clear();
  for (Waiter& waiter : waiters)
    if (!waiter.hasOwner || !waiter.owner.expired()) CallGuarded(waiter.callback);
}

bool Localization::IsInitialized() { return S().initialized; }

void Localization::WhenInitialized(std::function<void()> callback) {
  // Calling an empty std::function would throw, so it is dropped here.
  if (!callback) return;
  if (S().initialized) {
    CallGuarded(callback);
    return;
  }
  S().waiters.push_back({std::move(callback), {}, false});
}

// The owner is a live reference now, so the immediate call needs no check. A stored callback holds
// it only weakly, which does not keep it alive, and Initialize() checks it later.
void Localization::WhenInitialized(const Object& owner, std::function<void()> callback) {
  if (!callback) return;
  if (S().initialized) {
    CallGuarded(callback);
    return;
  }
  S().waiters.push_back({std::move(callback), owner.LifeToken(), true});
}

WaitAwaiter Localization::WaitForInitialization() {
  return WaitUntil([] { return Localization::IsInitialized(); });
}

void Localization::Reset() {
  State& s = S();
  s.initialized = false;
  s.locales.clear();
  s.tables.clear();
  s.selected = -1;
  s.fallback = -1;
  s.listeners.clear();
  s.waiters.clear();
  s.warned.clear();
  // Raised rather than set back to 0, so a Notify() whose listener called Reset() sees a different
  // serial and stops.
  ++s.changeSerial;
}

const std::vector<Locale>& Localization::AvailableLocales() { return S().locales; }

// The pointer leads into the locale list and is no longer valid after the next Initialize() or
// Reset().
const Locale* Localization::SelectedLocale() {
  State& s = S();
  return s.selected >= 0 ? &s.locales[static_cast<std::size_t>(s.selected)] : nullptr;
}

int Localization::SelectedLocaleIndex() { return S().selected; }

int Localization::IndexOf(std::string_view code) { return Find(S().locales, code); }

const Locale* Localization::FallbackLocale() {
  State& s = S();
  return s.fallback >= 0 ? &s.locales[static_cast<std::size_t>(s.fallback)] : nullptr;
}

bool Localization::SetSelectedLocale(int index) {
  State& s = S();
  if (!s.initialized) {
    Log::Warning("Localization: locale {} asked for before the locales were loaded; ignored", index);
    return false;
  }
  if (index < 0 || index >= static_cast<int>(s.locales.size())) {
    Log::Warning("Localization: there is no locale at index {} ({} listed)", index, s.locales.size());
    return false;
  }
  if (index == s.selected) return true;
  // Set before the notice, as listeners read it. One of them may select yet another locale, so
  // true means the request was accepted, not that `index` is still selected on return.
  s.selected = index;
  Notify(true);
  return true;
}

bool Localization::SetSelectedLocale(std::string_view code) {
  State& s = S();
  // Checked here as well as in the index version: before loading, the search in an empty list
  // would wrongly report the code as not listed.
  if (!s.initialized) {
    Log::Warning("Localization: locale \"{}\" asked for before the locales were loaded; ignored", code);
    return false;
  }
  const int index = Find(s.locales, code);
  if (index < 0) {
    Log::Warning("Localization: there is no locale \"{}\"", code);
    return false;
  }
  return SetSelectedLocale(index);
}

Localization::ListenerId Localization::AddLocaleChanged(std::function<void(const Locale&)> listener) {
  const ListenerId id = nextListenerId++;
  Listener entry;
  entry.kind = Listener::Kind::Locale;
  entry.onLocale = std::move(listener);
  // An empty function is not stored but still gets an id, which can be passed to
  // RemoveLocaleChanged() without effect. The listener is not called on registration, even when a
  // locale is already selected.
  if (entry.onLocale) S().listeners.emplace(id, std::move(entry));
  return id;
}

void Localization::RemoveLocaleChanged(ListenerId id) { Remove(id, Listener::Kind::Locale); }

std::string Localization::GetString(std::string_view table, std::string_view key) {
  State& s = S();
  if (!s.initialized) {
    // No locale is known yet, so the warning is recorded under an empty code; Initialize() clears
    // it.
    if (FirstWarning("", table, key))
      Log::Warning("Localization: \"{}/{}\" was asked for before the string tables were loaded; showing the key",
                   table, key);
    return std::string(key);
  }
  // An entry with an empty text counts as found: it is returned as it is and does not lead to the
  // fallback.
  if (const std::string* text = Lookup(s.selected, table, key)) return *text;
  const std::string selectedCode = s.selected >= 0 ? s.locales[static_cast<std::size_t>(s.selected)].code : "";
  if (s.fallback != s.selected) {
    if (const std::string* text = Lookup(s.fallback, table, key)) {
      // With "de" selected, "en" as fallback and a key only "en" has, the English text is returned
      // each time but logged once. Under "fr" the same key is logged again, because the selected
      // code is part of the record.
      if (FirstWarning(selectedCode, table, key))
        Log::Warning("Localization: \"{}/{}\" has no {} text; showing the {} text", table, key, selectedCode,
                     s.locales[static_cast<std::size_t>(s.fallback)].code);
      return *text;
    }
  }
  if (FirstWarning(selectedCode, table, key))
    Log::Warning("Localization: \"{}/{}\" has no text; showing the key", table, key);
  return std::string(key);
}

std::string Localization::GetStringWithArguments(std::string_view table, std::string_view key,
                                                 const std::vector<std::string>& arguments) {
  // The arguments also go into a fallback text or the bare key, whichever GetString() gives.
  std::string text = GetString(table, key);
  return arguments.empty() ? text : FormatArguments(text, arguments);
}

bool Localization::HasString(std::string_view table, std::string_view key) {
  State& s = S();
  return Lookup(s.selected, table, key) != nullptr || Lookup(s.fallback, table, key) != nullptr;
}

// One pass from left to right; inserted arguments are not scanned again, so an argument "{1}"
// appears literally. "Hi {0}, {2}" with the single argument "Ann" gives "Hi Ann, {2}".
std::string Localization::FormatArguments(std::string_view text, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      std::size_t j = i + 1;
      std::size_t number = 0;
      // Reads at most six digits, so `number` stays below 1000000 and cannot overflow. With a
      // seventh digit the '}' test below fails and the text stays as written.
      while (j < text.size() && j - i <= 6 && std::isdigit(static_cast<unsigned char>(text[j]))) {
        number = number * 10 + static_cast<std::size_t>(text[j] - '0');
        ++j;
      }
      // The first condition requires at least one digit, so "{}" is not a placeholder.
      if (j > i + 1 && j < text.size() && text[j] == '}' && number < arguments.size()) {
        out += arguments[number];
        i = j + 1;
        continue;
      }
    }
    // After a failed match only the '{' is copied and the scan resumes right behind it, so "{{0}"
    // with the argument "x" gives "{x".
    out += text[i++];
  }
  return out;
}

Localization::ListenerId Localization::AddTextListener(std::function<void()> refresh, const void* tag,
                                                       std::weak_ptr<const void> owner, bool hasOwner, bool runNow) {
  const ListenerId id = nextListenerId++;
  if (!refresh) return id;
  Listener entry;
  entry.kind = Listener::Kind::Text;
  // Copied, not moved, because `refresh` is called again below. That call uses the local copy, so
  // the callback may remove its own listener.
  entry.onText = refresh;
  entry.tag = tag;
  entry.owner = std::move(owner);
  entry.hasOwner = hasOwner;
  S().listeners.emplace(id, std::move(entry));
  if (runNow && S().initialized) CallGuarded(refresh);
  return id;
}

void Localization::RemoveTextListener(ListenerId id) { Remove(id, Listener::Kind::Text); }

void Localization::RefreshTagged(const void* tag) {
  State& s = S();
  // Locale listeners have a null tag and an empty onText, so a null tag must not be looked up: it
  // would match them.
  if (!s.initialized || tag == nullptr) return;
  std::vector<ListenerId> ids;
  for (const auto& [id, listener] : s.listeners)
    if (listener.tag == tag) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = s.listeners.find(id);
    // Looked up again because an earlier callback may have removed this listener.
    if (it == s.listeners.end() || it->second.tag != tag) continue;
    if (!it->second.Alive()) {
      s.listeners.erase(it);
      continue;
    }
    auto refresh = it->second.onText;
    CallGuarded(refresh);
  }
}

}  // namespace engine
