// Kit buttons play the sound their builder gives them, then run their action.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/AudioClipManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/audio/AudioSystem.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "scenes/kit/UiKit.hpp"
#include "support/EngineFixture.hpp"

using namespace game;
using engine::AudioEventKind;

namespace {

// Runs the kit buttons against a headless audio system whose recorded events tell which sound was
// played.
class UiKitButtonTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    audio_ = std::make_unique<engine::AudioSystem>(engine::AudioBackend::Headless);
    auto* list = scene().CreateObject("AudioClipManager").AddComponent<AudioClipManager>();
    // The test tells sounds apart by these names: Shoot has to come out as "beep", while "click"
    // must stay silent.
    for (const char* n : {"music", "click", "beep"})
      list->Sounds.push_back(engine::AudioClip::Create(n, std::vector<float>(500, 0.1f), 1, 1000));
    root_ = kit::MakeCanvas(scene(), "Canvas", 0).gameObject();
  }
  void TearDown() override {
    // The engine shuts down first, so the scene's objects go while the audio system still exists.
    engine_->Shutdown();
    audio_.reset();
    EngineFixture::TearDown();
  }
  std::unique_ptr<engine::AudioSystem> audio_;
  engine::GameObject* root_ = nullptr;
};

// Puts each builder behind one signature, so the same checks run over both kinds of button.
struct KitButtonCase {
  const char* kind;
  std::function<engine::Button&(engine::GameObject&, kit::ClickSound, std::function<void()>)> make;
};

TEST_F(UiKitButtonTest, EachButtonPlaysTheSoundItWasGivenAndRunsItsAction) {
  const KitButtonCase cases[] = {
      {"Button",
       [](engine::GameObject& parent, kit::ClickSound click, std::function<void()> onClick) -> engine::Button& {
         return kit::Button(parent, "Plain", "GO", kit::ButtonStyle::Primary, kit::Place::Centre({300, 140}), click,
                            std::move(onClick));
       }},
      {"RoundButton",
       [](engine::GameObject& parent, kit::ClickSound click, std::function<void()> onClick) -> engine::Button& {
         return kit::RoundButton(parent, "Round", "FLIP", kit::Place::Centre({200, 200}), kit::palette::kOrange, click,
                                 std::move(onClick));
       }},
  };
  for (const auto& c : cases) {
    // The action refers to this round's counter, so a button must not be pressed once its round is
    // over. The first button stays on the canvas during the second round but is left alone.
    int ran = 0;
    // Not the race's click: a kit that plays its own choice instead is caught.
    engine::Button& button = c.make(*root_, InGameSounds::Shoot, [&] { ++ran; });
    Step();
    // Recorded events carry over from one round to the next, so the check is for one more beep
    // than before, not for exactly one.
    const auto beepsBefore = audio_->EventsOf("beep", AudioEventKind::Play).size();
    ASSERT_TRUE(button.Press()) << c.kind;
    Step();
    EXPECT_EQ(ran, 1) << c.kind;
    EXPECT_EQ(audio_->EventsOf("beep", AudioEventKind::Play).size(), beepsBefore + 1) << c.kind;
    EXPECT_EQ(audio_->EventsOf("click", AudioEventKind::Play).size(), 0u) << c.kind;
  }
}

}  // namespace
