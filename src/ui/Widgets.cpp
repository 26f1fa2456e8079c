// Layout helpers in the shared look.
#include "ui/Widgets.h"

#include <algorithm>

#include "engine/TextMetrics.h"
#include "engine/Time.h"
#include "ui/Layout.h"
#include "ui/SoundManager.h"

using engine::Color;
using engine::GameObject;

namespace Widgets {

// Builds the shared UI pieces from engine objects: a builder makes a node under the given parent,
// adds components and returns what the caller will wire. Larger pieces are stacked from smaller
// ones, so a popup is a filling root holding a dim, a panel, labels and a button. Behaviour that
// outlives the call lives in components on those nodes; the watchers among them look at the state
// each frame and write only what differs. A button's disabled look goes through ShowEnabled, which
// keeps the button's own colours in a component beside it.
GameObject* Node(GameObject* parent, const std::string& name, Rect r) {
  GameObject* o = engine::CreateUIObject(name, parent);
  o->rect->SetRect(r.x, r.y, r.w, r.h);
  return o;
}

GameObject* FillNode(GameObject* parent, const std::string& name) {
  GameObject* o = engine::CreateUIObject(name, parent);
  o->rect->Stretch();
  return o;
}

engine::Image* Panel(GameObject* parent, const std::string& name, Rect r, Color fill, bool edge) {
  GameObject* o = Node(parent, name, r);
  o->AddComponent<Layout::PanelBounds>();
  auto* img = o->AddComponent<engine::Image>();
  img->color = fill;
  img->cornerRadius = Style::kPanelRadius;
  if (edge) {
    img->outlineColor = Style::kPanelEdge;
    img->outlineWidth = Style::kEdgeWidth;
  }
  return img;
}

engine::Image* Dim(GameObject* parent, const std::string& name, Color color) {
  GameObject* o = FillNode(parent, name);
  auto* img = o->AddComponent<engine::Image>();
  img->color = color;
  img->raycastTarget = true;  // touches stop here
  return img;
}

engine::Image* Icon(GameObject* parent, const std::string& name, const std::string& sprite, Rect r) {
  GameObject* o = Node(parent, name, r);
  auto* img = o->AddComponent<engine::Image>();
  img->sprite = sprite;
  img->preserveAspect = true;
  // The icon lets touches through, so a press on a PriceIcon still reaches the button under it.
  img->raycastTarget = false;
  return img;
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, Rect r, int size,
                    Color color, engine::TextAnchor align, bool bold, bool markup) {
  GameObject* o = Node(parent, name, r);
  auto* t = o->AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->bold = bold;
  t->richText = markup;
  return t;
}

static Color ButtonColor(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::Confirm: return Style::kConfirm;
    case ButtonKind::Danger: return Style::kDanger;
    case ButtonKind::Plain: return Style::kPanelEdge;
    // Primary and Small both leave the switch for the accent colour; Small differs only in the
    // font size picked in MakeButton.
    case ButtonKind::Primary:
    case ButtonKind::Small: break;
  }
  return Style::kAccent;
}

engine::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Rect r,
                           ButtonKind kind, std::function<void()> onClick, int clickSound) {
  GameObject* o = Node(parent, name, r);
  auto* img = o->AddComponent<engine::Image>();
  img->color = ButtonColor(kind);
  img->cornerRadius = Style::kButtonRadius;
  auto* b = o->AddComponent<engine::Button>();
  int size = kind == ButtonKind::Small ? Style::kFontSmall : Style::kFontBody;
  // The child has to keep the name "Text": ButtonLabel finds it by that name, and PriceIcon and
  // TabLook depend on ButtonLabel.
  auto* t = Label(o, "Text", label, Layout::Area(o), size, Style::kText, engine::TextAnchor::MiddleCenter, true);
  t->gameObject->rect->Stretch();
  auto* pop = o->AddComponent<ScalePop>();
  b->onDown += [pop] { pop->Play(); };
  // A number outside 1 to 3 adds no sound component at all, so the button stays silent.
  if (clickSound >= 1 && clickSound <= 3) {
    auto* ps = o->AddComponent<PlaySoundButton>();
    ps->soundIndex = clickSound;
    b->onClick += [ps] { ps->PlaySound(); };
  }
  if (onClick) b->onClick += std::move(onClick);
  return b;
}

engine::Text* ButtonLabel(engine::Button* b) {
  if (!b) return nullptr;
  GameObject* t = b->gameObject->Find("Text");
  return t ? t->GetComponent<engine::Text>() : nullptr;
}

void PriceIcon(engine::Button* b, const std::string& sprite) {
  if (!b || !b->gameObject->rect) return;
  const engine::Vec2 size = b->gameObject->rect->Size();
  // The icon leaves 8 px above and below on a low button: at height 40 it is 24 px at y = 8, at
  // height 72 it stops at 32 px and sits at y = 20.
  const float icon = std::min(32.0f, size.y - 16), pad = 8;
  Icon(b->gameObject, "PriceIcon", sprite, Rect{pad, (size.y - icon) / 2, icon, icon});
  if (engine::Text* t = ButtonLabel(b)) {
    t->gameObject->rect->Stretch(pad + icon + Style::kIconGap, 0, 4, 0);
    FitAmount(t);
  }
}

engine::Text* FitAmount(engine::Text* t) {
  if (!t) return t;
  t->wrap = false;
  auto* fit = t->gameObject->GetComponent<FitText>();
  if (!fit) fit = t->gameObject->AddComponent<FitText>();
  fit->baseSize = t->fontSize;
  // The minimum never exceeds the base, so a text that starts below Style::kFontFitMin keeps its
  // own size.
  fit->minSize = std::min(t->fontSize, Style::kFontFitMin);
  return t;
}

namespace {
// The colours a button had before it was first drawn disabled.
class EnabledLook : public engine::Component {
 public:
  Color fill, edge;
  // Collected once, at the first disabling; a text added to the button afterwards is not
  // recoloured.
  std::vector<std::pair<engine::Text*, Color>> texts;
};
}  // namespace

// The snapshot is taken only at the first disabling, so repeated calls with false cannot store the
// disabled colours as the button's own. From then on a colour set directly on the button lasts
// until the next call, which writes the snapshot or the disabled colours over it.
void ShowEnabled(engine::Button* b, bool enabled) {
  if (!b) return;
  auto* img = b->gameObject->GetComponent<engine::Image>();
  auto* look = b->gameObject->GetComponent<EnabledLook>();
  if (!look) {
    if (enabled) return;  // never disabled: its own colours are still on
    look = b->gameObject->AddComponent<EnabledLook>();
    if (img) look->fill = img->color, look->edge = img->outlineColor;
    // Walks the button and its whole subtree with an explicit stack, before any colour is changed.
    std::vector<GameObject*> todo{b->gameObject};
    while (!todo.empty()) {
      GameObject* o = todo.back();
      todo.pop_back();
      if (auto* t = o->GetComponent<engine::Text>()) look->texts.emplace_back(t, t->color);
      for (GameObject* c : o->children()) todo.push_back(c);
    }
  }
  if (img) {
    img->color = enabled ? look->fill : Style::kDisabledFill;
    img->outlineColor = enabled ? look->edge : Color::Clear();
  }
  for (auto& [t, own] : look->texts) t->color = enabled ? own : Style::kDisabledText;
}

namespace {
// Asks `usable` every LateUpdate but restyles only when the answer flips.
class EnabledWhile : public engine::Component {
 public:
  engine::Button* button = nullptr;
  std::function<bool()> usable;
  void LateUpdate() override {
    const int on = usable();
    if (on == shown_) return;
    shown_ = on;
    ShowEnabled(button, on);
  }

 private:
  // -1 equals neither false nor true, so the first LateUpdate applies a look whatever the answer.
  int shown_ = -1;
};
}  // namespace

void ShowEnabledWhile(engine::Button* b, std::function<bool()> usable) {
  if (!b || !usable) return;
  auto* look = b->gameObject->AddComponent<EnabledWhile>();
  look->button = b;
  look->usable = std::move(usable);
}

void FollowVeil(engine::Button* b, engine::Image* veil) {
  if (!b || !veil) return;
  // Only the image component is switched off; its object's active flag and its colour stay
  // readable for the test below.
  veil->SetEnabled(false);
  // An alpha of 0.5 counts as lit, 0.005 as clear. The lambda holds the raw pointer, so the veil
  // must live as long as the button's watcher.
  ShowEnabledWhile(b, [veil] { return !(veil->gameObject->activeSelf() && veil->color.a > 0.01f); });
}

PopupFrame MakePopup(GameObject* parent, const std::string& name, const std::string& title, float w, float h,
                     bool closeButton) {
  PopupFrame f;
  const Layout::PopupGeometry g = Layout::Popup(w, h);
  f.root = FillNode(parent, name);
  Dim(f.root, "Dim");
  f.panel = Panel(f.root, "Panel", g.panel)->gameObject;
  f.title = Label(f.panel, "Title", title, g.title, Style::kFontHeading, Style::kText,
                  engine::TextAnchor::MiddleCenter, true);
  f.body = Node(f.panel, "Body", g.body);
  if (closeButton) {
    // Copied out because the handler runs long after the local frame f is gone.
    GameObject* root = f.root;
    f.close = MakeButton(f.panel, "Close", "X", g.close, ButtonKind::Plain, [root] { root->SetActive(false); });
  }
  f.root->SetActive(false);
  return f;
}

ActionRow MakeActionRow(GameObject* body, const std::string& cancelLabel, const std::string& confirmLabel) {
  ActionRow row;
  Rect area = Layout::Area(body);
  std::vector<Rect> cells = Layout::Row(Layout::CutBottom(area, Style::kButtonHeight), 2);
  row.cancel = MakeButton(body, "Cancel", cancelLabel, cells[0], ButtonKind::Plain);
  row.confirm = MakeButton(body, "Confirm", confirmLabel, cells[1], ButtonKind::Confirm);
  return row;
}

// ---- FitText, TabLook, SummaryDot ----

void FitText::Fit() {
  if (!text_) text_ = gameObject->GetComponent<engine::Text>();
  engine::Text* t = text_;
  if (!t) return;
  const float width = gameObject->rect->Size().x;
  // At an unchanged width there are two ways out before the costly measuring: the change count has
  // not moved, or it has but the string is the same. A new width skips both.
  if (done_ && width == fittedWidth_) {
    if (t->textChanges() == seenChanges_) return;
    seenChanges_ = t->textChanges();
    if (t->text() == fitted_) return;
  }
  seenChanges_ = t->textChanges();
  done_ = true;
  fitted_ = t->text();  // keeps its capacity: no allocation once grown
  fittedWidth_ = width;
  // Each fit starts again from the base, so a shorter text grows back. With base 24 and minimum
  // 16, a text that first fits at 20 gets 20, and one too wide even at 16 stays at 16.
  int size = baseSize;
  while (size > minSize && engine::TextMetrics::Measure(t->text(), size, t->bold).x > width) --size;
  if (t->fontSize != size) t->fontSize = size;
}


// The image and label are looked up here once, so the tab needs both before it is added.
void TabLook::Add(engine::Button* tab, GameObject* page) {
  tabs_.push_back({tab, page, tab->gameObject->GetComponent<engine::Image>(), ButtonLabel(tab), 0});
  pagesParent_ = nullptr;  // the new tab is watched on its own until the next restyle
}

// The first page's parent is the candidate for pagesParent_; a tab without a page or with another
// parent drops it to null. Pages under A and A leave A, pages under A and B leave null, and
// LateUpdate then checks tab by tab.
void TabLook::Refresh() {
  const GameObject* shared = tabs_.empty() || !tabs_[0].page ? nullptr : tabs_[0].page->parent();
  for (auto& [tab, page, img, t, epoch] : tabs_) {
    bool selected = page && page->activeSelf();
    Color fill = selected ? Style::kAccent : Style::kInset;
    if (img && img->color != fill) img->color = fill;
    Color ink = selected ? Style::kText : Style::kTextSecondary;
    if (t && t->color != ink) t->color = ink;
    epoch = page && page->parent() ? page->parent()->layoutEpoch_ : 0;
    if (!page || page->parent() != shared) shared = nullptr;
  }
  pagesParent_ = shared;
}

void TabLook::LateUpdate() {
  if (pagesParent_) {
    // Any tab would do, since all recorded the same parent's count; a non-null pagesParent_ also
    // means tabs_ is not empty.
    if (pagesParent_->layoutEpoch_ != tabs_[0].seenEpoch) Refresh();
    return;
  }
  for (const Tab& tab : tabs_) {
    // A page without a parent has no count to watch: it is looked at every frame.
    const GameObject* parent = tab.page ? tab.page->parent() : nullptr;
    if (!parent || parent->layoutEpoch_ != tab.seenEpoch) {
      Refresh();
      return;
    }
  }
}

void SummaryDot::LateUpdate() {
  if (!dot) return;
  bool any = false;
  // A source's own flag is read, not its visibility, so it counts while the menu around it is
  // closed. Null entries are skipped, and an empty list turns the dot off.
  for (GameObject* s : sources) any = any || (s && s->activeSelf());
  if (dot->activeSelf() != any) dot->SetActive(any);
}

// ---- ScalePop ----

void ScalePop::Play() {
  // Starts over even in the middle of a pop; the wake is needed because an idle Update puts itself
  // to sleep.
  t_ = 0;
  WakeUpdate();
}

void ScalePop::Update() {
  if (t_ < 0) {
    SleepUpdate();  // until the next Play
    return;
  }
  t_ += engine::Time::unscaledDeltaTime;
  float half = Style::kPopTime * 0.5f;
  // k rises from 0 to 1 over the first half and falls back over the second: 0.5 at a quarter of
  // the time, 1 at half, 0.5 at three quarters. The max stops a late frame from shrinking the
  // object below scale 1.
  float k = t_ < half ? t_ / half : std::max(0.0f, 1 - (t_ - half) / half);
  float s = 1 + (Style::kPopPeak - 1) * k;
  gameObject->transform.SetLocalScale(engine::Vec2(s, s));
  if (t_ >= Style::kPopTime) {
    t_ = -1;
    gameObject->transform.SetLocalScale(engine::Vec2(1, 1));
  }
}

// An object hidden during a pop gets no further updates, so the scale is put back here or it would
// reappear enlarged.
void ScalePop::OnDisable() {
  if (t_ >= 0) gameObject->transform.SetLocalScale(engine::Vec2(1, 1));
  t_ = -1;
}

}  // namespace Widgets
