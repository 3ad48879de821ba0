/*
 * Animates a number label by comparing its text each frame with what was last written here. A
 * difference means new text from elsewhere, which either starts a count or, if not a whole number,
 * stops it.
 */
#include "art/ui/CountUp.hpp"

#include <algorithm>
#include <charconv>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/tween/Easing.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

namespace {

// The whole string must be consumed, so "12a", "1,000", an empty text and a number too large for
// 64 bits all fail.
bool ParseWhole(const std::string& text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  auto [last, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && last == end && !text.empty();
}

}  // namespace

void CountUp::OnEnable() {
  label_ = gameObject()->GetComponent<engine::Text>();
  hasValue_ = false;
  // With this cleared, a number already in the label counts as new.
  written_.clear();
  elapsed_ = duration;
}

void CountUp::LateUpdate() {
  engine::Text* label = label_.get();
  if (!label) return;
  if (label->text != written_) {
    std::int64_t target = 0;
    if (!ParseWhole(label->text, target)) {
      written_ = label->text;
      hasValue_ = false;
      return;
    }
    // Labels rewritten with the same total every frame keep their count going.
    if (!hasValue_ || target != to_) {
      // A target changed midway continues from the number on show, without jumping back.
      from_ = hasValue_ ? shown_ : (fromZero ? 0 : target);
      to_ = target;
      elapsed_ = 0;
      hasValue_ = true;
    }
  }
  if (!hasValue_) return;
  elapsed_ += engine::Time::unscaledDeltaTime;
  const float k = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
  const float eased = engine::Ease(engine::EaseType::easeOutCubic, 0, 1, k);
  // Halfway through a count from 0 to 100 the easing gives 0.875, shown as 87. The end takes the
  // target itself, so no rounding remains.
  shown_ = k >= 1 ? to_ : from_ + static_cast<std::int64_t>(static_cast<double>(to_ - from_) * eased);
  label->text = std::to_string(shown_);
  written_ = label->text;
}

}  // namespace game
