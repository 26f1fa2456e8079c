// Layout helpers every screen builds with: plain nodes, panels, labels, buttons and the popup
// frame, all in the look of ui/Style.h. Rects are (x, y, w, h) from the parent's top-left on
// the 720x1280 reference canvas. Helpers only create objects; the caller wires behaviour.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/UI.h"
#include "ui/Style.h"

namespace Widgets {

using engine::Rect;

// A bare UI object placed at r.
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, Rect r);
// A bare UI object filling its parent.
engine::GameObject* FillNode(engine::GameObject* parent, const std::string& name);

// Rounded panel with the 2 px edge.
engine::Image* Panel(engine::GameObject* parent, const std::string& name, Rect r,
                     engine::Color fill = Style::kPanel, bool edge = true);
// Full-parent image that dims what is behind and catches touches (popups, fade block).
engine::Image* Dim(engine::GameObject* parent, const std::string& name,
                   engine::Color color = Style::kDim);
// An icon by catalogue sprite name.
engine::Image* Icon(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                    Rect r);

// A text. Game texts may use markup; anything from outside the game passes markup = false.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, Rect r,
                    int size = Style::kFontBody, engine::Color color = Style::kText,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false,
                    bool markup = false);

enum class ButtonKind { Primary, Small, Confirm, Danger, Plain };

// A rounded button with its label in the child "Text". It plays button click 1 (0 = silent,
// 2 or 3 the other clicks) and pops its scale when pressed.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                           Rect r, ButtonKind kind = ButtonKind::Primary,
                           std::function<void()> onClick = {}, int clickSound = 1);
engine::Text* ButtonLabel(engine::Button* b);
// A currency icon at the left of a price or reward button, Style::kIconGap clear of the label,
// which keeps to the room beside it as a fitted amount.
void PriceIcon(engine::Button* b, const std::string& sprite);
// An amount or a price: one line in its rect at the largest size from its own down to
// Style::kFontFitMin at which it fits, never wrapped (cut with dots only below that, which the
// layout check reports). Call it once the label has its size and rect.
engine::Text* FitAmount(engine::Text* t);
// Draws a button as usable or not (the disabled fill and text) and back in its own colours.
// Only the look changes: a press still reaches the handler, which says why nothing happens.
void ShowEnabled(engine::Button* b, bool enabled);
// Keeps a button's look (ShowEnabled) to `usable`, asked before each drawn frame while the
// button is shown: a claim-all with nothing to claim looks disabled.
void ShowEnabledWhile(engine::Button* b, std::function<bool()> usable);
// For a button its manager dims with a veil (a dark image it lights and clears by colour or by
// showing it): the veil is kept as the manager's mark but not drawn, and while it is lit the
// button shows the disabled look of ShowEnabled, its own colours once it clears.
void FollowVeil(engine::Button* b, engine::Image* veil);

// A popup: dimmed backdrop filling the parent, centred panel of w x h with the title at the
// top, the close button top right (hides the root) and a body area under the title. The
// root starts hidden.
struct PopupFrame {
  engine::GameObject* root = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* title = nullptr;
  engine::Button* close = nullptr;
  engine::GameObject* body = nullptr;
};
PopupFrame MakePopup(engine::GameObject* parent, const std::string& name, const std::string& title,
                     float w, float h, bool closeButton = true);

// Two buttons side by side at the bottom of a popup body (cancel left, confirm right).
struct ActionRow {
  engine::Button* cancel = nullptr;
  engine::Button* confirm = nullptr;
};
ActionRow MakeActionRow(engine::GameObject* body, const std::string& cancelLabel,
                        const std::string& confirmLabel);

// The selected look of a tab row: the tab whose page is shown is drawn in accent with white
// text, the others in inset with secondary text. It follows the pages, whoever shows them.
class TabLook : public engine::Component {
 public:
  void Add(engine::Button* tab, engine::GameObject* page);
  // Restyles now.
  void Refresh();
  void OnEnable() override { Refresh(); }
  // Restyles when a page may have been shown or hidden: a page's parent counts its children's
  // changes, so a frame in which none moved costs one comparison per tab, or one in all when
  // the pages share a parent.
  void LateUpdate() override;

 private:
  struct Tab {
    engine::Button* button;
    engine::GameObject* page;
    engine::Image* fill;  // the tab's own picture and label, found once
    engine::Text* label;
    uint32_t seenEpoch;   // of the page's parent at the last restyle
  };
  std::vector<Tab> tabs_;
  // The parent all pages had at the last restyle, if one: a page shown, hidden or taken away
  // counts in it, so its count alone says whether any page moved.
  const engine::GameObject* pagesParent_ = nullptr;
};

// Keeps a one-line text without markup inside its rect: when the text changes it takes the
// largest size from `baseSize` down to `minSize` at which it fits (long amounts on a chip).
class FitText : public engine::Component {
 public:
  int baseSize = Style::kFontSmall;
  int minSize = Style::kFontFitMin;
  void LateUpdate() override {
    // Most frames write neither the text nor the rect: that test stays inline (a rect waiting
    // for its recomputation goes to Fit, which reads it), and an unchanged change count is an
    // unchanged text without reading it.
    const engine::RectTransform* r = gameObject->rect;
    if (done_ && text_->textChanges() == seenChanges_ && !r->dirty() && r->Size().x == fittedWidth_) return;
    Fit();
  }
  // Fits now when the text changed since the last fit (the layout check reads texts as the
  // next frame draws them).
  void Fit();

 private:
  std::string fitted_;
  float fittedWidth_ = 0;
  engine::Text* text_ = nullptr;  // found at the first fit
  uint32_t seenChanges_ = 0;      // the text's change count when it was last compared
  bool done_ = false;             // fitted once (text_ is set)
};

// A dot that is lit while any of `sources` is lit (a closed menu's summary of its dots).
class SummaryDot : public engine::Component {
 public:
  engine::GameObject* dot = nullptr;
  std::vector<engine::GameObject*> sources;
  void LateUpdate() override;
};

// Scale pop 1 -> Style::kPopPeak -> 1 over Style::kPopTime of unscaled time.
class ScalePop : public engine::Component {
 public:
  void Play();
  bool Playing() const { return t_ >= 0; }
  void Update() override;
  void OnDisable() override;

 private:
  float t_ = -1;
};

}  // namespace Widgets
