/*
 * Runs the consent script against a simulated SDK and checks what it leaves behind: a loaded form,
 * a form on screen, a recorded answer or an error line. Configure puts the settings in place,
 * creates the script and lets half a second pass; the test then reads the script's form, the scene
 * and ConsentInformation. Tests that loop over cases reuse one scene, so they reset the consent
 * state first and destroy the script's object last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ads/GDPRScript.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/services/consent/ConsentTestSupport.hpp"

using namespace engine;

namespace {

// The consent step of the start-up scene against the simulated SDK. The step forces the EEA for the
// configured test device, so a device that is not the test device keeps its own region.
class GDPRScriptTest : public consenttest::ConsentFixture {
 protected:
  void Configure(ConsentSettings settings) {
    // The settings go in before the component is added, so the script can't start on those of an
    // earlier case.
    ConsentSettings::Use(std::move(settings));
    script_ = scene().CreateObject("GDPR").AddComponent<game::GDPRScript>();
    RunSeconds(0.5);
  }
  static ConsentSettings OtherTestDevice() {
    ConsentSettings settings = consenttest::KnownSettings();
    settings.testDeviceId = "someone-else";
    return settings;
  }
  std::size_t Errors() const {
    std::size_t n = 0;
    for (auto& [type, line] : logLines_) n += type == LogType::Error;
    return n;
  }
  bool FormShowing() const { return GameObject::Find("ConsentForm") != nullptr; }

  Ref<game::GDPRScript> script_;
};

TEST_F(GDPRScriptTest, WithoutConsentRequiredTheFormIsLoadedButNotShown) {
  struct Case {
    const char* what;
    ConsentSettings settings;
    const char* stored;
  };
  ConsentSettings region = OtherTestDevice();
  ConsentSettings obtained = consenttest::KnownSettings();
  const Case cases[] = {
      {"outside the EEA on a device that is not the test device", region, nullptr},
      {"answered before", obtained, R"({"choice":"declined"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentInformation::Reset();
    if (c.stored) {
      std::filesystem::create_directories(dataDir_);
      // The stream is a temporary that closes at the end of this statement, so the answer is on
      // disk before Configure starts the script.
      std::ofstream(ConsentInformation::StoreFile()) << c.stored;
    }
    Configure(c.settings);
    ASSERT_NE(script_->_consentForm, nullptr);
    EXPECT_FALSE(script_->_consentForm->shown());
    EXPECT_FALSE(FormShowing());
    EXPECT_EQ(Errors(), 0u);
    Destroy(script_->gameObject());
    Step();
  }
}

TEST_F(GDPRScriptTest, WhenRequiredTheFormShowsAndAnAnswerLoadsANewFormThatStaysHidden) {
  Configure(consenttest::KnownSettings());
  ASSERT_EQ(ConsentInformation::Status(), ConsentStatus::Required) << "the EEA forced on the test device";
  ASSERT_TRUE(FormShowing());
  // Holding the first form keeps its memory in use, so the new form can't get the same address and
  // the comparison below is sound.
  std::shared_ptr<ConsentForm> shown = script_->_consentForm;
  ASSERT_TRUE(shown && shown->shown());
  Tap(GameObject::Find("ConsentAccept")->GetComponent<RectTransform>()->ScreenCenter());
  RunSeconds(0.5);
  EXPECT_FALSE(FormShowing());
  EXPECT_EQ(ConsentInformation::Status(), ConsentStatus::Obtained);
  ASSERT_NE(script_->_consentForm, nullptr);
  EXPECT_NE(script_->_consentForm, shown) << "a form is loaded again";
  EXPECT_FALSE(script_->_consentForm->shown());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(GDPRScriptTest, AnErrorAtAnyStepIsLoggedAndEndsTheStep) {
  struct Case {
    const char* what;
    bool failUpdate, failLoad, failShow;
    // A failed show comes after a successful load, so the script still holds its form; the other
    // two failures come before there is one.
    bool formKept;
  };
  const Case cases[] = {
      {"update", true, false, false, false},
      {"load", false, true, false, false},
      {"show", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentInformation::Reset();
    logLines_.clear();
    ConsentSettings settings = consenttest::KnownSettings();
    settings.failUpdate = c.failUpdate;
    settings.failLoad = c.failLoad;
    settings.failShow = c.failShow;
    Configure(settings);
    // Well past the half second in Configure, so a second attempt would have time to log a second
    // error.
    RunSeconds(2);
    EXPECT_EQ(Errors(), 1u) << "logged once, and nothing is tried again";
    EXPECT_EQ(script_->_consentForm != nullptr, c.formKept);
    EXPECT_FALSE(FormShowing());
    Destroy(script_->gameObject());
    Step();
  }
}

TEST_F(GDPRScriptTest, NoFormOnOfferEndsTheStepQuietly) {
  ConsentSettings settings = consenttest::KnownSettings();
  settings.formAvailable = false;
  Configure(settings);
  EXPECT_EQ(script_->_consentForm, nullptr);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(GDPRScriptTest, AScriptGoneBeforeTheAnswerLeavesTheFormToTheUser) {
  Configure(consenttest::KnownSettings());
  ASSERT_TRUE(FormShowing());
  // The script goes while its form is open, so the tap below has to be recorded without it.
  Destroy(script_->gameObject());
  Step();
  Tap(GameObject::Find("ConsentDecline")->GetComponent<RectTransform>()->ScreenCenter());
  RunSeconds(0.5);
  EXPECT_FALSE(FormShowing());
  EXPECT_EQ(ConsentInformation::Choice(), ConsentChoice::Declined);
}

}  // namespace
