/*
 * Keeps a chosen index into a list of options and mirrors that option in a caption text and image.
 * Opening builds a throwaway list of buttons directly under the root canvas, with a full-canvas
 * blocker to catch taps elsewhere; closing destroys both. A row sets the value and then closes the
 * list, and the two references to list and blocker are the whole open state.
 */
#include "platform/engine/ui/Dropdown.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectMask2D.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/ScrollRect.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {
namespace {

constexpr float kListGap = 8.0f;  // between the widget and its list
constexpr float kListPadding = 10.0f;
constexpr float kScreenMargin = 24.0f;

RectTransform& Rt(GameObject& g) {
  auto* rt = g.GetComponent<RectTransform>();
  return rt ? *rt : *g.AddComponent<RectTransform>();
}

}  // namespace

Dropdown::~Dropdown() = default;

// Out-of-range values are pulled in: with three options, 7 becomes 2 and -4 becomes 0; without
// options the value is -1. Setting the current value again refreshes the caption but notifies
// nobody.
void Dropdown::Set(int value, bool notify) {
  int clamped = options.empty() ? -1 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
  if (clamped == value_) {
    RefreshShownValue();
    return;
  }
  // Value and caption change before the event, so listeners already see the new choice.
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, {}});
  // The first options to arrive select index 0 without raising onValueChanged.
  if (value_ < 0 && !options.empty()) value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& data) {
  options.insert(options.end(), data.begin(), data.end());
  if (value_ < 0 && !options.empty()) value_ = 0;
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = -1;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[value_] : nullptr;
  if (Text* t = captionText.get()) t->text = shown ? shown->text : std::string();
  if (Image* i = captionImage.get()) {
    i->sprite = shown ? shown->image : Sprite{};
    i->SetEnabled(i->sprite ? true : false);
  }
}

bool Dropdown::IsExpanded() const { return list_.get() != nullptr; }
GameObject* Dropdown::list() const { return list_.get(); }

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable()) return;
  Canvas* canvas = Canvas::RootOf(*gameObject());
  RectTransform* self = gameObject()->GetComponent<RectTransform>();
  if (!canvas || !self) return;
  // The listeners below can run after this widget is gone, so they hold a reference and test it
  // before use.
  Ref<Dropdown> me(this);

  // A clear sheet over the whole canvas: a tap beside the list closes it.
  GameObject& blocker = CreateGameObject("Blocker", &canvas->transform());
  Rt(blocker).Stretch();
  // Raycasts find only objects with a graphic, so the button needs an image even though it is
  // invisible.
  blocker.AddComponent<Image>(Color::clear());
  blocker.AddComponent<Button>()->onClick.AddListener([me] {
    if (me) me->Hide();
  });
  blocker_ = &blocker;

  // The widget's box in canvas space decides where the list goes.
  Affine2 toCanvas = Canvas::ToCanvasLocal(*gameObject(), *canvas);
  Rect r = self->rect();
  Vector2 lo = toCanvas.Apply({r.x, r.y}), hi = toCanvas.Apply({r.x + r.width, r.y + r.height});
  // Taking the minimum and the absolute difference keeps the box upright when a negative scale
  // swaps the corners.
  Rect box{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
  Rect area = canvas->localRect();
  float content = static_cast<float>(options.size()) * itemHeight;
  // Canvas space has its origin in the centre and y up. On a canvas 1080 high, a widget 60 high at
  // y -100 has -108 + 516 = 408 below it and 516 + 32 = 548 above.
  float below = box.y - kListGap - (area.y + kScreenMargin);
  float above = area.y + area.height - kScreenMargin - (box.y + box.height + kListGap);
  // Down is preferred when the wanted height fits or there is no more room above. With 408 below
  // and 548 above, a wanted 320 opens down and a wanted 500 opens up.
  bool downwards = below >= std::min(content + 2 * kListPadding, maxListHeight) || below >= above;
  // At least one row's height is kept, even if that crosses the screen margin.
  float room = std::max(itemHeight, downwards ? below : above);
  float height = std::min({content + 2 * kListPadding, maxListHeight, room});

  GameObject& listObj = CreateGameObject("Dropdown List", &canvas->transform());
  RectTransform& lrt = Rt(listObj);
  lrt.Anchor({0.5f, 0.5f}, {box.width, height},
             {box.x, downwards ? box.y - kListGap - height : box.y + box.height + kListGap}, {0, 0});
  auto* bg = listObj.AddComponent<Image>(listColor);
  bg->cornerRadius = 20;
  bg->borderWidth = 3;
  bg->borderColor = listBorderColor;
  bg->shadowColor = {0, 0, 0, 0.35f};
  list_ = &listObj;

  GameObject& viewport = CreateGameObject("Viewport", &listObj.transform());
  RectTransform& vrt = Rt(viewport);
  vrt.Stretch(kListPadding, kListPadding, kListPadding, kListPadding);
  viewport.AddComponent<RectMask2D>();

  GameObject& contentObj = CreateGameObject("Content", &viewport.transform());
  RectTransform& crt = Rt(contentObj);
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  crt.anchoredPosition = {};
  // Anchored and pivoted at the viewport's top edge, the content extends downwards from there, and
  // rows are placed by negative y.
  crt.sizeDelta = {0, content};

  // Scrolling is added only when the rows do not all fit; the positioning at the end relies on
  // this by looking the component up.
  if (content + 2 * kListPadding > height) {
    auto* scroll = listObj.AddComponent<ScrollRect>();
    scroll->content = &crt;
    scroll->viewport = &vrt;
    scroll->vertical = true;
    scroll->horizontal = false;
    scroll->movementType = ScrollMovementType::Clamped;
  }

  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    const OptionData& option = options[static_cast<std::size_t>(i)];
    GameObject& item = CreateGameObject(fmt::format("Item {}: {}", i, option.text), &contentObj.transform());
    RectTransform& irt = Rt(item);
    irt.anchorMin = {0, 1};
    irt.anchorMax = {1, 1};
    irt.pivot = {0.5f, 1};
    irt.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    // Rows are spaced by itemHeight but drawn 6 shorter, which leaves a gap between them.
    irt.sizeDelta = {0, itemHeight - 6};
    auto* look = item.AddComponent<Image>(i == value_ ? selectedItemColor : itemColor);
    look->cornerRadius = 14;
    auto* button = item.AddComponent<Button>();
    // The index is captured by value, so each row keeps its own. Picking the current row closes
    // the list without an event.
    button->onClick.AddListener([me, i] {
      if (!me) return;
      me->SetValue(i);
      me->Hide();
    });

    float textLeft = 28;
    if (option.image) {
      GameObject& icon = CreateGameObject("Item Image", &item.transform());
      Rt(icon).Anchor({0, 0.5f}, {itemHeight - 30, itemHeight - 30}, {20, 0}, {0, 0.5f});
      auto* img = icon.AddComponent<Image>();
      img->sprite = option.image;
      img->preserveAspect = true;
      img->raycastTarget = false;
      // The icon ends at itemHeight - 10, so the label keeps 28 units of space after it.
      textLeft += itemHeight - 10;
    }
    GameObject& label = CreateGameObject("Item Label", &item.transform());
    Rt(label).Stretch(textLeft, 0, 20, 0);
    auto* t = label.AddComponent<Text>(option.text);
    t->font = itemFont;
    t->fontSize = itemFontSize;
    t->alignment = TextAnchor::MiddleLeft;
    t->wrap = false;
    t->color = itemTextColor;
    // Icon and label let the pointer through, so the hit lands on the row that carries the button.
    t->raycastTarget = false;
  }

  if (auto* scroll = listObj.GetComponent<ScrollRect>(); scroll && value_ >= 0 && options.size() > 1) {
    float visible = height - 2 * kListPadding;
    float range = content - visible;
    float top = itemHeight * static_cast<float>(value_);
    // Position 1 is the top and 0 the bottom. Ten rows of 60 in 300 visible units leave a range of
    // 300: row 3 gives 1 - 180/300 = 0.4, and row 8 clamps to 0.
    scroll->SetVerticalNormalizedPosition(range > 0 ? 1.0f - std::clamp(top / range, 0.0f, 1.0f) : 1.0f);
  }
}

void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Destroy(l);
  if (GameObject* b = blocker_.get()) Destroy(b);
  // Dropping the references makes IsExpanded false at once, so Show can build a new list straight
  // away. Calling this with nothing open does no harm.
  list_.reset();
  blocker_.reset();
}

bool Dropdown::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  SelectSelf();
  if (IsExpanded())
    Hide();
  else
    Show();
  return true;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Start() {
  // Options may have shrunk since the value was set; the correction raises no event.
  if (value_ >= static_cast<int>(options.size())) value_ = options.empty() ? -1 : static_cast<int>(options.size()) - 1;
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // List and blocker hang under the canvas, not under this widget, so disabling the widget alone
  // would leave them on screen.
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine
