#pragma once
// A headless engine with the interface, a data folder of its own and the consent SDK on known settings:
// outside the EEA, this device listed as the test device, a form on offer and no step failing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/ui/UiTestSupport.hpp"
#include "platform/services/consent/ConsentSdk.hpp"

namespace consenttest {

inline engine::ConsentSettings KnownSettings() {
  engine::ConsentSettings settings;
  settings.geography = engine::ConsentGeography::NotEEA;
  settings.deviceId = "test-device";
  settings.testDeviceId = "test-device";
  return settings;
}

class ConsentFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    dataDir_ = std::filesystem::path(::testing::TempDir()) /
               ("consent-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir_);
    engine::Application::SetPersistentDataPath(dataDir_.string());
    engine::MainThreadQueue::Main().Clear();
    engine::ConsentSettings::Use(KnownSettings());
    engine::ConsentInformation::ForgetRun();
    MakeEventSystem();
  }
  void TearDown() override {
    UiFixture::TearDown();
    engine::MainThreadQueue::Main().Clear();
    engine::ConsentInformation::ForgetRun();
    engine::ConsentSettings::Reset();
    engine::Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dataDir_);
  }

  static engine::ConsentRequestParameters DebugEEA(std::vector<std::string> testDevices = {"test-device"}) {
    engine::ConsentRequestParameters request;
    request.debugSettings = engine::ConsentDebugSettings{engine::ConsentGeography::EEA, std::move(testDevices)};
    return request;
  }

  std::filesystem::path dataDir_;
};

}  // namespace consenttest
