#pragma once
// Small interfaces through which automation and tweens reach widgets without knowing their classes.
#include <string>

#include "platform/engine/Math.hpp"

namespace engine {

// Something a player can press: buttons, toggles. Press returns false when it cannot act now
// (not interactable, hidden).
class Pressable {
 public:
  virtual ~Pressable() = default;
  virtual bool Press() = 0;
};

// Something that shows a text: labels and input fields.
class TextDisplay {
 public:
  virtual ~TextDisplay() = default;
  virtual std::string DisplayedText() const = 0;
};

// Something with a tint whose alpha a fade tween can drive: images, texts, sprites.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace engine
