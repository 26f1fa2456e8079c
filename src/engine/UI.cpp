// UI model: rect geometry, widgets, layouts and canvas queries.
#include "engine/UI.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/SpriteNames.h"
#include "engine/TextMetrics.h"
#include "platform/Text.h"

namespace engine {

// ---- RectTransform ----

static Vec2 RectScaleOfParents(const GameObject* obj) {
  // Multiplies the local scales of the ancestors only. The object's own scale is left out because
  // Recompute needs the two apart: anchor spans are divided by the parents' scale alone.
  Vec2 s{1, 1};
  for (const GameObject* p = obj->parent(); p; p = p->parent()) s = Vec2::Scale(s, p->transform.localScale());
  return s;
}

namespace {
// Source of gen_: each recompute takes the next number, so two recomputes never share one,
// whichever rects they belong to.
uint64_t g_rectGen = 0;
uint64_t g_rectRecomputations = 0;
}  // namespace

uint64_t RectRecomputations() { return g_rectRecomputations; }

void RectTransform::Changed() {
  if (!gameObject) return;
  gameObject->MarkDirty(false);
  // Said again even when the mark stopped here: a layout group reads the child's values.
  ++gameObject->layoutEpoch_;
  // The parent may hold the layout group that places this object. Relayout compares layoutEpoch_,
  // so without this step it would skip Apply after a child's size changed.
  if (GameObject* p = gameObject->parent()) ++p->layoutEpoch_;
}

// Only a dirty rect gets here. The nearest rect above is refreshed first even across objects
// without a rect: a clean rect then never has a dirty one above it, so a mark can stop at a
// dirty rect and still have reached every rect under it that was clean.
void RectTransform::Recompute() const {
  const GameObject* p = gameObject->parent();
  const RectTransform* prt = p ? p->rect : nullptr;
  for (const GameObject* a = p; a; a = a->parent())
    if (a->rect) {
      a->rect->Refresh();
      break;
    }
  const Transform& t = gameObject->transform;
  // Anchors refer to the direct parent only. When that has no rect, the canvas area is used, even
  // if an object further up has one.
  Rect pr = prt ? prt->world_ : Rect{0, 0, kCanvasWidth, kCanvasHeight};
  Vec2 ps = RectScaleOfParents(gameObject);
  // pr is in world units and sizeDelta in local ones, so the anchor span is divided by the
  // parents' scale first. A parent 400 wide at scale 2, anchors 0 to 1 and sizeDelta -20 give 400
  // / 2 - 20 = 180. A zero scale counts as 1 to avoid dividing by zero.
  float w = (anchorMax_.x - anchorMin_.x) * pr.w / (ps.x != 0 ? ps.x : 1) + sizeDelta_.x;
  float h = (anchorMax_.y - anchorMin_.y) * pr.h / (ps.y != 0 ? ps.y : 1) + sizeDelta_.y;
  size_ = {w, h};
  Vec2 amin{pr.x + anchorMin_.x * pr.w, pr.y + anchorMin_.y * pr.h};
  Vec2 amax{pr.x + anchorMax_.x * pr.w, pr.y + anchorMax_.y * pr.h};
  Vec2 own = t.localScale();
  Vec2 ws{size_.x * ps.x * own.x, size_.y * ps.y * own.y};
  // The anchored position is an offset from the point at the pivot's fraction of the anchor area.
  // It is in local units, hence the scaling by ps.
  Vec2 pivotPt = amin + Vec2::Scale(amax - amin, pivot_) + Vec2::Scale(anchoredPosition(), ps);
  world_ = {pivotPt.x - ws.x * pivot_.x, pivotPt.y - ws.y * pivot_.y, std::fabs(ws.x), std::fabs(ws.y)};
  dirty_ = false;
  gen_ = ++g_rectGen;
  ++g_rectRecomputations;
}

// With both anchors on the parent's origin the anchor span is zero, so sizeDelta is the size
// itself, and pivot 0 makes x, y the rect's own corner.
void RectTransform::SetRect(float x, float y, float w, float h) {
  SetAnchorMin({0, 0});
  SetAnchorMax({0, 0});
  SetPivot({0, 0});
  SetSizeDelta({w, h});
  SetAnchoredPosition({x, y});
}

// The anchors span the whole parent, so sizeDelta is the negative sum of the margins. In an
// unscaled parent 400 wide, left 10 and right 30 give a width of 360 starting at 10.
void RectTransform::Stretch(float left, float top, float right, float bottom) {
  SetAnchorMin({0, 0});
  SetAnchorMax({1, 1});
  SetPivot({0, 0});
  SetSizeDelta({-(left + right), -(top + bottom)});
  SetAnchoredPosition({left, top});
}

// As SetRect, but the pivot in the middle makes the position the centre: 100 by 40 at (200, 100)
// reaches from (150, 80) to (250, 120) in an unscaled parent at the origin.
void RectTransform::SetCentered(float cx, float cy, float w, float h) {
  SetAnchorMin({0, 0});
  SetAnchorMax({0, 0});
  SetPivot({0.5f, 0.5f});
  SetSizeDelta({w, h});
  SetAnchoredPosition({cx, cy});
}

// ---- Image, Text ----

void Image::SetFloat(const std::string& name, float v) {
  for (auto& p : params)
    if (p.first == name) {
      p.second = v;
      return;
    }
  params.emplace_back(name, v);
}

float Image::GetFloat(const std::string& name) const {
  for (auto& p : params)
    if (p.first == name) return p.second;
  // A name that was never set reads as 0, the same as one set to 0.
  return 0;
}

void Image::SetNativeSize() {
  if (!gameObject->rect) return;
  // This is the final size only while the anchors coincide on each axis; with spread anchors
  // Recompute adds it to the anchor span.
  gameObject->rect->SetSizeDelta(sprites::NativeSize(sprite));  // same table headless and in the window
}

// Takes '#' with 6 or 8 hex digits of either case, or one of the lower-case names below. `out` is
// written only on success, so a caller keeps its old colour on false.
bool ParseColorValue(std::string_view v, Color& out) {
  static const std::pair<const char*, uint32_t> named[] = {
      {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000}, {"green", 0x00FF00},
      {"blue", 0x0000FF}, {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"grey", 0x808080},
      {"gray", 0x808080}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF}, {"purple", 0x800080}};
  if (!v.empty() && v[0] == '#') {
    std::string_view h = v.substr(1);
    if (h.size() != 6 && h.size() != 8) return false;
    uint32_t x = 0;
    for (char c : h) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      x = x * 16 + static_cast<uint32_t>(d);
    }
    // Eight digits carry alpha in the last byte, which is shifted out of the colour: #FF000080
    // gives 0xFF0000 with alpha 128 / 255, about 0.5.
    if (h.size() == 6) out = Color::Hex(x);
    else out = Color::Hex(x >> 8, (x & 0xFF) / 255.0f);
    return true;
  }
  for (auto& [n, rgb] : named)
    if (v == n) {
      out = Color::Hex(rgb);
      return true;
    }
  return false;
}

// Cuts the text wherever the colour changes: "a<color=red>b</color>c" becomes a, b in red, c. The
// stack lets tags nest, a closing tag returning to the colour outside it. A tag with an unreadable
// colour, or a closing tag with none open, stays in the text as written. A tag left open colours
// up to the end.
std::vector<TextRun> ParseColorMarkup(const std::string& text) {
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    TextRun r;
    r.text = std::move(cur);
    r.hasColor = !stack.empty();
    if (r.hasColor) r.color = stack.back();
    runs.push_back(std::move(r));
    // A moved-from string has no guaranteed content, so it is emptied before the next run is
    // gathered.
    cur.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 7, "<color=") == 0) {
      size_t end = text.find('>', i);
      Color c;
      if (end != std::string::npos) {
        std::string_view val(text.data() + i + 7, end - i - 7);
        if (val.size() >= 2 && (val.front() == '"' || val.front() == '\'')) val = val.substr(1, val.size() - 2);
        if (ParseColorValue(val, c)) {
          flush();
          stack.push_back(c);
          i = end + 1;
          continue;
        }
      }
    } else if (text.compare(i, 8, "</color>") == 0 && !stack.empty()) {
      // The gathered text belongs to the colour being closed, so it must be flushed before the
      // pop.
      flush();
      stack.pop_back();
      i += 8;
      continue;
    }
    cur += text[i++];
  }
  flush();
  return runs;
}

// Drops the markup that ParseColorMarkup understands, so that the tags take no room when the text
// is measured.
std::string Text::PlainText() const {
  const std::string& drawn = DrawnText();
  if (!richText) return drawn;
  std::string out;
  for (auto& r : ParseColorMarkup(drawn)) out += r.text;
  return out;
}

float Text::PreferredWidth() const { return TextMetrics::Measure(PlainText(), fontSize, bold).x; }

float Text::PreferredHeight() const {
  // Without a rect there is no width to wrap at; the huge value stands for no limit.
  float w = gameObject->rect ? gameObject->rect->Size().x : 1e9f;
  auto lines = wrap ? TextMetrics::Wrap(PlainText(), fontSize, bold, w) : std::vector<std::string>{PlainText()};
  return static_cast<float>(lines.size()) * TextMetrics::LineHeight(fontSize, bold) * lineSpacing;
}

// ---- Selectables ----

bool Selectable::IsInteractable() const {
  // The walk starts at the object itself, so a canvas group on it counts too. One group switched
  // off disables every selectable below it, whatever groups lie between.
  if (!interactable) return false;
  for (const GameObject* o = gameObject; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>())
      if (!g->interactable) return false;
  return true;
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed = true;
  onDown.Invoke();
}

// Tests pressed and not IsInteractable, so a button disabled while held still gets its onUp,
// paired with the earlier onDown.
void Button::OnPointerUp(const PointerEvent&) {
  if (!pressed) return;
  pressed = false;
  onUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn == on) return;
  // Set before the others are switched off, so their listeners already see the new choice. Those
  // calls pass false and skip the group loop, so the recursion goes one level deep. The others
  // notify even when `notify` is false here.
  isOn = on;
  if (on && group)
    for (auto* t : group->toggles)
      if (t != this) t->SetIsOn(false, true);
  if (graphic) graphic->SetActive(isOn);
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  // In such a group the chosen toggle can't be clicked off, only replaced by choosing another.
  if (group && isOn && !group->allowSwitchOff) return;
  SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
  // SetIsOn returns early when nothing changes, so this is what brings the graphic into line when
  // isOn was set directly.
  if (graphic) graphic->SetActive(isOn);
}

float Slider::normalizedValue() const {
  // An empty or reversed range gives 0, which also avoids dividing by zero.
  return maxValue > minValue ? Clamp01((value - minValue) / (maxValue - minValue)) : 0;
}

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs its lower bound first, so the limits are put in order in case they are
  // reversed.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding, so a drag within one whole step raises no further events.
  if (v == value) return;
  value = v;
  if (notify) onValueChanged.Invoke(value);
}

// Maps the pointer's x across the world rect to the value range. With the rect at x 100, 200 wide,
// a pointer at 150 gives 0.25; in a range of 0 to 10 that is 2.5, or 3 with wholeNumbers.
void Slider::SetFromPointer(Vec2 p) {
  if (!gameObject->rect || !IsInteractable()) return;
  Rect r = gameObject->rect->WorldRect();
  float t = r.w > 0 ? Clamp01((p.x - r.x) / r.w) : 0;
  SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEvent& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

void Slider::LateUpdate() {
  float n = normalizedValue();
  if (fillRect) {
    if (auto* img = fillRect->GetComponent<Image>()) {
      img->type = ImageType::Filled;
      img->fillMethod = FillMethod::Horizontal;
      img->fillAmount = n;
    }
  }
  if (handleRect && handleRect->rect) {
    // Both x anchors move to the same fraction, so the handle follows its parent's width without
    // being stretched. The y anchors stay as they were set.
    handleRect->rect->SetAnchorMin(Vec2(n, handleRect->rect->anchorMin().y));
    handleRect->rect->SetAnchorMax(Vec2(n, handleRect->rect->anchorMax().y));
  }
}

void Dropdown::SetValue(int v, bool notify) {
  if (options.empty()) return;
  v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value) return;
  value = v;
  if (notify) onValueChanged.Invoke(value);
}

// A click steps to the next option: a compact stand-in for an open list on a small screen.
void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable() || options.empty()) return;
  // Wraps from the last option to the first: with three options, 2 goes to 0. The check for no
  // options above also keeps the modulo from dividing by zero.
  SetValue((value + 1) % static_cast<int>(options.size()));
}

void Dropdown::LateUpdate() {
  // The range is checked each time because options can shrink while value stays.
  if (captionText && value >= 0 && value < static_cast<int>(options.size())) captionText->SetText(options[value]);
}

void InputField::SetText(const std::string& t, bool notify) {
  if (t == text) return;
  text = t;
  if (notify) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  // The old field is closed first, so its onEndEdit runs before this one takes the focus.
  if (focused && focused != this) focused->DeactivateInputField();
  focused = this;
  isFocused = true;
}

void InputField::DeactivateInputField() {
  if (!isFocused) return;
  // The focus is given up before the event, so a listener can focus another field, and a second
  // call from it returns at once.
  isFocused = false;
  if (focused == this) focused = nullptr;
  onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!isFocused) return;
  std::string next = text + std::string(utf8);
  // Input that would pass the limit is refused whole, not cut to fit. A limit of 0 or less means
  // none.
  if (characterLimit > 0 && platform::Utf16Length(next) > characterLimit) return;
  SetText(next);
}

void InputField::OnKey(int key) {
  if (!isFocused) return;
  if (key == kKeyBackspace && !text.empty()) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole code point. In 61 C3
    // A9 the index goes from A9 to C3, and 61 is left.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    SetText(text.substr(0, i));
  } else if (key == kKeyReturn) {
    DeactivateInputField();
  }
}

void InputField::LateUpdate() {
  if (textComponent) textComponent->SetText(text);
  if (placeholder && placeholder->gameObject->activeSelf() != text.empty())
    placeholder->gameObject->SetActive(text.empty());
}

// ---- Layouts ----

static void ChildRects(GameObject* obj, std::vector<RectTransform*>& out) {
  out.clear();
  for (auto* ch : obj->children())
    if (ch->activeSelf() && ch->rect) out.push_back(ch->rect);
}

void VerticalLayoutGroup::Apply() {
  // Shared by all groups of this type to reuse its memory, so it must not be relied on after the
  // call, and Apply must not be entered again during the loop.
  static std::vector<RectTransform*> kids;
  ChildRects(gameObject, kids);
  if (!gameObject->rect) return;
  float width = gameObject->rect->Size().x;
  float y = paddingTop;
  for (auto* r : kids) {
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    Vec2 s = r->sizeDelta();
    // Children get the full inner width but keep their height. The position below is that of the
    // pivot, so the pivot's share of the size is added: width 200, paddings 10 and pivot 0.5 give
    // 180 and x = 10 + 90 = 100.
    s.x = width - paddingLeft - paddingRight;
    r->SetSizeDelta(s);
    r->SetAnchoredPosition({paddingLeft + r->pivot().x * s.x, y + r->pivot().y * s.y});
    y += s.y + spacing;
  }
  // Only with equal y anchors is sizeDelta.y the height itself. The spacing after the last child
  // is taken off: two children of 30, spacing 5 and paddings 10 give 80 - 5 + 10 = 85.
  if (fitContent && gameObject->rect->anchorMin().y == gameObject->rect->anchorMax().y)
    gameObject->rect->SetSizeDelta({gameObject->rect->sizeDelta().x, (kids.empty() ? y : y - spacing) + paddingBottom});
}

void HorizontalLayoutGroup::Apply() {
  static std::vector<RectTransform*> kids;
  ChildRects(gameObject, kids);
  if (!gameObject->rect) return;
  float x = paddingLeft;
  for (auto* r : kids) {
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    Vec2 s = r->sizeDelta();
    r->SetAnchoredPosition({x + r->pivot().x * s.x, paddingTop + r->pivot().y * s.y});
    x += s.x + spacing;
  }
  if (fitContent) gameObject->rect->SetSizeDelta({(kids.empty() ? x : x - spacing) + paddingRight, gameObject->rect->sizeDelta().y});
}

void GridLayoutGroup::Apply() {
  static std::vector<RectTransform*> kids;
  ChildRects(gameObject, kids);
  if (!gameObject->rect) return;
  int cols = constraintCount;
  if (cols <= 0) {
    float w = gameObject->rect->Size().x - paddingLeft - paddingRight;
    // n columns have only n - 1 gaps, so one gap is added to the width before dividing: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. At least one column keeps the divisions by
    // cols valid.
    cols = std::max(1, static_cast<int>((w + cellSpacing.x) / (cellSize.x + cellSpacing.x)));
  }
  int i = 0;
  for (auto* r : kids) {
    int cx = i % cols, cy = i / cols;
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetSizeDelta(cellSize);
    r->SetAnchoredPosition({paddingLeft + cx * (cellSize.x + cellSpacing.x) + r->pivot().x * cellSize.x,
                            paddingTop + cy * (cellSize.y + cellSpacing.y) + r->pivot().y * cellSize.y});
    ++i;
  }
  if (fitContent) {
    // Rounds up, so a part-filled row counts: 7 children in 3 columns give 9 / 3 = 3 rows.
    int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    float h = paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * cellSpacing.y;
    if (gameObject->rect->anchorMin().y == gameObject->rect->anchorMax().y)
      gameObject->rect->SetSizeDelta({gameObject->rect->sizeDelta().x, h});
  }
}

void LayoutGroup::ParamKey(float* key) const {
  // Relayout compares the whole array, so slots a group doesn't use must hold a fixed value. A
  // setting that Apply reads has to be in the key, or changing it alone triggers no new layout.
  std::fill(key, key + kParamCount, 0.f);
  key[0] = paddingLeft;
  key[1] = paddingTop;
  key[2] = paddingRight;
  key[3] = paddingBottom;
  key[4] = spacing;
  key[5] = fitContent ? 1.f : 0.f;
}

void GridLayoutGroup::ParamKey(float* key) const {
  // Must come first, as it clears all the slots, including those filled below.
  LayoutGroup::ParamKey(key);
  key[6] = cellSize.x;
  key[7] = cellSize.y;
  key[8] = cellSpacing.x;
  key[9] = cellSpacing.y;
  key[10] = static_cast<float>(constraintCount);
}

void LayoutGroup::Relayout() {
  if (!gameObject->rect) return;  // nothing to place in
  float params[kParamCount];
  ParamKey(params);
  if (laidOut_ && seenEpoch_ == gameObject->layoutEpoch_ && std::memcmp(params, seenParams_, sizeof params) == 0)
    return;
  Apply();
  ++applies_;
  laidOut_ = true;
  std::memcpy(seenParams_, params, sizeof params);
  // What Apply changed is its own doing. Its own rect is read now, so a later change above it
  // marks it from clean and reaches this group again.
  gameObject->rect->stamp();
  // Read after Apply, whose setters raise the epoch through Changed; an earlier value would make
  // the group lay out again on the next call.
  seenEpoch_ = gameObject->layoutEpoch_;
}

// The phase list holds the groups active in the scene, in creation order.
void ApplyLayouts() {
  // Indexed with the size read each time, so the loop stays valid if the list grows meanwhile. The
  // cast below requires that this phase holds nothing but layout groups.
  auto& ls = RT().phases[kPhaseLayout].items;
  for (size_t i = 0; i < ls.size(); ++i)
    if (!ls[i]->dead_ && ls[i]->gameObject->activeInHierarchy()) static_cast<LayoutGroup*>(ls[i])->Relayout();
}

// ---- ScrollRect ----

static void ScrollLimits(const ScrollRect& s, Vec2& minPos) {
  minPos = {0, 0};
  if (!s.content || !s.content->rect || !s.gameObject->rect) return;
  Vec2 view = s.gameObject->rect->Size();
  Vec2 size = s.content->rect->Size();
  // The lowest position content may take, 0 or below: a view of 300 over content of 500 gives
  // -200, while content that fits gives 0 and can't move.
  minPos.x = std::min(0.f, view.x - size.x);
  minPos.y = std::min(0.f, view.y - size.y);
}

void ScrollRect::ClampContent() {
  if (!content) return;
  Vec2 mn;
  ScrollLimits(*this, mn);
  Vec2 p = content->transform.localPosition();
  // The limit is never above 0, so the clamp's bounds are in order. An axis that doesn't scroll is
  // pinned to 0.
  p.x = horizontal ? std::clamp(p.x, mn.x, 0.f) : 0;
  p.y = vertical ? std::clamp(p.y, mn.y, 0.f) : 0;
  content->transform.SetLocalPosition(p);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!content) return;
  Vec2 s = gameObject->transform.lossyScale();
  // The drag is divided by the world scale because Translate is given a local offset; content then
  // keeps pace with the pointer at any nonzero scale.
  content->transform.Translate({horizontal ? e.delta.x / s.x : 0, vertical ? e.delta.y / s.y : 0});
  ClampContent();
}

void ScrollRect::OnScroll(const PointerEvent& e) {
  if (!content) return;
  Vec2 p = content->transform.localPosition();
  // Where both axes scroll, the wheel moves only the vertical one.
  if (vertical)
    p.y += e.scroll * scrollSensitivity;
  else if (horizontal)
    p.x += e.scroll * scrollSensitivity;
  content->transform.SetLocalPosition(p);
  ClampContent();
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  if (!content) return;
  Vec2 mn;
  ScrollLimits(*this, mn);
  // 1 is the top (position 0) and 0 the bottom: with a limit of -200, 0.25 gives 0.75 * -200 =
  // -150.
  content->transform.SetLocalPosition({content->transform.localPosition().x, (1 - Clamp01(v)) * mn.y});
}

float ScrollRect::verticalNormalizedPosition() const {
  if (!content) return 1;
  Vec2 mn;
  ScrollLimits(*this, mn);
  // The inverse of the setter: -150 / -200 is 0.75, so 0.25. Content that fits reads as 1, which
  // also avoids dividing by zero.
  return mn.y < 0 ? 1 - content->transform.localPosition().y / mn.y : 1;
}

// ---- Canvas queries ----

float GroupAlpha(const GameObject* obj) {
  // An object without a graphic starts from 1, so the result is then the product of the canvas
  // groups on it and above it.
  float a = 1;
  if (auto* g = obj->GetComponent<Graphic>()) a = g->color.a;
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* cg = o->GetComponent<CanvasGroup>()) a *= cg->alpha;
  return a;
}

static void CollectTree(GameObject* obj, std::vector<GameObject*>& out, bool root) {
  if (!obj->activeInHierarchy()) return;
  // The starting object is exempt, since it holds a Canvas itself and would otherwise end the walk
  // at once.
  if (!root && obj->GetComponent<Canvas>()) return;  // nested canvases draw on their own
  // Parents go in before their children, so children draw on top. An object without a rect is left
  // out, but its children are still visited.
  if (obj->rect) out.push_back(obj);
  for (auto* ch : obj->children()) CollectTree(ch, out, false);
}

void CollectUIDrawOrder(std::vector<GameObject*>& out) {
  out.clear();
  static std::vector<Canvas*> cs;
  cs.clear();
  for (auto* c : RT().canvases)
    if (!c->dead_ && c->gameObject->activeInHierarchy()) cs.push_back(c);
  // Stable, so canvases with the same order keep their sequence in RT().canvases from frame to
  // frame.
  std::stable_sort(cs.begin(), cs.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (auto* c : cs) CollectTree(c->gameObject, out, true);
}

static bool BlocksRaycasts(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* cg = o->GetComponent<CanvasGroup>())
      if (!cg->blocksRaycasts) return false;
  return true;
}

static bool InsideClips(const GameObject* obj, Vec2 p) {
  // Starts at the parent: a scroll rect clips what is inside it, not itself.
  for (const GameObject* o = obj->parent(); o; o = o->parent())
    if (auto* s = o->GetComponent<ScrollRect>())
      if (s->clip && o->rect && !o->rect->WorldRect().Contains(p)) return false;
  return true;
}

GameObject* RaycastUI(Vec2 p) {
  static std::vector<GameObject*> order;
  CollectUIDrawOrder(order);
  // Backwards through the draw order, so the topmost hit wins. An object that fails a test is
  // passed over and lets the pointer reach what lies beneath. Each entry has a rect, as
  // CollectTree lists no others.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    auto* g = o->GetComponent<Graphic>();
    if (!g || !g->raycastTarget || !g->enabled()) continue;
    if (!o->rect->WorldRect().Contains(p)) continue;
    if (!BlocksRaycasts(o) || !InsideClips(o, p)) continue;
    return o;
  }
  return nullptr;
}

GameObject* CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* o = GameObject::Create(name);
  o->AddComponent<RectTransform>()->Stretch();
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return o;
}

GameObject* CreateUIObject(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<RectTransform>();
  return o;
}

}  // namespace engine
