#pragma once
// The "progress is not being saved" strip at the bottom middle of a screen, between the corner controls,
// with the SaveNotice that shows it while saving fails. Returns the holder (always active).
namespace engine {
class GameObject;
}

namespace game::kit {

engine::GameObject& SaveNoticeStrip(engine::GameObject& root);

}  // namespace game::kit
