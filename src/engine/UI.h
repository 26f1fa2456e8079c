// The UI model: rect transforms on the 720x1280 reference canvas, and the widgets.
// Canvas coordinates: origin top-left, y downward, in reference pixels. Everything here is
// plain data a test can read (texts, colours, fill amounts, active flags).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {

constexpr float kCanvasWidth = 720;
constexpr float kCanvasHeight = 1280;

// Anchors and pivot in 0..1 of the parent rect, (0,0) = top-left. The anchored position is
// transform.localPosition: the offset of the pivot from its anchor reference point.
class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  // A bit-identical value changes nothing and marks nothing.
  void SetAnchorMin(Vec2 a) { Set(anchorMin_, a); }
  void SetAnchorMax(Vec2 a) { Set(anchorMax_, a); }
  void SetPivot(Vec2 p) { Set(pivot_, p); }
  void SetSizeDelta(Vec2 s) { Set(sizeDelta_, s); }

  Vec2 anchoredPosition() const { return gameObject->transform.localPosition(); }
  void SetAnchoredPosition(Vec2 p) { gameObject->transform.SetLocalPosition(p); }
  // The rect in canvas coordinates, scale of the object and its parents applied around pivots.
  Rect WorldRect() const { return Refresh().world_; }
  Vec2 Size() const { return Refresh().size_; }  // unscaled size in the parent's space

  // Convenience setups.
  void SetRect(float x, float y, float w, float h);  // top-left anchored, in parent pixels
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);  // fill parent with margins
  void SetCentered(float cx, float cy, float w, float h);  // centre at (cx, cy) from parent's top-left

  // Stamp of the current cached values: changes whenever the rect was recomputed.
  uint64_t stamp() const { return Refresh().gen_; }
  // True while the rect waits for a recomputation.
  bool dirty() const { return dirty_; }

 private:
  friend class GameObject;
  // The rect is cached behind a dirty flag like Transform's world values: a change to this
  // rect's values, its transform's, a parent's or the tree above marks it and the rects under
  // it; a read recomputes only a marked rect (the nearest rect above it first), so a clean read
  // is one flag test and a frame with no change computes none.
  void Set(Vec2& field, Vec2 v) {
    if (bits::Same(field, v)) return;
    field = v;
    Changed();
  }
  void Changed();
  const RectTransform& Refresh() const {
    if (dirty_) Recompute();
    return *this;
  }
  void Recompute() const;
  mutable bool dirty_ = true;
  mutable Rect world_{};
  mutable Vec2 size_{};
  mutable uint64_t gen_ = 0;
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
};

// Rect recomputations so far (tests see a frame with no change compute none).
uint64_t RectRecomputations();

// Root of a UI tree; canvases draw over the world in sortingOrder.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;  // catalogue name; empty draws a plain rectangle in `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;        // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
  bool fillClockwise = true;
  float fillAmount = 1;
  float cornerRadius = 0;    // rounded panels
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;
  bool preserveAspect = false;
  void SetNativeSize();
  // Material float parameters; "_ShineLocation" in (0, 1) draws a light band that far across.
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  std::vector<std::pair<std::string, float>> params;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// A text. With richText on, <color=#RRGGBB>..</color> (and <color=name>) spans are drawn in
// colour; texts from other players or the service must keep richText off.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  // The same text changes nothing; a different one counts one change (widgets that fit or
  // lay out a text compare the count instead of the text).
  void SetText(std::string_view t) {
    if (t == std::string_view(text_)) return;
    text_.assign(t);
    ++textChanges_;
  }
  uint32_t textChanges() const { return textChanges_; }
  int fontSize = 26;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = false;
  bool wrap = true;
  float lineSpacing = 1;
  bool gradient = false;                 // vertical gradient from gradientTop to gradientBottom
  Color gradientTop = Color::White();
  Color gradientBottom = Color::White();
  Color outlineColor = Color::Clear();   // dark outline for damage numbers
  // The text without markup, as drawn.
  std::string PlainText() const;
  // What the renderer draws: the text itself, or a subclass's output (RichText).
  virtual const std::string& DrawnText() const { return text_; }
  float PreferredWidth() const;
  float PreferredHeight() const;

 private:
  std::string text_;
  uint32_t textChanges_ = 0;
};

// One styled run of a text after markup parsing.
struct TextRun {
  std::string text;
  Color color;
  bool hasColor = false;
};
// Parses <color=...>...</color>; unknown or unbalanced tags are kept as plain text.
std::vector<TextRun> ParseColorMarkup(const std::string& text);
bool ParseColorValue(std::string_view value, Color& out);

class Selectable : public Component {
 public:
  bool interactable = true;
  bool pressed = false;  // drawn darker and lower while true
  bool HandlesPointer() const override { return true; }
  bool IsInteractable() const;  // own flag and every parent CanvasGroup's
};

class Button : public Selectable {
 public:
  Event<> onClick;
  Event<> onDown;  // press starts on the button (hold-to-repeat uses onDown/onUp)
  Event<> onUp;    // press released, wherever
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::vector<class Toggle*> toggles;
};

class Toggle : public Selectable {
 public:
  bool isOn = false;
  GameObject* graphic = nullptr;  // checkmark, shown while on
  ToggleGroup* group = nullptr;
  Event<bool> onValueChanged;
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(const PointerEvent&) override;
  void LateUpdate() override;
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  GameObject* fillRect = nullptr;    // its Image fill amount follows the value
  GameObject* handleRect = nullptr;
  Event<float> onValueChanged;
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void LateUpdate() override;

 private:
  void SetFromPointer(Vec2 p);
};

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  int value = 0;
  bool expanded = false;
  Text* captionText = nullptr;
  Event<int> onValueChanged;
  void SetValue(int v, bool notify = true);
  void OnPointerClick(const PointerEvent& e) override;
  void LateUpdate() override;
};

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;      // UTF-16 units; 0 = no limit
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  bool isFocused = false;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  void SetText(const std::string& t, bool notify = true);
  void ActivateInputField();
  void DeactivateInputField();
  void OnPointerClick(const PointerEvent&) override;
  void OnTextInput(std::string_view utf8) override;
  void OnKey(int key) override;  // kKeyBackspace, kKeyReturn
  void LateUpdate() override;
  static inline InputField* focused = nullptr;
};

// Layout of a scroll view's content children; applied before dispatch and drawing.
class LayoutGroup : public Component {
 public:
  float paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  float spacing = 0;
  bool fitContent = true;  // grow the content rect to hold the children
  virtual void Apply() = 0;
  // Applies only when something the placement reads changed since the last one: the
  // settings, a child added, removed, shown, hidden or reordered, a child's rect or its own.
  void Relayout();
  uint64_t applies() const { return applies_; }  // how often it placed its children

 protected:
  static constexpr size_t kParamCount = 12;
  virtual void ParamKey(float* key) const;  // fills kParamCount values

 private:
  float seenParams_[kParamCount] = {};
  uint32_t seenEpoch_ = 0;
  bool laidOut_ = false;
  uint64_t applies_ = 0;
};
class VerticalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override;
};
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override;
};
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 cellSpacing{0, 0};
  int constraintCount = 0;  // columns; 0 = as many as fit
  void Apply() override;

 protected:
  void ParamKey(float* key) const override;
};

// Scrolls `content` (a child of the viewport object this component sits on) by drag and
// wheel; the viewport clips its children.
class ScrollRect : public Component {
 public:
  GameObject* content = nullptr;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 60;
  bool clip = true;
  bool HandlesPointer() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnDrag(const PointerEvent& e) override;
  void OnScroll(const PointerEvent& e) override;
  // 1 = top (vertical) / left (horizontal), as the phone engine's 1 = top convention.
  void SetVerticalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void ClampContent();
};

// Generic pointer hooks for a plain object (hold-to-repeat, drag-to-close panels).
class EventTrigger : public Component {
 public:
  Event<const PointerEvent&> onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;
  bool HandlesPointer() const override { return true; }
  bool HandlesDrag() const override { return !onDrag.Empty() || !onBeginDrag.Empty(); }
  void OnPointerDown(const PointerEvent& e) override { onDown.Invoke(e); }
  void OnPointerUp(const PointerEvent& e) override { onUp.Invoke(e); }
  void OnPointerClick(const PointerEvent& e) override { onClick.Invoke(e); }
  void OnBeginDrag(const PointerEvent& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(const PointerEvent& e) override { onDrag.Invoke(e); }
  void OnEndDrag(const PointerEvent& e) override { onEndDrag.Invoke(e); }
};

// Canvas queries.
// Effective alpha of an object: its Graphic colour alpha times every parent CanvasGroup.
float GroupAlpha(const GameObject* obj);
// Topmost UI object under a canvas point that takes raycasts (nullptr when none).
GameObject* RaycastUI(Vec2 canvasPoint);
// Applies every layout group (called by the runtime before dispatch and drawing).
void ApplyLayouts();
// UI objects in drawing order (canvases by sortingOrder, then depth-first).
void CollectUIDrawOrder(std::vector<GameObject*>& out);

// Builder helpers used by screens.
GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0);
GameObject* CreateUIObject(const std::string& name, GameObject* parent);

}  // namespace engine
