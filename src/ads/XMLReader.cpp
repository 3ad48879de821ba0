/*
 * Downloads two promotion files, copies their values into the live AdManager and then fetches the
 * more-games icons one after another. Start launches both readings; each goes through Load, which
 * waits for the answer, parses it and calls the matching read method. The common file's method
 * starts the icon chain, where DownloadImg and ContinueChain take turns until EndChain has the
 * list built. AdManager is looked up again after each wait, as it may be gone by then. requests_
 * holds the requests still awaited, so that OnDestroy can cancel them.
 */
#include "ads/XMLReader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "ads/AdManager.hpp"
#include "ads/PolicySettings.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/services/http/RemoteHost.hpp"
#include "promo/LCMoreGames.hpp"

namespace game {

namespace {

// Bounds the numbered attributes that are tried, mgImgLink1 to mgImgLink10.
constexpr int kMaxMoreGames = 10;

// The result views the caller's characters, so it must not outlive them. Text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A leading '+' is accepted as the platform's number reading does; from_chars takes only '-'.
std::string_view Unsigned(std::string_view text) {
  text = Trim(text);
  // The test for '-' leaves "+-5" as it is, so it is refused later instead of being read as -5. A
  // lone "+" stays too and fails the same way.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// The whole text (blanks aside) as one number, or nothing.
template <typename T>
std::optional<T> Whole(std::string_view text) {
  text = Unsigned(text);
  T value{};
  // from_chars stops at the first character it can't use, so the end is compared as well: "12px"
  // would otherwise pass as 12. A number too large for T sets ec and is refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view text) { return Whole<int>(text); }

// Seconds: a finite number a float can hold. "nan" or "inf" would stall or fire every delay at once.
std::optional<float> ParseDecimal(std::string_view text) {
  const auto value = Whole<double>(text);
  // The range is tested on the double, before the cast: 1e39 is finite there but doesn't fit a
  // float.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}

// Splits at underscores, so "3_5_8" gives {3, 5, 8}. One bad or empty part fails the whole list:
// "", "3_" and "3__5" give nothing, not a shorter list.
std::optional<std::vector<int>> ParseIntList(std::string_view text) {
  std::vector<int> values;
  while (true) {
    const auto cut = text.find('_');
    // With no underscore left, cut is npos and substr takes all that remains.
    auto value = ParseInt(text.substr(0, cut));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (cut == std::string_view::npos) return values;
    text.remove_prefix(cut + 1);
  }
}

// Reads one file's values in order. The first missing element or attribute, or value that does not parse,
// stops the reading: every later call then does nothing and returns false, and stop() says where it stood.
class FieldReader {
 public:
  explicit FieldReader(engine::XmlElement root) : root_(std::move(root)) {}

  // The stop text doubles as the flag, which works because Stop never writes an empty one.
  bool stopped() const { return !stop_.empty(); }
  const std::string& stop() const { return stop_; }

  bool Text(std::string_view element, std::string_view attribute, std::string& out) {
    auto text = Attribute(element, attribute);
    if (!text) return false;
    out = std::move(*text);
    return true;
  }
  bool Int(std::string_view element, std::string_view attribute, int& out) {
    return Parsed(element, attribute, ParseInt, "a whole number", out);
  }
  bool Decimal(std::string_view element, std::string_view attribute, float& out) {
    return Parsed(element, attribute, ParseDecimal, "a number of seconds", out);
  }
  bool List(std::string_view element, std::string_view attribute, std::vector<int>& out) {
    return Parsed(element, attribute, ParseIntList, "a list of whole numbers", out);
  }
  // Writes from index 0; entries not given keep their value. Too many values: those that fit are kept and
  // the reading stops.
  template <std::size_t N>
  bool Fixed(std::string_view element, std::string_view attribute, std::array<int, N>& out) {
    // Read into a temporary first, so a list that doesn't parse leaves the array untouched.
    std::vector<int> values;
    if (!List(element, attribute, values)) return false;
    // With N = 3, "1_2" changes the first two entries and keeps the third; "1_2_3_4" writes 1, 2
    // and 3 and then stops the reading.
    std::copy_n(values.begin(), std::min(values.size(), N), out.begin());
    if (values.size() <= N) return true;
    return Stop(element, attribute, fmt::format("{} values where at most {} fit", values.size(), N));
  }

 private:
  template <typename Parse, typename T>
  bool Parsed(std::string_view element, std::string_view attribute, Parse parse, std::string_view kind, T& out) {
    auto text = Attribute(element, attribute);
    if (!text) return false;
    auto value = parse(*text);
    if (!value) return Stop(element, attribute, fmt::format("\"{}\" is not {}", *text, kind));
    // Reached only once the value has parsed, so a failure leaves the caller's field as it was.
    out = std::move(*value);
    return true;
  }
  // `element` empty: an attribute of the root itself.
  std::optional<std::string> Attribute(std::string_view element, std::string_view attribute) {
    // This check makes a stop final: the typed readers all come through here, so the first stop
    // text is never overwritten by a later lookup.
    if (stopped()) return std::nullopt;
    engine::XmlElement node = element.empty() ? root_ : root_.Child(element);
    if (!node) {
      Stop(element, attribute, "no such element");
      return std::nullopt;
    }
    auto text = node.Attribute(attribute);
    if (!text) Stop(element, attribute, "missing");
    return text;
  }
  bool Stop(std::string_view element, std::string_view attribute, std::string_view why) {
    // Gives texts such as: Coins RateCoins: "x" is not a whole number. Returning false lets
    // callers end with this call.
    stop_ = fmt::format("{} {}: {}", element.empty() ? root_.name() : std::string(element), attribute, why);
    return false;
  }

  engine::XmlElement root_;
  std::string stop_;
};

// Values copied before the stop stay in the policy; nothing is rolled back. A Failed outcome can
// therefore go with a partly updated policy.
void Finish(XMLReader::Outcome& outcome, const char* file, const std::string& stop) {
  if (stop.empty()) {
    outcome = {XMLReader::ReadState::Read, {}};
    return;
  }
  engine::Log::Warning("{} promotion file: reading stopped at {}; the rest keeps its values", file, stop);
  outcome = {XMLReader::ReadState::Failed, "stopped at " + stop};
}

// The reason a file with no usable root failed: the parse error when there was one.
void NoRoot(XMLReader::Outcome& outcome, std::string_view rootName) {
  if (outcome.reason.empty()) outcome.reason = fmt::format("no {} root element", rootName);
  outcome.state = XMLReader::ReadState::Failed;
}

// An answer may come after the reader is gone: it lands in a shared slot, never in the reader.
template <typename Result>
using Slot = std::shared_ptr<std::optional<Result>>;

template <typename Result>
std::function<void(Result)> Into(const Slot<Result>& slot) {
  // The callback holds its own share of the slot, so the storage lasts until the answer arrives
  // even if the waiting routine has ended.
  return [slot](Result result) { *slot = std::move(result); };
}

template <typename Result>
engine::WaitAwaiter Arrived(const Slot<Result>& slot) {
  return engine::WaitUntil([slot] { return slot->has_value(); });
}

}  // namespace

const char* XMLReader::ReadStateName(ReadState state) {
  switch (state) {
    case ReadState::NotStarted:
      return "not started";
    case ReadState::Loading:
      return "loading";
    case ReadState::Read:
      return "read";
    case ReadState::Failed:
      return "failed";
  }
  // Reached only for a value that none of the cases names.
  return "unknown";
}

void XMLReader::Awake() {
  if (instance && instance.get() != this) {
    // The files are read once per start; a second start-up scene brings no second reading.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void XMLReader::Start() {
  // Should Start still run on a duplicate after the Destroy in Awake, it loads nothing.
  if (duplicate_) return;
  StartRoutine(LoadAllCommonXML());
  StartRoutine(LoadMenuAdXML());
}

void XMLReader::OnDestroy() {
  // The routines take their ids out once answered, so what is left here is still awaited.
  for (engine::HttpRequestId id : requests_) engine::Http::Cancel(id);
  requests_.clear();
}

engine::Routine XMLReader::LoadAllCommonXML() {
  std::string url;
  // Without a policy the address stays empty, and Load fails before using it.
  if (const AdManager* policy = AdManager::_instance.get()) url = policy->AllCommonUrl;
  co_await Load(url, "GameData", "------------------------XML Reader Start", common_, MainNode,
                &XMLReader::ReadAllCommonXmlData);
}

// Runs alongside the common reading with its own outcome and node, so either file can fail without
// stopping the other.
engine::Routine XMLReader::LoadMenuAdXML() {
  std::string url;
  if (const AdManager* policy = AdManager::_instance.get()) url = policy->MenuAdUrl;
  co_await Load(url, "games", "------------------------MenuAdXML Reader Start", category_, MainMenuAdNode,
                &XMLReader::ReadMenuAdXmlData);
}

// The path both readings share. `outcome` and `node` refer to members of the reader, and `read`
// takes the values out of `node`. Each early exit leaves Failed with a reason; after a good
// download the final state is left to `read`. The routine outlives the caller's statement, so
// `url` is taken by value, while `rootName` is only a view and needs text that lasts, such as the
// literals passed here.
engine::Routine XMLReader::Load(std::string url, std::string_view rootName, std::string_view startLine,
                                Outcome& outcome, engine::XmlElement& node, void (XMLReader::*read)()) {
  const AdManager* policy = AdManager::_instance.get();
  if (!policy) {
    engine::Log::Warning("XMLReader: no AdManager to read {} into", rootName);
    outcome = {ReadState::Failed, "no policy object"};
    co_return;
  }
  if (!policy->isWifi_OR_Data_Availble()) {
    engine::Log::Info("No Internet Connection to get XML data");
    outcome = {ReadState::Failed, "no internet connection"};
    co_return;
  }
  engine::Log::Error("{}", startLine);
  // This clears the old reason too, which NoRoot relies on: it fills in its own only when none is
  // there.
  outcome = {ReadState::Loading, {}};
  const std::string address = engine::RemoteHost::Resolve(url);
  auto slot = std::make_shared<std::optional<engine::HttpResult>>();
  const engine::HttpRequestId id = engine::Http::Get(address, engine::RemoteHost::XmlOptions(), Into(slot));
  requests_.push_back(id);
  auto arrived = Arrived(slot);
  co_await arrived;
  std::erase(requests_, id);
  // Through the shared pointer, then the optional; the wait ends only once the optional is filled.
  const engine::HttpResult& result = **slot;
  if (!result.ok()) {
    engine::Log::Error("---------- error DoSomething");
    engine::Log::Warning("{}: {} {}", url, engine::HttpStatusName(result.status), result.error);
    outcome = {ReadState::Failed,
               fmt::format("request failed: {} {}", engine::HttpStatusName(result.status), result.error)};
    co_return;
  }
  engine::Log::Error("implement code");
  const engine::XmlDocument document = engine::XmlDocument::Parse(result.body);
  // A parse error doesn't leave the routine. It only sets the reason, which NoRoot keeps when it
  // marks the failure.
  if (!document.ok()) {
    engine::Log::Error("----------------Error loading :\n{}", document.error());
    outcome.reason = "not XML: " + document.error();
  }
  engine::Log::Error("------------------------ loaded");
  node = document.Element(rootName);
  (this->*read)();
}

void XMLReader::ReadAllCommonXmlData() {
  engine::Log::Error("---------- ReadingXmlData ------------");
  AdManager* policy = AdManager::_instance.get();
  if (!policy) {
    common_ = {ReadState::Failed, "no policy object"};
    return;
  }
  if (!MainNode) return NoRoot(common_, "GameData");
  AdManager& p = *policy;
  // The order of the reads matters, since the first failure skips all that follow. If RateCoins
  // doesn't parse, the two level lists are already in the policy, everything from ShareCoins on
  // keeps its values, and no icons are fetched.
  FieldReader f(MainNode);
  f.List("PopUpLvls", "RateInLvls", p.RatingPopInLevels);
  f.List("PopUpLvls", "ShareInLvls", p.SharingPopInLevels);
  f.Int("Coins", "RateCoins", p.RateCoins);
  f.Int("Coins", "ShareCoins", p.ShareCoins);
  f.List("DiscountPop", "Menu", p.DiscountPopInMenu);
  f.Fixed("DiscountPop", "UPLS", p.UnlockPopIn_UP_LS);
  f.List("AdType", "RotationType", p.RotationAdsList);
  // The index is set only when both rotation lists were read: a stop at RotationType makes this
  // call return false too.
  if (f.List("AdType", "RotationRewardType", p.RotationVideoAdsList)) p.SetInitialAdIndex();
  f.Text("Desc", "RateDesc", p.RateDesc);
  f.Text("Desc", "ShareDesc", p.ShareDesc);
  f.Decimal("Addelay", "lcaddelay", p.LcAdDelay);
  f.Decimal("Addelay", "lfaddelay", p.LfAdDelay);
  f.Decimal("Addelay", "prelfdelay", p.PreLfAdDelay);
  // One attribute feeds two delays; the local keeps both unchanged when it can't be read.
  if (float upgradeDelay = 0; f.Decimal("Addelay", "upldelay", upgradeDelay)) {
    p.LsAdDelay = upgradeDelay;
    p.UpgradeAdDelay = upgradeDelay;
  }
  // As a float: the negation of the lowest int does not fit an int.
  if (f.Int("Addelay", "Addelay", p.AdDelay)) p.LastAdShownTime = -static_cast<float>(p.AdDelay);
  f.Text("shareLink", "urlFB", p.ShareUrl);
  f.Fixed("AdIn", "pages", p.AdInPages);
  Finish(common_, "Common", f.stop());
  if (f.stopped()) return;

  // The outcome is already Read here, so a missing moregames element means no icons but no
  // failure.
  MoreGamesNode = MainNode.Child("moregames");
  if (!MoreGamesNode) return;
  // Cleared so that the file's links replace earlier ones instead of being added to them.
  p.MgImgLinkList.clear();
  for (int k = 1; k <= kMaxMoreGames; ++k)
    if (auto link = MoreGamesNode.Attribute("mgImgLink" + std::to_string(k))) p.MgImgLinkList.push_back(*link);
  const int count = static_cast<int>(p.MgImgLinkList.size());
  p.MgLinkToList.clear();
  for (int k = 1; k <= count; ++k)
    if (auto link = MoreGamesNode.Attribute("mgLinkto" + std::to_string(k))) p.MgLinkToList.push_back(*link);
  // One empty slot per link, made before the first download, because DownloadImg writes by index
  // and returns at once when the index is outside the list.
  p.MgImgList.assign(static_cast<std::size_t>(count), engine::Sprite{});
  NextMGIndex = 0;
  // Only the first icon is started here; each one that finishes starts the next.
  if (count > 0) StartRoutine(DownloadImg(p.MgImgLinkList[0], 0));
}

void XMLReader::ReadMenuAdXmlData() {
  AdManager* policy = AdManager::_instance.get();
  if (!policy) {
    category_ = {ReadState::Failed, "no policy object"};
    return;
  }
  if (!MainMenuAdNode) return NoRoot(category_, "games");
  const std::string& packageId = PolicySettings::Current().packageId;
  // An empty identifier gives an empty element without a search, and so leads to "common".
  engine::XmlElement game = packageId.empty() ? engine::XmlElement() : MainMenuAdNode.Child(packageId);
  if (game) {
    engine::Log::Info("---------- found");
  } else {
    engine::Log::Info("not found");
    game = MainMenuAdNode.Child("common");
  }
  if (!game) {
    category_ = {ReadState::Failed, fmt::format("no \"{}\" or \"common\" element", packageId)};
    return;
  }
  // The empty element names below make the reader take attributes of `game` itself. If MgLink is
  // missing, exitLink isn't read either and ExitLink keeps its value.
  FieldReader f(game);
  f.Text("", "MgLink", policy->MgLink);
  f.Text("", "exitLink", policy->ExitLink);
  Finish(category_, "Category", f.stop());
}

// Finds another slot with the same link whose icon is already loaded, or gives -1. With links {a,
// b, a} and icon 0 loaded, index 2 gives 0 and index 1 gives -1.
int XMLReader::IsFoundMGLink(int Index) const {
  const AdManager* policy = AdManager::_instance.get();
  if (!policy || Index < 0) return -1;
  const auto& links = policy->MgImgLinkList;
  const auto& icons = policy->MgImgList;
  if (Index >= static_cast<int>(links.size())) return -1;
  // The shorter list sets the bound, as j indexes both.
  const std::size_t count = std::min(links.size(), icons.size());
  for (std::size_t j = 0; j < count; ++j)
    if (static_cast<int>(j) != Index && links[j] == links[static_cast<std::size_t>(Index)] && icons[j])
      return static_cast<int>(j);
  return -1;
}

engine::Routine XMLReader::DownloadImg(std::string url, int Index) {
  const AdManager* policy = AdManager::_instance.get();
  if (!policy || Index < 0 || Index >= static_cast<int>(policy->MgImgList.size())) co_return;
  const int same = IsFoundMGLink(Index);
  // Set before either way out, because ContinueChain reads it to choose the next icon.
  NextMGIndex = Index + 1;
  if (same >= 0) {
    AdManager::_instance->MgImgList[static_cast<std::size_t>(Index)] =
        AdManager::_instance->MgImgList[static_cast<std::size_t>(same)];
    ContinueChain();
    co_return;
  }
  // Counts requests only; a slot filled by copying an equal link's icon isn't counted.
  ++iconRequests_;
  const std::string address = engine::RemoteHost::Resolve(url);
  auto slot = std::make_shared<std::optional<engine::HttpImageResult>>();
  const engine::HttpRequestId id = engine::Http::GetImage(address, engine::RemoteHost::ImageOptions(), Into(slot));
  requests_.push_back(id);
  auto arrived = Arrived(slot);
  co_await arrived;
  std::erase(requests_, id);
  const engine::HttpImageResult& result = **slot;
  AdManager* after = AdManager::_instance.get();
  // The policy or its list may have changed during the wait, so the index is checked again before
  // writing.
  if (!after || Index >= static_cast<int>(after->MgImgList.size())) co_return;
  // A failed icon leaves its slot empty; the more-games list shows what it has.
  if (result.http.ok())
    after->MgImgList[static_cast<std::size_t>(Index)] = engine::Sprite::Create(result.texture, {}, {0, 0});
  else
    engine::Log::Warning("More games icon {} ({}) not loaded: {} {}", Index, url,
                         engine::HttpStatusName(result.http.status), result.http.error);
  ContinueChain();
}

void XMLReader::ContinueChain() {
  const AdManager* policy = AdManager::_instance.get();
  if (!policy) return;
  // Both link lists must have an entry at NextMGIndex. With three picture links and two target
  // links, icons 0 and 1 are requested and slot 2 stays empty.
  if (NextMGIndex < static_cast<int>(policy->MgLinkToList.size()) &&
      NextMGIndex < static_cast<int>(policy->MgImgLinkList.size())) {
    StartRoutine(DownloadImg(policy->MgImgLinkList[static_cast<std::size_t>(NextMGIndex)], NextMGIndex));
    return;
  }
  EndChain();
}

// The list is made once every icon has had its turn, so its last entry does not wait for a picture.
void XMLReader::EndChain() {
  const AdManager* policy = AdManager::_instance.get();
  LCMoreGames* list = LCMoreGames::instance.get();
  // IsCreatedMGList keeps the list from being built a second time; with no live list there is
  // nothing to build here.
  if (!policy || !list || list->IsCreatedMGList) return;
  list->CreateMGList(static_cast<int>(policy->MgImgList.size()));
}

}  // namespace game
