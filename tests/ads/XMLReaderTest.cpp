/*
 * Checks how a reader fills the ad policy from two XML files, one common and one per category, and
 * then fetches the more-games icons. Some tests hand parsed text straight to the reader; others
 * let it download from a temporary folder or a loopback server and step frames until the work is
 * done. Values are read in a fixed order and a bad one stops the reading without undoing the
 * earlier ones. The last fixture builds the start-up scene and follows the shipped files and
 * remote switches into the policy report. Host settings, the main-thread queue and the remote
 * configuration are process-wide, so they are reset around a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "PolicyFixture.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/PolicyReport.hpp"
#include "ads/RemoteConfigInitializer.hpp"
#include "ads/TimerClass.hpp"
#include "ads/XMLReader.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/http/Http.hpp"
#include "platform/services/http/RemoteHost.hpp"
#include "platform/services/remoteconfig/AnalyticsPlatform.hpp"
#include "platform/services/remoteconfig/CrashReporting.hpp"
#include "platform/services/remoteconfig/RemoteConfig.hpp"
#include "promo/LCMoreGames.hpp"
#include "scenes/PolicyObjects.hpp"
#include "support/LoopbackServer.hpp"
#include "support/RunBinary.hpp"

using game::AdManager;
using game::XMLReader;
using State = XMLReader::ReadState;

namespace {

// A common file with every value set, each one unlike the policy's initial value. `values` replaces an
// attribute's value ("Element@attribute"), `drop` leaves attributes or whole elements out.
std::string CommonXml(const std::map<std::string, std::string>& values = {}, const std::set<std::string>& drop = {},
                      const std::string& moregames = "") {
  // A list of pairs and not a map, so the elements keep this order in the text. It is also the
  // order in which the tests about bad values expect them to be read: a fault in Coins leaves
  // DiscountPop and what follows untouched.
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> elements{
      {"PopUpLvls", {{"RateInLvls", "3_8"}, {"ShareInLvls", "5"}}},
      {"Coins", {{"RateCoins", "500"}, {"ShareCoins", "400"}}},
      {"DiscountPop", {{"Menu", "7_8_9"}, {"UPLS", "5_6"}}},
      {"AdType", {{"RotationType", "0_0_5"}, {"RotationRewardType", "0_7_0"}}},
      {"Desc", {{"RateDesc", "Rate us"}, {"ShareDesc", "Share us"}}},
      {"Addelay",
       {{"lcaddelay", "1.5"}, {"lfaddelay", "2.25"}, {"prelfdelay", "0.5"}, {"upldelay", "3"}, {"Addelay", "45"}}},
      {"shareLink", {{"urlFB", "https://example.org/share"}}},
      {"AdIn", {{"pages", "1_2_3_4_5_6"}}},
  };
  std::string xml = "<?xml version=\"1.0\"?>\n<GameData>\n";
  for (const auto& [element, attributes] : elements) {
    // The set holds two kinds of key: "Desc" leaves out the whole element, "Addelay@upldelay" only
    // that attribute, with the rest of Addelay still written.
    if (drop.count(element)) continue;
    xml += "  <" + element;
    for (const auto& [name, value] : attributes) {
      const std::string key = element + "@" + name;
      if (drop.count(key)) continue;
      auto replaced = values.find(key);
      // Values go in without escaping, so a case that wants an ampersand in the text has to write
      // the entity itself.
      xml += " " + name + "=\"" + (replaced == values.end() ? value : replaced->second) + "\"";
    }
    xml += "/>\n";
  }
  return xml + moregames + "</GameData>\n";
}

std::string CategoryXml(const std::string& body) { return "<games>" + body + "</games>"; }

// The live more-games list, counting what the reader asks of it.
class CountingMoreGames : public game::LCMoreGames {
 public:
  // One entry per call, so the size tells how often the list was made and the entry how many icons
  // it was made for.
  std::vector<int> created;
  // Runs parallel to `created`: how many of the policy's icons were already loaded at that call.
  // It shows whether the list was made too early.
  std::vector<int> presentWhenCreated;
  void Awake() override { instance = this; }
  void Open() override {}
  void Close() override {}
  void CreateMGList(int count) override {
    IsCreatedMGList = true;
    created.push_back(count);
    int present = 0;
    // Looks at the policy through its static instance, so a policy has to exist before the reader
    // makes the list.
    for (auto& icon : AdManager::_instance->MgImgList) present += icon ? 1 : 0;
    presentWhenCreated.push_back(present);
  }
};

// Offers two ways to drive a reader. ReadCommon and ReadCategory parse text and call the reading
// method directly, with no download. Common and Category write files into the temporary folder,
// and Reader with Settle then fetches them through the file address set as the remote base.
class XMLReaderTest : public policytest::PolicyFixture {
 protected:
  void SetUp() override {
    PolicyFixture::SetUp();
    engine::MainThreadQueue::Main().Clear();
    engine::RemoteConfig::Clear();
    dir_ = testsupport::MakeTempDir("xmlreader");
    const std::string png = testsupport::ReadFile(DIRTLINE_SOURCE_ASSETS "/remote/icons/trail_kings.png");
    testsupport::WriteFile(dir_, "a.png", png);
    testsupport::WriteFile(dir_, "b.png", testsupport::ReadFile(DIRTLINE_SOURCE_ASSETS "/remote/icons/snow_rush.png"));
    testsupport::WriteFile(dir_, "c.png", png);
    // Has a picture's file name but plain text inside, so the download succeeds and only the
    // decoding can fail.
    testsupport::WriteFile(dir_, "words.png", "these are words, not a picture");
    std::filesystem::create_directories(dir_ + "/ads2018");
    remote_.base = "file://" + dir_;
    // Kept short because the hanging answers run into it: one second lies well within the eight
    // that Settle waits.
    remote_.timeoutSeconds = 1;
    engine::RemoteHost::Configure(remote_);
    game::PolicySettings settings;
    settings.packageId = "com.dirtline.bikeracing";
    game::PolicySettings::Use(settings);
  }
  void TearDown() override {
    PolicyFixture::TearDown();  // joins the download workers
    // Cleared after the base teardown has joined the workers. The other way round, a worker could
    // still post a task that would run in the next test.
    engine::MainThreadQueue::Main().Clear();
    engine::RemoteConfig::Clear();
    engine::RemoteHost::Reset();
    engine::AnalyticsPlatform::SimulateStatus(std::nullopt);
    engine::CrashReporting::Reset();
    game::PolicySettings::Reset();
  }

  // Works on the kept settings, so limits changed in `remote_` beforehand, such as the timeout or
  // the largest XML size, are passed on together with the new base.
  void Configure(const std::string& base) {
    remote_.base = base;
    engine::RemoteHost::Configure(remote_);
  }
  void Common(const std::string& xml) { testsupport::WriteFile(dir_ + "/ads2018", "allcomman.xml", xml); }
  void Category(const std::string& xml) { testsupport::WriteFile(dir_ + "/ads2018", "Racing.xml", xml); }

  // A policy outside the start-up scene (no hand-off), and the reader when asked for.
  AdManager& Policy() {
    policy_ = scene().CreateObject("Policy").AddComponent<policytest::ProbePolicy>();
    return *policy_;
  }
  XMLReader& Reader() { return *scene().CreateObject("XMLReader").AddComponent<XMLReader>(); }

  // Reads a common file's text straight into the policy.
  XMLReader& ReadCommon(const std::string& xml) {
    XMLReader& reader = *scene().CreateObject("Direct").AddComponent<XMLReader>();
    // Sets the node by hand, where a fetched file would otherwise supply it. No frame is stepped
    // here, so the outcome is complete when the call returns. The policy has to be created first.
    reader.MainNode = engine::XmlDocument::Parse(xml).Element("GameData");
    reader.ReadAllCommonXmlData();
    return reader;
  }
  // The counterpart of ReadCommon for the category file: the root is `games` and the node goes
  // into MainMenuAdNode.
  XMLReader& ReadCategory(const std::string& xml) {
    XMLReader& reader = *scene().CreateObject("Direct").AddComponent<XMLReader>();
    reader.MainMenuAdNode = engine::XmlDocument::Parse(xml).Element("games");
    reader.ReadMenuAdXmlData();
    return reader;
  }

  // Frames until both files are done and no download is left (a few seconds of real time at most).
  bool Settle(const XMLReader& reader) {
    // The two outcomes are not enough to wait for. The icons are fetched after the common file has
    // been read, and a finished download may still have its result waiting in the main-thread
    // queue.
    auto busy = [&] {
      auto open = [](State s) { return s == State::NotStarted || s == State::Loading; };
      return open(reader.CommonOutcome().state) || open(reader.CategoryOutcome().state) || engine::Http::Active() > 0 ||
             engine::MainThreadQueue::Main().Pending() > 0;
    };
    // Real time and not engine time, because the downloads run on worker threads. When it is up,
    // the caller gets false and the test fails instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    Step();
    while (busy()) {
      if (std::chrono::steady_clock::now() > until) return false;
      // Gives the workers time to run; the step after it lets the main thread take up what they
      // have delivered.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Step();
    }
    // One more frame for whatever the last delivered result set in motion.
    Step();
    return true;
  }

  // Both files failed for `reason`, and the policy holds what a fresh one holds.
  static void ExpectBothFailedAndPolicyUntouched(const XMLReader& reader, const char* reason, const AdManager& p);

  std::string dir_;
  engine::RemoteSettings remote_;
  engine::Ref<policytest::ProbePolicy> policy_;
};

// What a fresh policy holds, to see which values a reading left alone.
struct Initial {
  // A bare policy that is not attached to an object, so it holds just what construction gives it
  // under the current settings.
  AdManager values;
};

// Compares with a newly built policy and not with literals, so a changed initial value needs no
// change here. MgLink and ExitLink come from the category file, the other fields from the common
// one. It is defined down here because it needs Initial.
void XMLReaderTest::ExpectBothFailedAndPolicyUntouched(const XMLReader& reader, const char* reason,
                                                       const AdManager& p) {
  for (const XMLReader::Outcome* outcome : {&reader.CommonOutcome(), &reader.CategoryOutcome()}) {
    EXPECT_EQ(outcome->state, State::Failed);
    EXPECT_NE(outcome->reason.find(reason), std::string::npos) << outcome->reason;
  }
  const Initial before;
  EXPECT_EQ(p.RatingPopInLevels, before.values.RatingPopInLevels);
  EXPECT_EQ(p.RateCoins, before.values.RateCoins);
  EXPECT_EQ(p.RateDesc, before.values.RateDesc);
  EXPECT_EQ(p.RotationAdsList, before.values.RotationAdsList);
  EXPECT_EQ(p.AdInPages, before.values.AdInPages);
  EXPECT_EQ(p.AdDelay, before.values.AdDelay);
  EXPECT_EQ(p.ShareUrl, before.values.ShareUrl);
  EXPECT_EQ(p.MgLink, before.values.MgLink);
  EXPECT_EQ(p.ExitLink, before.values.ExitLink);
}

TEST_F(XMLReaderTest, EveryValueOfTheCommonFileLandsInThePolicyWithItsSyntax) {
  AdManager& p = Policy();
  XMLReader& reader = ReadCommon(CommonXml());
  EXPECT_EQ(reader.CommonOutcome().state, State::Read) << reader.CommonOutcome().reason;
  EXPECT_EQ(p.RatingPopInLevels, (std::vector<int>{3, 8}));
  EXPECT_EQ(p.SharingPopInLevels, (std::vector<int>{5}));
  EXPECT_EQ(p.RateCoins, 500);
  EXPECT_EQ(p.ShareCoins, 400);
  EXPECT_EQ(p.DiscountPopInMenu, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(p.UnlockPopIn_UP_LS, (std::array<int, 2>{5, 6}));
  EXPECT_EQ(p.RotationAdsList, (std::vector<int>{0, 0, 5}));
  EXPECT_EQ(p.RotationVideoAdsList, (std::vector<int>{0, 7, 0}));
  // The rotation positions follow the new lists.
  EXPECT_EQ(p.AdIndexAtRAdsList, 2);
  // The index of the first entry that is not 0: 0_7_0 gives 1 here, and 0_0_5 gave 2 for the other
  // list.
  EXPECT_EQ(p.AdIndexAtVideoRAdsList, 1);
  EXPECT_EQ(p.RateDesc, "Rate us");
  EXPECT_EQ(p.ShareDesc, "Share us");
  EXPECT_FLOAT_EQ(p.LcAdDelay, 1.5f);
  EXPECT_FLOAT_EQ(p.LfAdDelay, 2.25f);
  EXPECT_FLOAT_EQ(p.PreLfAdDelay, 0.5f);
  // One attribute, upldelay, feeds both this delay and the next one.
  EXPECT_FLOAT_EQ(p.LsAdDelay, 3);
  EXPECT_FLOAT_EQ(p.UpgradeAdDelay, 3);
  EXPECT_EQ(p.AdDelay, 45);
  // The last ad's time is set to minus the interval, so at time 0 a full 45 seconds already count
  // as passed since the last ad.
  EXPECT_FLOAT_EQ(p.LastAdShownTime, -45);
  EXPECT_EQ(p.ShareUrl, "https://example.org/share");
  EXPECT_EQ(p.AdInPages, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(Logged("---------- ReadingXmlData ------------"));
}

TEST_F(XMLReaderTest, SingleValuesShortListsAndDecimalsReadAsThePlatformReadsNumbers) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> values;
    std::function<void(const AdManager&)> check;
  };
  // A case replaces only the attributes it names; the others keep the values of CommonXml, so the
  // reading runs to the end. The lowest int is there because its negation does not fit an int: the
  // expected 2147483648 needs the negation to be done in a wider type or a float.
  const std::vector<Case> cases{
      {"an int list",
       {{"PopUpLvls@RateInLvls", "2_5_9"}},
       [](const AdManager& p) {
         EXPECT_EQ(p.RatingPopInLevels, (std::vector<int>{2, 5, 9}));
       }},
      {"a single value",
       {{"PopUpLvls@RateInLvls", "4"}},
       [](const AdManager& p) { EXPECT_EQ(p.RatingPopInLevels, (std::vector<int>{4})); }},
      {"three pages keep the last three switches",
       {{"AdIn@pages", "1_2_3"}},
       [](const AdManager& p) {
         // The array is filled in place from the front. 1_2_3 sets the first three entries, and 4,
         // 0 and 6 are left from the policy's initial values.
         EXPECT_EQ(p.AdInPages, (std::array<int, 6>{1, 2, 3, 4, 0, 6}));
       }},
      {"one UPLS value keeps the second",
       {{"DiscountPop@UPLS", "9"}},
       [](const AdManager& p) {
         // Here too only the front is written: 9 replaces the first entry and the initial 3 stays.
         EXPECT_EQ(p.UnlockPopIn_UP_LS, (std::array<int, 2>{9, 3}));
       }},
      {"a decimal upgrade delay goes into both delays",
       {{"Addelay@upldelay", "2.5"}},
       [](const AdManager& p) {
         EXPECT_FLOAT_EQ(p.LsAdDelay, 2.5f);
         EXPECT_FLOAT_EQ(p.UpgradeAdDelay, 2.5f);
       }},
      {"the ad interval sets the last ad's time back by itself",
       {{"Addelay@Addelay", "60"}},
       [](const AdManager& p) {
         EXPECT_EQ(p.AdDelay, 60);
         EXPECT_FLOAT_EQ(p.LastAdShownTime, -60);
       }},
      {"the lowest int as interval",
       {{"Addelay@Addelay", "-2147483648"}},
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.LastAdShownTime, 2147483648.0f); }},
      {"signs and blanks around numbers",
       {{"Coins@RateCoins", " +12 "}, {"Addelay@lcaddelay", "-0.25"}},
       [](const AdManager& p) {
         // Blanks on both sides and a leading plus are accepted for an int, so " +12 " reads as
         // 12.
         EXPECT_EQ(p.RateCoins, 12);
         EXPECT_FLOAT_EQ(p.LcAdDelay, -0.25f);
       }},
      {"texts stay as written",
       {{"Desc@RateDesc", "  Five &amp; stars &lt;3  "}},
       [](const AdManager& p) { EXPECT_EQ(p.RateDesc, "  Five & stars <3  "); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdManager& p = Policy();
    XMLReader& reader = ReadCommon(CommonXml(c.values));
    EXPECT_EQ(reader.CommonOutcome().state, State::Read) << reader.CommonOutcome().reason;
    c.check(p);
  }
}

// The reading has no rollback. What came before the fault stays in the policy, and what comes
// after it keeps its old value, even if the file holds a good one. The cases check the neighbours
// on both sides of the fault.
TEST_F(XMLReaderTest, AMissingOrBadValueStopsTheReadingWhereItStands) {
  // `lastRead` checks a value read before the stop, `keptAfter` one after it that keeps its value.
  struct Case {
    const char* what;
    std::map<std::string, std::string> values;
    std::set<std::string> drop;
    // The element and attribute expected in the failure's reason, separated by a blank, such as
    // "Coins ShareCoins".
    const char* where;
    std::function<void(const AdManager&)> lastRead;
    std::function<void(const AdManager&)> keptAfter;
  };
  // The cases are built before any policy to compare with exists, so the check captures this
  // pointer by reference. The loop sets it on each pass, before the checks run; it is valid for
  // that pass only.
  const AdManager* fresh = nullptr;
  const std::vector<Case> cases{
      {"a word for coins",
       {{"Coins@ShareCoins", "lots"}},
       {},
       "Coins ShareCoins",
       [](const AdManager& p) { EXPECT_EQ(p.RateCoins, 500); },
       [&](const AdManager& p) {
         EXPECT_EQ(p.ShareCoins, 0);
         EXPECT_EQ(p.DiscountPopInMenu, fresh->DiscountPopInMenu);
       }},
      {"a missing upgrade delay",
       {},
       {"Addelay@upldelay"},
       "Addelay upldelay",
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.PreLfAdDelay, 0.5f); },
       [](const AdManager& p) {
         // The missing attribute holds back both delays it feeds. The interval comes later in the
         // same element, so it stays at 90 and the last ad's time at -90.
         EXPECT_FLOAT_EQ(p.LsAdDelay, 0);
         EXPECT_EQ(p.AdDelay, 90);
         EXPECT_FLOAT_EQ(p.LastAdShownTime, -90);
       }},
      {"a missing element",
       {},
       {"Desc"},
       "Desc RateDesc",
       [](const AdManager& p) {
         // With the whole element gone, the reason names the first attribute looked for in it,
         // RateDesc.
         EXPECT_EQ(p.RotationVideoAdsList, (std::vector<int>{0, 7, 0}));
       },
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.LcAdDelay, 0); }},
      {"a bad entry keeps the whole list",
       {{"AdType@RotationRewardType", "1__2"}},
       {},
       "AdType RotationRewardType",
       [](const AdManager& p) {
         EXPECT_EQ(p.RotationAdsList, (std::vector<int>{0, 0, 5}));
       },
       [](const AdManager& p) {
         // The empty entry between the two underscores makes the list invalid. The list is
         // replaced only once it has been read whole, so 1, 2, 3 remains and not a list holding
         // just the leading 1.
         EXPECT_EQ(p.RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
       }},
      {"an empty list",
       {{"PopUpLvls@ShareInLvls", ""}},
       {},
       "PopUpLvls ShareInLvls",
       [](const AdManager& p) {
         EXPECT_EQ(p.RatingPopInLevels, (std::vector<int>{3, 8}));
       },
       [](const AdManager& p) { EXPECT_TRUE(p.SharingPopInLevels.empty()); }},
      {"three UPLS values keep the two that fit",
       {{"DiscountPop@UPLS", "4_5_6"}},
       {},
       "DiscountPop UPLS",
       [](const AdManager& p) {
         // Unlike the lists, the arrays of fixed size take their entries one by one. 4 and 5 are
         // already stored when the third value finds no room and ends the reading.
         EXPECT_EQ(p.UnlockPopIn_UP_LS, (std::array<int, 2>{4, 5}));
       },
       [](const AdManager& p) {
         EXPECT_EQ(p.RotationAdsList, (std::vector<int>{1, 2, 3}));
       }},
      {"seven pages keep the six that fit",
       {{"AdIn@pages", "6_5_4_3_2_1_9"}},
       {},
       "AdIn pages",
       [](const AdManager& p) {
         // The same with six places: the values 6 to 1 are stored, and the 9 makes the reading
         // fail after them.
         EXPECT_EQ(p.AdInPages, (std::array<int, 6>{6, 5, 4, 3, 2, 1}));
       },
       [](const AdManager& p) { EXPECT_TRUE(p.MgImgLinkList.empty()); }},
      {"a delay that is no number",
       {{"Addelay@lfaddelay", "nan"}},
       {},
       "Addelay lfaddelay",
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.LcAdDelay, 1.5f); },
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.LfAdDelay, 0); }},
      {"a delay beyond a float",
       {{"Addelay@prelfdelay", "1e60"}},
       {},
       "Addelay prelfdelay",
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.LfAdDelay, 2.25f); },
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.PreLfAdDelay, 0); }},
      {"an int too large",
       {{"Addelay@Addelay", "99999999999"}},
       {},
       "Addelay Addelay",
       [](const AdManager& p) { EXPECT_FLOAT_EQ(p.UpgradeAdDelay, 3); },
       [](const AdManager& p) { EXPECT_EQ(p.ShareUrl, game::PolicySettings::Current().shareUrl); }},
      {"a decimal where an int belongs",
       {{"Coins@RateCoins", "2.5"}},
       {},
       "Coins RateCoins",
       [](const AdManager& p) { EXPECT_EQ(p.SharingPopInLevels, (std::vector<int>{5})); },
       [](const AdManager& p) { EXPECT_EQ(p.RateCoins, 0); }},
  };
  // A good more-games element is put into each of these files, so an empty list afterwards proves
  // that the reading stopped and not that there was nothing to read.
  const std::string moregames = R"(<moregames mgImgLink1="a.png" mgLinkto1="https://example.org/a"/>)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdManager& p = Policy();
    const Initial before;
    fresh = &before.values;
    XMLReader& reader = ReadCommon(CommonXml(c.values, c.drop, moregames));
    EXPECT_EQ(reader.CommonOutcome().state, State::Failed);
    EXPECT_NE(reader.CommonOutcome().reason.find(c.where), std::string::npos) << reader.CommonOutcome().reason;
    c.lastRead(p);
    c.keptAfter(p);
    // The more-games list comes after every value and is not read either.
    EXPECT_TRUE(p.MgImgLinkList.empty());
    // Shows that the element was not even looked up, which is stronger than finding the lists
    // empty.
    EXPECT_FALSE(reader.MoreGamesNode.valid());
  }
}

TEST_F(XMLReaderTest, TheCategoryFileNamesThisGameOrFallsBackToCommon) {
  struct Case {
    const char* what;
    std::string packageId;
    std::string body;
    State state;
    std::string mgLink;
    std::string exitLink;
    const char* logged;
  };
  // The element's name is the package identifier itself. Both elements are present with different
  // links, so the result shows which of the two was chosen.
  const std::string both = R"(<com.dirtline.bikeracing MgLink="https://game/mg" exitLink="https://game/exit"/>)"
                           R"(<common MgLink="https://common/mg" exitLink="https://common/exit"/>)";
  const std::vector<Case> cases{
      {"this game's element", "com.dirtline.bikeracing", both, State::Read, "https://game/mg", "https://game/exit",
       "---------- found"},
      {"another game's element only", "com.dirtline.other", both, State::Read, "https://common/mg",
       "https://common/exit", "not found"},
      {"no package identifier", "", both, State::Read, "https://common/mg", "https://common/exit", "not found"},
      {"neither element", "com.dirtline.bikeracing", R"(<com.other MgLink="x" exitLink="y"/>)", State::Failed, "old mg",
       "old exit", "not found"},
      {"no exit link", "com.dirtline.bikeracing", R"(<com.dirtline.bikeracing MgLink="https://game/mg"/>)",
       State::Failed, "https://game/mg", "old exit", "---------- found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::PolicySettings settings;
    settings.packageId = c.packageId;
    game::PolicySettings::Use(settings);
    AdManager& p = Policy();
    // Marks that neither file nor settings contain. In the case without an exit link the first
    // link is already replaced when the second one fails, so only "old exit" survives.
    p.MgLink = "old mg";
    p.ExitLink = "old exit";
    // Without this, a "not found" logged by an earlier case would satisfy a later one.
    logLines_.clear();
    XMLReader& reader = ReadCategory(CategoryXml(c.body));
    EXPECT_EQ(reader.CategoryOutcome().state, c.state) << reader.CategoryOutcome().reason;
    EXPECT_EQ(p.MgLink, c.mgLink);
    EXPECT_EQ(p.ExitLink, c.exitLink);
    EXPECT_TRUE(Logged(c.logged));
  }
}

TEST_F(XMLReaderTest, TheMoreGamesIconsAreFetchedInOrderEachAddressOnce) {
  struct Case {
    const char* what;
    std::string moregames;
    std::vector<std::string> images;
    std::vector<std::string> targets;
    // Icon requests the reader should make. An address that occurs twice counts once, while one
    // that fails still counts.
    int requests;
    std::vector<bool> present;
    // Pairs of slots that have to share one texture, because their address is the same.
    std::vector<std::pair<int, int>> sameIcon;
  };
  // Image numbers run up to 10 and gaps are closed up: with numbers 1 and 3, the third address
  // lands in the second slot. Target links are taken only for as many images as were found, so a
  // single image leaves t2 unread. An image without a target keeps its address in the list, but
  // its icon is not fetched.
  const std::vector<Case> cases{
      {"numbering with gaps",
       R"(<moregames mgImgLink1="a.png" mgImgLink3="b.png" mgLinkto1="t1" mgLinkto2="t2"/>)",
       {"a.png", "b.png"},
       {"t1", "t2"},
       2,
       {true, true},
       {}},
      {"a repeated address",
       R"(<moregames mgImgLink1="a.png" mgImgLink2="b.png" mgImgLink3="a.png" )"
       R"(mgLinkto1="t1" mgLinkto2="t2" mgLinkto3="t3"/>)",
       {"a.png", "b.png", "a.png"},
       {"t1", "t2", "t3"},
       2,
       {true, true, true},
       {{0, 2}}},
      {"the tenth and no more",
       R"(<moregames mgImgLink10="c.png" mgImgLink11="a.png" mgLinkto1="t1" mgLinkto2="t2"/>)",
       {"c.png"},
       {"t1"},
       1,
       {true},
       {}},
      {"an icon that is not there leaves its slot empty",
       R"(<moregames mgImgLink1="gone.png" mgImgLink2="b.png" mgLinkto1="t1" mgLinkto2="t2"/>)",
       {"gone.png", "b.png"},
       {"t1", "t2"},
       2,
       {false, true},
       {}},
      {"a file that is no picture",
       R"(<moregames mgImgLink1="words.png" mgImgLink2="a.png" mgLinkto1="t1" mgLinkto2="t2"/>)",
       {"words.png", "a.png"},
       {"t1", "t2"},
       2,
       {false, true},
       {}},
      {"icons beyond the last target link are not fetched",
       R"(<moregames mgImgLink1="a.png" mgImgLink2="b.png" mgLinkto1="t1"/>)",
       {"a.png", "b.png"},
       {"t1"},
       1,
       {true, false},
       {}},
      {"no image address", R"(<moregames mgLinkto1="t1"/>)", {}, {}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Common(CommonXml({}, {}, c.moregames));
    Category(CategoryXml(R"(<common MgLink="m" exitLink="e"/>)"));
    AdManager& p = Policy();
    // Stale contents from before the reading. They have to disappear even when the file names no
    // image at all, where the lists are expected to be empty.
    p.MgImgLinkList = {"old"};
    p.MgLinkToList = {"old"};
    p.MgImgList = {engine::Sprite{}};
    auto* list = scene().CreateObject("MoreGames").AddComponent<CountingMoreGames>();
    XMLReader& reader = Reader();
    ASSERT_TRUE(Settle(reader));
    EXPECT_EQ(reader.CommonOutcome().state, State::Read) << reader.CommonOutcome().reason;
    EXPECT_EQ(p.MgImgLinkList, c.images);
    EXPECT_EQ(p.MgLinkToList, c.targets);
    EXPECT_EQ(reader.IconRequests(), c.requests);
    ASSERT_EQ(p.MgImgList.size(), c.present.size());
    for (std::size_t i = 0; i < c.present.size(); ++i) {
      EXPECT_EQ(bool(p.MgImgList[i]), c.present[i]) << "icon " << i;
      if (p.MgImgList[i]) {
        EXPECT_EQ(p.MgImgList[i].pivot, (engine::Vector2{0, 0}));
      }
    }
    // The repeated address was downloaded once, and both slots refer to that one texture.
    for (auto [first, second] : c.sameIcon) EXPECT_EQ(p.MgImgList[first].texture, p.MgImgList[second].texture);
    if (c.images.empty()) {
      // With no image address the list must not be made at all, not even with a count of 0.
      EXPECT_TRUE(list->created.empty());
    } else {
      // Made once, when every icon has had its turn.
      EXPECT_EQ(list->created, (std::vector<int>{static_cast<int>(c.images.size())}));
      EXPECT_EQ(list->presentWhenCreated.front(), std::count(c.present.begin(), c.present.end(), true));
    }
    engine_->LoadSceneNow("MainMenu");  // a fresh scene for the next case
  }
}

TEST_F(XMLReaderTest, FilesThatCannotBeFetchedOrReadLeaveThePolicyAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> files;
    const char* reason;
    const char* logged;
  };
  const std::vector<Case> cases{
      {"no files on the host", [] {}, "request failed: not found", "---------- error DoSomething"},
      {"text that is not XML",
       [this] {
         // Both files are broken in each case, because the check after it expects the same reason
         // from the two outcomes.
         Common("{\"PopUpLvls\": 1}");
         Category("just words");
       },
       "not XML", "----------------Error loading :\n"},
      {"a broken document",
       [this] {
         // The first 80 characters end right after the first complete element, so the fault is the
         // missing end tag of GameData and not a tag cut in two.
         Common(CommonXml().substr(0, 80));
         Category("<games><common MgLink=\"x\"");
       },
       "not XML", "----------------Error loading :\n"},
      {"other root elements",
       [this] {
         // Well-formed XML with the roots swapped: the common file has `games`, the category file
         // GameData. The log therefore reports it as loaded, and only the search for the root
         // fails.
         Common("<games/>");
         Category(CommonXml());
       },
       "root element", "------------------------ loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case wrote. The case without files depends on it, since its own
    // function writes nothing.
    std::filesystem::remove_all(dir_ + "/ads2018");
    std::filesystem::create_directories(dir_ + "/ads2018");
    c.files();
    logLines_.clear();
    AdManager& p = Policy();
    XMLReader& reader = Reader();
    ASSERT_TRUE(Settle(reader));
    ExpectBothFailedAndPolicyUntouched(reader, c.reason, p);
    EXPECT_TRUE(Logged(c.logged));
    engine_->LoadSceneNow("MainMenu");
  }
}

TEST_F(XMLReaderTest, WithoutANetworkNothingIsAskedForThisRun) {
  engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  // The file is there and readable, so coins left at 0 mean that it was not asked for.
  Common(CommonXml());
  AdManager& p = Policy();
  XMLReader& reader = Reader();
  ASSERT_TRUE(Settle(reader));
  EXPECT_TRUE(Logged("No Internet Connection to get XML data"));
  EXPECT_FALSE(Logged("------------------------XML Reader Start"));
  EXPECT_EQ(reader.CommonOutcome().reason, "no internet connection");
  EXPECT_EQ(reader.CategoryOutcome().reason, "no internet connection");
  EXPECT_EQ(p.RateCoins, 0);
}

TEST_F(XMLReaderTest, BrokenTruncatedOversizedAndSlowAnswersKeepTheDefaults) {
  using Shape = testsupport::HttpAnswer::Shape;
  // Well-formed but over 8000 bytes, so it can fail only through the limit of 4096 set below.
  const std::string big = CommonXml({{"Desc@RateDesc", std::string(8000, 'x')}});
  testsupport::LoopbackServer server([&](const std::string& path) -> testsupport::HttpAnswer {
    if (path == "/broken/ads2018/allcomman.xml")
      return testsupport::HttpAnswer::Text("<GameData><PopUpLvls RateInLvls=");
    if (path == "/broken/ads2018/Racing.xml") return testsupport::HttpAnswer::Text("\x89PNG\r\n\x1a\n binary");
    // The body is a complete good file and the answer is cut on the way. The reason has to come
    // from the transfer, before the text reaches the parser.
    if (path.starts_with("/short/")) return {200, CommonXml(), {}, Shape::CutShort};
    if (path.starts_with("/big/")) return testsupport::HttpAnswer::Text(big);
    // Stays open without finishing, so the one second timeout from SetUp ends it.
    if (path.starts_with("/slow/")) return {200, CommonXml(), {}, Shape::Hang};
    return testsupport::HttpAnswer::NotFound();
  });
  // Takes effect through the Configure call inside the loop, which passes the whole settings on.
  remote_.maxXmlBytes = 4096;
  struct Case {
    const char* folder;
    const char* reason;
  };
  for (const Case& c :
       {Case{"broken", "not XML"}, Case{"short", "truncated"}, Case{"big", "too large"}, Case{"slow", "timed out"}}) {
    SCOPED_TRACE(c.folder);
    // The folder becomes part of the base address, and the server picks the kind of answer from
    // that prefix.
    Configure(server.Url("/" + std::string(c.folder) + "/"));
    AdManager& p = Policy();
    XMLReader& reader = Reader();
    ASSERT_TRUE(Settle(reader));
    ExpectBothFailedAndPolicyUntouched(reader, c.reason, p);
    engine_->LoadSceneNow("MainMenu");
  }
}

TEST_F(XMLReaderTest, AReaderGoneWhileItsDownloadsRunLeavesNothingBehind) {
  testsupport::LoopbackServer server([](const std::string&) {
    // Carries a good common file, so an answer applied after all would show up as 500 coins.
    return testsupport::HttpAnswer{200, CommonXml(), {}, testsupport::HttpAnswer::Shape::Hang};
  });
  Configure(server.Url("/"));
  AdManager& p = Policy();
  XMLReader& reader = Reader();
  Step(2);
  // Makes sure the downloads are really under way; otherwise destroying the reader would prove
  // nothing.
  EXPECT_EQ(reader.CommonOutcome().state, State::Loading);
  engine::Destroy(reader.gameObject());
  Step(2);
  // The downloads end with their reader, two frames after it was destroyed and without waiting for
  // the timeout.
  EXPECT_EQ(engine::Http::Active(), 0u);
  // Frames in which a late result could still arrive from the queue.
  Step(30);
  EXPECT_EQ(p.RateCoins, 0);
}

// The start-up scene's objects read the shipped promotion files and the remote switches over HTTP.
class RemoteConfigurationSceneTest : public XMLReaderTest {
 protected:
  void SetUp() override {
    XMLReaderTest::SetUp();
    // Serves the real asset folder and counts requests by path, which lets the tests check that a
    // file was fetched only once.
    server_ = std::make_unique<testsupport::LoopbackServer>(
        testsupport::LoopbackServer::ServeFolder(DIRTLINE_SOURCE_ASSETS "/remote"));
    Configure(server_->Url("/"));
    game::PolicySettings::Reset();  // the shipped settings, with the shipped package identifier
    engine_->RegisterScene("AdsInitialization", [](engine::Scene& s) {
      s.CreateObject("TimerClass").AddComponent<game::TimerClass>();
      game::BuildRemoteConfiguration(s);
    });
  }
  void TearDown() override {
    // The base teardown joins the download workers first, so no request is still running when the
    // server goes.
    XMLReaderTest::TearDown();
    server_.reset();
  }
  std::unique_ptr<testsupport::LoopbackServer> server_;
};

TEST_F(RemoteConfigurationSceneTest, TheShippedFilesAndSwitchesArriveOverLoopbackAndReachTheReport) {
  engine_->LoadSceneNow("AdsInitialization");
  XMLReader* reader = XMLReader::instance.get();
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(Settle(*reader));
  // Settle waits for the two files and the icons only. The remote switches report their end
  // through the log, so this waits for that line, again with a limit in real time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (!Logged("Fetch completed successfully!") && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Step();
  }
  AdManager* p = AdManager::_instance.get();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Game_Category, game::GameCategory::Racing);
  // The category is part of the file name: Racing asks for Racing.xml.
  EXPECT_EQ(p->MenuAdUrl, server_->Url("/ads2018/Racing.xml"));
  EXPECT_EQ(p->RatingPopInLevels, (std::vector<int>{3, 8}));
  EXPECT_EQ(p->RateCoins, 500);
  EXPECT_EQ(p->ShareUrl, "https://play.google.com/store/apps/details?id=com.dirtline.bikeracing");
  EXPECT_TRUE(Logged("---------- found")) << "the shipped package identifier names its element";
  EXPECT_EQ(p->MgLink, "https://play.google.com/store/apps/developer?id=Dirtline+Studio");
  EXPECT_EQ(p->ExitLink, "https://play.google.com/store/apps/details?id=com.dirtline.trailkings");
  ASSERT_EQ(p->MgImgList.size(), 2u);
  EXPECT_TRUE(p->MgImgList[0] && p->MgImgList[1]);
  EXPECT_EQ(server_->Requests("/ads2018/allcomman.xml"), 1);
  EXPECT_EQ(server_->Requests("/icons/trail_kings.png"), 1);
  EXPECT_TRUE(engine::RemoteConfig::GetBool("Select_mode_ad_dirt_qv"));
  EXPECT_FALSE(engine::RemoteConfig::GetBool("pauseBtn_gamePlay_InterAd"));
  // The interval comes from the remote switch force_ad_gameplay_bike, which the report below shows
  // with the same 45.
  EXPECT_EQ(game::TimerClass::Instance->GamePlayAdInterval, 45);

  const nlohmann::json report = game::PolicyReport();
  EXPECT_EQ(report["RatingPopInLevels"], nlohmann::json({3, 8}));
  EXPECT_EQ(report["AdInPages"], nlohmann::json({1, 0, 0, 4, 0, 6}));
  EXPECT_EQ(report["ExitLink"], p->ExitLink);
  // The report gives the number of loaded icons here, not the pictures.
  EXPECT_EQ(report["MgImgListIcons"], 2);
  EXPECT_EQ(report["MgLinkToList"].size(), 2u);
  EXPECT_EQ(report["AllCommonUrl"], server_->Url("/ads2018/allcomman.xml"));
  EXPECT_EQ(report["SessionCount"], 0);
  EXPECT_EQ(report["xml"]["common"]["state"], "read");
  EXPECT_EQ(report["xml"]["category"]["state"], "read");
  EXPECT_EQ(report["xml"]["iconRequests"], 2);
  EXPECT_EQ(report["remoteSwitches"]["Exit_inter_ad_active_dirt_qv"], true);
  EXPECT_EQ(report["remoteSwitches"]["pauseBtn_gamePlay_InterAd"], false);
  EXPECT_EQ(report["remoteSwitches"]["force_ad_gameplay_bike"], 45);
  EXPECT_EQ(report["GamePlayAdInterval"], 45);
}

TEST_F(RemoteConfigurationSceneTest, TheObjectsOutliveTheStartUpSceneAndComeOnlyOnce) {
  engine_->LoadSceneNow("AdsInitialization");
  AdManager* policy = AdManager::_instance.get();
  XMLReader* reader = XMLReader::instance.get();
  game::RemoteConfigInitializer* remote = game::RemoteConfigInitializer::instance.get();
  game::PlayServicesController* games = game::PlayServicesController::instance.get();
  ASSERT_TRUE(policy && reader && remote && games);
  ASSERT_TRUE(policy->Loading);
  EXPECT_FALSE(policy->Loading->activeSelf()) << "shown only once the policy starts";
  Step();
  EXPECT_TRUE(policy->Loading->activeSelf());
  EXPECT_NE(engine::GameObject::FindObjectOfType<game::GDPRScript>(), nullptr);
  // Waits for the downloads before the scene changes, so the request count at the end can only
  // grow through a second reading.
  ASSERT_TRUE(Settle(*reader));

  engine_->LoadSceneNow("MainMenu");
  Step();
  EXPECT_EQ(AdManager::_instance.get(), policy);
  EXPECT_EQ(XMLReader::instance.get(), reader);
  EXPECT_EQ(game::RemoteConfigInitializer::instance.get(), remote);
  EXPECT_EQ(game::PlayServicesController::instance.get(), games);
  EXPECT_TRUE(policy->Loading) << "the loading panel goes with the policy";

  // The start-up scene builds its objects a second time here. The surviving ones must stay the
  // instances, and the new ones must not start another reading.
  engine_->LoadSceneNow("AdsInitialization");
  Step();
  EXPECT_EQ(AdManager::_instance.get(), policy);
  EXPECT_EQ(XMLReader::instance.get(), reader);
  // A reader added by hand is the third attempt; it too has to leave the instance and the request
  // count alone.
  scene().CreateObject("SecondReader").AddComponent<XMLReader>();
  Step(3);
  EXPECT_EQ(XMLReader::instance.get(), reader);
  EXPECT_EQ(server_->Requests("/ads2018/allcomman.xml"), 1) << "read once per start";
}

TEST_F(XMLReaderTest, ThePackageIdentifierIsTextOfThePolicySettings) {
  EXPECT_EQ(game::PolicySettings::Parse(R"({"policy":{"packageId":"com.example.game"}})").packageId,
            "com.example.game");
  // A value of another type is not converted: the number 12 gives an empty identifier, the same as
  // a missing entry.
  EXPECT_EQ(game::PolicySettings::Parse(R"({"policy":{"packageId":12}})").packageId, "");
  EXPECT_EQ(game::PolicySettings::Parse(R"({"policy":{}})").packageId, "");
}

TEST_F(XMLReaderTest, TheReportSectionReadsNothingWithoutAPolicy) {
  // Without a policy the whole section is null and not an object with empty fields.
  EXPECT_TRUE(game::PolicyReport().is_null());
  Policy();
  const nlohmann::json report = game::PolicyReport();
  // A policy alone is enough for a report. With no reader in the scene the state is "not started",
  // and the values are the policy's initial ones.
  EXPECT_EQ(report["xml"]["common"]["state"], "not started");
  EXPECT_EQ(report["AdDelay"], 90);
  EXPECT_EQ(report["RotationAdsList"], nlohmann::json({1, 2, 3}));
  // No interval holder was created, and the report shows that as null, so it cannot be mistaken
  // for an interval of 0.
  EXPECT_TRUE(report["GamePlayAdInterval"].is_null());
}

}  // namespace
