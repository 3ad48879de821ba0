/*
 * Gives interface tests a running engine whose touches are injected by the test. The fixture
 * starts the input and interface modules on the base fixture's engine, and the builders put
 * canvases, rects and buttons into the current scene, which owns them. Injected touches take
 * effect when the test steps the engine, so a gesture is a series of injections with steps between
 * them.
 */
#pragma once
// A headless engine with input and interface modules, and small builders for widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/input/Input.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/EventSystem.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/PointerEventData.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/engine/ui/UiModule.hpp"
#include "support/EngineFixture.hpp"

namespace uitest {

// Counts the pointer notifications its object receives.
class PointerProbe : public engine::Component {
 public:
  void OnPointerDown(const engine::PointerEventData& e) override {
    ++downs;
    lastPointer = e.pointerId;
  }
  void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
  void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
  // lastPointer stays -1 until the first press, and releases and clicks leave it unchanged.
  int downs = 0, ups = 0, clicks = 0, lastPointer = -1;
};

class UiFixture : public testsupport::EngineFixture {
 protected:
  // The modules are built on *engine_, so the base SetUp must have run. The screen size is fixed
  // beforehand, so coordinates in tests mean the same on each run.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Application::SetScreenSize(1920, 1080);
    input_ = std::make_unique<engine::InputModule>(*engine_);
    ui_ = std::make_unique<engine::UiModule>(*engine_);
  }
  // The engine shuts down while both modules still exist; they are then freed in reverse order of
  // creation. The screen size is shared by the whole process, and a derived fixture may have
  // changed it, so it is put back for the next test.
  void TearDown() override {
    engine_->Shutdown();
    ui_.reset();
    input_.reset();
    EngineFixture::TearDown();
    engine::Application::SetScreenSize(1920, 1080);
  }

  engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto& g = scene().CreateObject(name);
    auto* c = g.AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return *c;
  }
  engine::EventSystem& MakeEventSystem() {
    return *scene().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  }
  // An object with a rect anchored at one point of its parent.
  engine::GameObject& MakeRect(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                               engine::Vector2 size, engine::Vector2 position = {}) {
    auto& g = scene().CreateObject(name, &parent.transform());
    // The anchor is a fraction of the parent and the position an offset from that point. In a
    // parent 700 high, anchor {0.5, 0} with position {0, 140} puts the centre 140 above the bottom
    // edge.
    g.AddComponent<engine::RectTransform>()->Anchor(anchor, size, position);
    return g;
  }
  engine::Button& MakeButton(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                             engine::Vector2 size, engine::Vector2 position = {}) {
    auto& g = MakeRect(name, parent, anchor, size, position);
    g.AddComponent<engine::Image>(engine::Color::Hex(0xFF8C1A));
    return *g.AddComponent<engine::Button>();
  }

  // Down, MoveTo and Up only inject; the caller must step afterwards. Fingers held at the same
  // time need different numbers.
  void Down(engine::Vector2 p, int finger = 0) { engine::Input::InjectTouch(finger, p, engine::TouchPhase::Began); }
  void MoveTo(engine::Vector2 p, int finger = 0) { engine::Input::InjectTouch(finger, p, engine::TouchPhase::Moved); }
  void Up(engine::Vector2 p, int finger = 0) { engine::Input::InjectTouch(finger, p, engine::TouchPhase::Ended); }
  // Press and release fall into separate frames, so the widget sees the button held before it is
  // let go.
  void Tap(engine::Vector2 p, int finger = 0) {
    Down(p, finger);
    Step();
    Up(p, finger);
    Step();
  }

  std::unique_ptr<engine::InputModule> input_;
  std::unique_ptr<engine::UiModule> ui_;
};

}  // namespace uitest
