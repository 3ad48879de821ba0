#pragma once
// A pick-one list: shows the chosen option in captionText; a click (or a press by name) opens the option
// list over everything else on its canvas, below the widget (above it when there is no room), with a
// scroll when it is long. The list's items are named "Item N: TEXT" so automation can press them; a click
// outside closes the list unchanged. SetValue notifies onValueChanged when the value changes;
// SetValueWithoutNotify does not. The value stays within the options (-1 only while there are none).
#include <string>
#include <vector>

#include "platform/engine/Automatable.hpp"
#include "platform/engine/render/Sprite.hpp"
#include "platform/engine/render/TextStyle.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/UiEvent.hpp"

namespace engine {

class GameObject;
class Image;
class Text;

class Dropdown : public Selectable, public Pressable {
 public:
  struct OptionData {
    std::string text;
    Sprite image;
  };

  ~Dropdown() override;

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  UiEvent<int> onValueChanged;

  // Look of the list.
  float itemHeight = 96.0f;
  float maxListHeight = 600.0f;
  Color listColor = Color::Hex(0x1B2A4A);
  Color listBorderColor{1, 1, 1, 0.35f};
  Color itemColor = Color::clear();
  Color selectedItemColor = Color::Hex(0x2D9CDB);
  Color itemTextColor = Color::white();
  FontFace itemFont = FontFace::Body;
  float itemFontSize = 40.0f;

  int value() const { return value_; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& data);
  void ClearOptions();
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const;
  // The open list's root object (null when closed).
  GameObject* list() const;

  bool Press() override;
  void OnPointerClick(const PointerEventData& event) override;
  void Start() override;
  void OnDisable() override;

 private:
  void Set(int value, bool notify);
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  int value_ = 0;
};

}  // namespace engine
