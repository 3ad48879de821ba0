/*
 * Builds one JSON object from the live policy, the outcomes of XMLReader, the remote switches and
 * the interval in TimerClass. Registration passes only the function, so every value is read when
 * the report is made. Each source may be absent on its own: no policy makes the whole section
 * null, no reader gives "not started" for both files, and no timer gives a null interval.
 */
#include "ads/PolicyReport.hpp"

#include <algorithm>

#include "ads/AdManager.hpp"
#include "ads/RemoteConfigInitializer.hpp"
#include "ads/TimerClass.hpp"
#include "ads/XMLReader.hpp"
#include "platform/engine/Driver.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"

namespace game {

namespace {

// These keys are read as booleans; the interval key holds a number and is added separately.
constexpr const char* kSwitches[] = {
    "Select_mode_ad_dirt_qv",    "Obj_Ok_ad_dirt_qv", "retry_pause_ad_dirt_qv",  "Home_ad_dirt_qv",
    "pauseBtn_gamePlay_InterAd", "resumeBtn_InterAd", "spinWheel_close_InterAd", "Exit_inter_ad_active_dirt_qv",
};

// `which` picks the common or the category outcome, so both files share one conversion. An empty
// reason is left out, which makes a plain {"state": "read"} possible.
nlohmann::json Outcome(const XMLReader* reader, const XMLReader::Outcome& (XMLReader::*which)() const) {
  if (!reader) return {{"state", XMLReader::ReadStateName(XMLReader::ReadState::NotStarted)}};
  const XMLReader::Outcome& outcome = (reader->*which)();
  nlohmann::json out{{"state", XMLReader::ReadStateName(outcome.state)}};
  if (!outcome.reason.empty()) out["reason"] = outcome.reason;
  return out;
}

}  // namespace

nlohmann::json PolicyReport() {
  const AdManager* policy = AdManager::_instance.get();
  if (!policy) return nullptr;
  const AdManager& p = *policy;
  // Sprites have no JSON form, so MgImgListIcons counts the slots that hold one: five slots with
  // three loaded icons give 3. Compared with the length of MgImgLinkList, it shows how many icons
  // are still absent.
  nlohmann::json out{
      {"RatingPopInLevels", p.RatingPopInLevels},
      {"SharingPopInLevels", p.SharingPopInLevels},
      {"RateCoins", p.RateCoins},
      {"ShareCoins", p.ShareCoins},
      {"RateDesc", p.RateDesc},
      {"ShareDesc", p.ShareDesc},
      {"DiscountPopInMenu", p.DiscountPopInMenu},
      {"UnlockPopIn_UP_LS", p.UnlockPopIn_UP_LS},
      {"RotationAdsList", p.RotationAdsList},
      {"RotationVideoAdsList", p.RotationVideoAdsList},
      {"AdIndexAtRAdsList", p.AdIndexAtRAdsList},
      {"AdIndexAtVideoRAdsList", p.AdIndexAtVideoRAdsList},
      {"LcAdDelay", p.LcAdDelay},
      {"LfAdDelay", p.LfAdDelay},
      {"PreLfAdDelay", p.PreLfAdDelay},
      {"LsAdDelay", p.LsAdDelay},
      {"UpgradeAdDelay", p.UpgradeAdDelay},
      {"AdDelay", p.AdDelay},
      {"LastAdShownTime", p.LastAdShownTime},
      {"ShareUrl", p.ShareUrl},
      {"AdInPages", p.AdInPages},
      {"MgLink", p.MgLink},
      {"ExitLink", p.ExitLink},
      {"MgImgLinkList", p.MgImgLinkList},
      {"MgLinkToList", p.MgLinkToList},
      {"MgImgListIcons", std::count_if(p.MgImgList.begin(), p.MgImgList.end(), [](auto& icon) { return bool(icon); })},
      {"AllCommonUrl", p.AllCommonUrl},
      {"MenuAdUrl", p.MenuAdUrl},
      {"SessionCount", p.SessionCount},
  };
  const XMLReader* reader = XMLReader::instance.get();
  out["xml"] = {{"common", Outcome(reader, &XMLReader::CommonOutcome)},
                {"category", Outcome(reader, &XMLReader::CategoryOutcome)},
                {"iconRequests", reader ? reader->IconRequests() : 0}};
  nlohmann::json switches = nlohmann::json::object();
  for (const char* key : kSwitches) switches[key] = engine::RemoteConfig::GetBool(key);
  switches[RemoteConfigInitializer::intervalKey] =
      engine::RemoteConfig::GetDouble(RemoteConfigInitializer::intervalKey);
  out["remoteSwitches"] = std::move(switches);
  // Null keeps a missing timer apart from any real interval, 0 included.
  if (const TimerClass* timer = TimerClass::Instance.get())
    out["GamePlayAdInterval"] = timer->GamePlayAdInterval;
  else
    out["GamePlayAdInterval"] = nullptr;
  return out;
}

void RegisterPolicyReport() { engine::Driver::SetReportSection("policy", &PolicyReport); }

}  // namespace game
