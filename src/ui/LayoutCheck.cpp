// The layout check: one pass over the UI draw order, then the rules of LayoutCheck.h.
#include "ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/Render.h"
#include "engine/TextMetrics.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;

namespace LayoutCheck {

namespace {

// A record for one visible image or text component. Components on the same object share an index,
// and a larger index means drawn later, which the covering tests rely on.
struct Drawn {
  const GameObject* obj = nullptr;
  size_t index = 0;  // position in the draw order
  Rect rect;         // world rect, clipped by scroll views
  Rect full;         // world rect as placed
  bool floating = false;
};

std::string Fmt(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f x %.1f)", r.x, r.y, r.w, r.h);
  return buf;
}

// Counts obj as under itself, so callers that want strict descendants, such as the inside rule,
// exclude the root on their own.
bool IsUnder(const GameObject* obj, const GameObject* root) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The walk starts at obj, so a Floating marker on the object itself counts as well as one higher
// up.
bool HasFloatingAncestor(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (o->GetComponent<Layout::Floating>()) return true;
  return false;
}

// Clip of the scroll views above obj (the whole canvas plane when none).
Rect ClipOf(const GameObject* obj) {
  // A huge finite rect stands in for "no clip", so the intersections below need no special case.
  // The walk starts at the parent, so a scroll view clips its descendants but not its own object.
  Rect clip{-1e6f, -1e6f, 2e6f, 2e6f};
  for (const GameObject* o = obj->parent(); o; o = o->parent())
    if (auto* s = o->GetComponent<engine::ScrollRect>(); s && s->clip && s->enabled() && o->rect)
      clip = Rect::Intersect(clip, o->rect->WorldRect());
  return clip;
}

// The tolerance widens outer on all four sides, so rounding in world rects does not raise a
// report.
bool Contains(const Rect& outer, const Rect& inner, float tol) {
  return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.x + inner.w <= outer.x + outer.w + tol &&
         inner.y + inner.h <= outer.y + outer.h + tol;
}

// An intersection no thicker than the tolerance in either direction counts as nothing, so rects
// that merely share an edge do not overlap.
bool Empty(const Rect& r, float tol) { return r.w <= tol || r.h <= tol; }

// Multiplies the colour's alpha by the alpha of the groups on the image's object and its
// ancestors: 0.8 under a group at 0.5 gives 0.4.
float ImageAlpha(const engine::Image& img) {
  float a = img.color.a;
  for (const GameObject* o = img.gameObject; o; o = o->parent())
    if (auto* cg = o->GetComponent<engine::CanvasGroup>()) a *= cg->alpha;
  return a;
}

bool Breakable(char c) { return c == ' ' || c == '\n'; }

// The nearest control at or above o decides, and the walk ends there. A control that still accepts
// input counts as disabled too when its plain image is painted in the disabled fill.
bool UnderDisabledControl(const GameObject* o) {
  for (const GameObject* p = o; p; p = p->parent()) {
    if (auto* sel = p->GetComponent<engine::Selectable>()) {
      if (!sel->IsInteractable()) return true;
      auto* img = p->GetComponent<engine::Image>();
      return img && img->sprite.empty() && img->color == Style::kDisabledFill;
    }
  }
  return false;
}

// Blends c over an opaque colour with coverage a. The alpha inside c is ignored, so callers must
// pass the full effective alpha themselves; white at 0.25 over black gives 0.25 in each channel.
engine::Color Over(engine::Color under, engine::Color c, float a) {
  return {under.r + (c.r - under.r) * a, under.g + (c.g - under.g) * a, under.b + (c.b - under.b) * a, 1};
}

// The plain-colour part of an image that a point sees (a linear fill only where it is filled).
bool PaintsAt(const engine::Image& img, const Rect& world, engine::Vec2 p) {
  // A sprite's colour at a point cannot be told from its tint, so sprite images take no part in
  // the colour maths.
  if (!img.sprite.empty() || !world.Contains(p)) return false;
  if (img.type != engine::ImageType::Filled) return true;
  float f = engine::Clamp01(img.fillAmount);
  switch (img.fillMethod) {
    case engine::FillMethod::Horizontal:
      // Origin 1 fills from the right. With a width of 200 and a fill of 0.25, the painted part is
      // the last 50 units, from x + 150; otherwise it is the first 50.
      return img.fillOrigin == 1 ? p.x >= world.x + world.w * (1 - f) : p.x < world.x + world.w * f;
    case engine::FillMethod::Vertical:
      // Since y grows downward, origin 1 fills from the top edge and the other case fills up from
      // the bottom.
      return img.fillOrigin == 1 ? p.y < world.y + world.h * f : p.y >= world.y + world.h * (1 - f);
    // A partial radial fill counts as not painting, since no angle is worked out here; a complete
    // one covers the whole rect.
    case engine::FillMethod::Radial360: return f >= 1;
  }
  return true;
}

// True where a point of the canvas shows the battle world (no opaque UI under it).
bool OverWorld(engine::Vec2 p) {
  // Without an active main camera no point shows the world, and the contrast rule then falls back
  // to the plain background colour.
  engine::Camera* cam = engine::Camera::main;
  return cam && cam->gameObject && cam->isActiveAndEnabled() && cam->viewport.Contains(p);
}

}  // namespace

// Relative luminance as in the WCAG contrast definition: 0 for black and 1 for white, with green
// weighing most.
float Luminance(engine::Color c) {
  // sRGB to linear light, in double: a measurement, not a game formula.
  auto lin = [](float v) {
    return static_cast<float>(v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The order of the arguments does not matter, because the lighter colour goes on top of the
// fraction. Equal colours give 1 and black on white gives 1.05 / 0.05 = 21.
float ContrastRatio(engine::Color a, engine::Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Lightens ink toward white in steps of 5% until it reaches the needed contrast. Ink that already
// passes comes back unchanged.
engine::Color ReadableOn(engine::Color ink, engine::Color back, float need) {
  engine::Color c = ink;
  // Each step mixes from the original ink, not from the previous result, so k = 3 is exactly 15%
  // white and k = 20 is pure white. That last step ends the search even if the contrast is still
  // too low, as on a light background.
  for (int k = 1; k <= 20 && ContrastRatio(c, back) < need; ++k) c = Over(ink, engine::Color::White(), k * 0.05f);
  // Over returns an opaque colour, so the ink's own alpha has to be put back.
  c.a = ink.a;
  return c;
}

bool IsLargeText(const engine::Text& t) {
  return t.fontSize >= Style::kLargeText || (t.bold && t.fontSize >= Style::kFontBody);
}

// Gives the lines as they appear on screen, so the rules measure wrapped or shortened text and not
// the raw string. InkRect and the fits and oneline rules depend on it.
std::vector<std::string> DrawnLines(const engine::Text& t) {
  std::string plain = t.PlainText();
  if (t.wrap && t.gameObject && t.gameObject->rect) {
    // The renderer wraps at the rect's width with the same half-unit slack.
    return engine::TextMetrics::Wrap(plain, t.fontSize, t.bold, t.gameObject->rect->Size().x + 0.5f);
  }
  std::vector<std::string> lines;
  size_t s = 0;
  // Empty lines are kept because they take up height: "a\n\nb" gives three lines, and an empty
  // string gives one empty line.
  for (size_t nl; (nl = plain.find('\n', s)) != std::string::npos; s = nl + 1) lines.push_back(plain.substr(s, nl - s));
  lines.push_back(plain.substr(s));
  if (!t.richText && t.gameObject && t.gameObject->rect) {  // the renderer cuts a one-line text with dots
    // The last argument of Ellipsize is true just when this text is the text component of an input
    // field on its direct parent.
    const GameObject* p = t.gameObject->parent();
    auto* in = p ? p->GetComponent<engine::InputField>() : nullptr;
    for (auto& ln : lines)
      ln = engine::TextMetrics::Ellipsize(ln, t.fontSize, t.bold, t.gameObject->rect->Size().x + 0.5f,
                                          in && in->textComponent == &t);
  }
  return lines;
}

// The world rect covered by the lines themselves, which may be smaller than the text's rect or
// stick out of it. Text without a rect or without characters gives an empty rect.
Rect InkRect(const engine::Text& t) {
  if (!t.gameObject || !t.gameObject->rect || t.PlainText().empty()) return {};
  std::vector<std::string> lines = DrawnLines(t);
  float w = 0;
  for (auto& ln : lines) w = std::max(w, engine::TextMetrics::Measure(ln, t.fontSize, t.bold).x);
  float h = static_cast<float>(lines.size()) * engine::TextMetrics::LineHeight(t.fontSize, t.bold) * t.lineSpacing;
  Rect world = t.gameObject->rect->WorldRect();
  engine::Vec2 size = t.gameObject->rect->Size();
  // The lines are measured in the object's local units, so these factors carry the result into
  // world units. A side of zero size uses 1 to avoid dividing by zero.
  float sx = size.x > 0 ? world.w / size.x : 1, sy = size.y > 0 ? world.h / size.y : 1;
  // The alignment values form a three by three table, row by row: value 5 gives va 1 (middle) and
  // ha 2 (right).
  int va = static_cast<int>(t.alignment) / 3, ha = static_cast<int>(t.alignment) % 3;
  // The offset turns negative when the text is wider than its rect. A centred line of 140 in a
  // width of 100 starts at -20 and sticks out 20 on both sides, which is what the clip rule looks
  // for.
  float x = ha == 0 ? 0 : ha == 1 ? (size.x - w) / 2 : size.x - w;
  float y = va == 0 ? 0 : va == 1 ? (size.y - h) / 2 : size.y - h;
  return {world.x + x * sx, world.y + y * sy, w * sx, h * sy};
}

namespace {

// A button's press pop is a moment's effect, not its layout: the check reads the UI at rest.
class PopsAtRest {
 public:
  // Must be built before any world rect is read, since a scale in mid-pop would change sizes and
  // positions in every rule.
  explicit PopsAtRest(const std::vector<GameObject*>& order) {
    for (GameObject* o : order)
      if (auto* pop = o->GetComponent<Widgets::ScalePop>(); pop && pop->Playing()) {
        saved_.emplace_back(o, o->transform.localScale());
        o->transform.SetLocalScale(engine::Vec2(1, 1));
      }
  }
  // Puts the saved scales back when the guard leaves scope, so running the check does not disturb
  // a pop in progress.
  ~PopsAtRest() {
    for (auto& [o, s] : saved_) o->transform.SetLocalScale(s);
  }

 private:
  // Holds raw pointers, so the objects must outlive the guard.
  std::vector<std::pair<GameObject*, engine::Vec2>> saved_;
};

// A fitted amount is read at the size the next frame draws it: the fit runs before drawing.
void FitAsDrawn(const std::vector<GameObject*>& order) {
  // Works on the live components and has to run before texts are measured, or the rules would
  // judge the previous font size.
  for (GameObject* o : order)
    if (auto* fit = o->GetComponent<Widgets::FitText>(); fit && fit->enabled()) fit->Fit();
}

using AddProblem = std::function<void(const char*, const GameObject*, std::string)>;

// A label meant for one line: no line break of its own, and an amount (Widgets::FitAmount), a
// control's label, or in a rect too low for two lines. Multi-line texts wrap in taller rects.
bool OneLineLabel(const engine::Text& t, const std::string& plain) {
  // A text with its own line break is meant to have several lines, whatever it sits on, so this
  // test comes before the others.
  if (plain.find('\n') != std::string::npos) return false;
  const GameObject* o = t.gameObject;
  if (o->GetComponent<Widgets::FitText>()) return true;
  if (const GameObject* p = o->parent(); p && (p->GetComponent<engine::Button>() || p->GetComponent<engine::Toggle>()))
    return true;
  // With a line height of 30 and a spacing of 1, a rect 59 high marks a one-line label while one
  // of 60 leaves room for two.
  const float line = engine::TextMetrics::LineHeight(t.fontSize, t.bold) * t.lineSpacing;
  return o->rect->Size().y < 2 * line;
}

// oneline: a one-line label drawn on two lines or more, and an amount cut with dots.
void OneLineProblems(const std::vector<const engine::Text*>& texts, const std::function<bool(const GameObject*)>& inScope,
                     const AddProblem& add) {
  for (const engine::Text* t : texts) {
    if (!inScope(t->gameObject)) continue;
    const std::string plain = t->PlainText();
    if (!OneLineLabel(*t, plain)) continue;
    const std::vector<std::string> lines = DrawnLines(*t);
    const float w = t->gameObject->rect->Size().x;
    char fig[160];
    std::snprintf(fig, sizeof fig, "at size %d in %.1f wide (one line needs %.1f)", t->fontSize, w,
                  engine::TextMetrics::Measure(plain, t->fontSize, t->bold).x);
    // A wrapped label is reported whatever its kind. Dots alone are reported just for fitted
    // amounts, where the missing digits would change the meaning.
    if (lines.size() > 1) {
      add("oneline", t->gameObject, "\"" + plain + "\" wraps to " + std::to_string(lines.size()) + " lines " + fig);
    } else if (t->gameObject->GetComponent<Widgets::FitText>() && !lines.empty() && lines[0] != plain) {
      add("oneline", t->gameObject, "amount \"" + plain + "\" is cut to \"" + lines[0] + "\" " + fig);
    }
  }
}

// The box a text is drawn on: its nearest ancestor that is a control or a field, or that paints a
// plain backing (a panel, a row, a chip). Null when nothing but the canvas holds it.
const GameObject* BoxOf(const GameObject* text, float visibleAlpha) {
  // The text's own object is not considered, and the search ends at an ancestor without a rect. A
  // control or field is accepted even when it paints nothing, while an image must be plain and
  // visible.
  for (const GameObject* o = text->parent(); o && o->rect; o = o->parent()) {
    if (o->GetComponent<engine::Selectable>() || o->GetComponent<engine::InputField>()) return o;
    for (auto& c : o->components())
      if (auto* img = dynamic_cast<engine::Image*>(c.get());
          img && !c->dead_ && c->enabled() && img->sprite.empty() && ImageAlpha(*img) > visibleAlpha)
        return o;
  }
  return nullptr;
}

// clip: a text's lines drawn outside the box it sits on (past a button, a field, a backing).
void ClipProblems(const std::vector<Drawn>& texts, const std::function<bool(const GameObject*)>& inScope,
                  const Options& opt, const AddProblem& add) {
  // Uses the rect already clipped by scroll views, so the part of a row scrolled out of sight is
  // not held against its box.
  for (const Drawn& d : texts) {
    if (d.floating || !inScope(d.obj)) continue;
    const GameObject* box = BoxOf(d.obj, opt.visibleAlpha);
    if (!box) continue;
    const Rect b = box->rect->WorldRect();
    if (b.w >= Layout::kCanvas.w && b.h >= Layout::kCanvas.h) continue;  // a full-canvas backdrop
    if (!Contains(b, d.rect, opt.tolerance))
      add("clip", d.obj, "text drawn at " + Fmt(d.rect) + " outside its box " + box->Path() + " " + Fmt(b));
  }
}

// touch: an icon and a text on one line drawn with less than Options::minIconGap between them
// (a coin pressed against its amount). Overlaps are the covered rule's. A pair parted by an
// opaque image drawn between them over the later one (a popup's panel over a label under the
// popup) is not side by side.
void TouchProblems(const std::vector<Drawn>& icons, const std::vector<Drawn>& texts,
                   const std::function<bool(const GameObject*)>& inScope,
                   const std::function<bool(size_t, size_t, const Rect&)>& coveredBetween, const Options& opt,
                   const AddProblem& add) {
  for (const Drawn& ic : icons)
    for (const Drawn& tx : texts) {
      // One partner in scope is enough, so a widget under the checked root is also tested against
      // neighbours outside it.
      if ((!inScope(ic.obj) && !inScope(tx.obj)) || (ic.floating && tx.floating)) continue;
      const Drawn& later = ic.index > tx.index ? ic : tx;
      if (coveredBetween(std::min(ic.index, tx.index), later.index, later.rect)) continue;
      const Rect &a = ic.rect, &b = tx.rect;
      // The height the two have in common, negative when one lies wholly above the other. An icon
      // 40 high and a text 24 high must share at least 12 to count as being on one line.
      const float shared = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
      if (shared < 0.5f * std::min(a.h, b.h)) continue;  // not side by side
      // Measured from the right edge of the one that starts further left to the left edge of the
      // other: an icon at x 10, 30 wide, and a text at x 46 are 6 apart.
      const float gap = b.x >= a.x ? b.x - (a.x + a.w) : a.x - (b.x + b.w);
      // A gap below minus the tolerance is a real overlap and is left to the covered rule. Near
      // the minimum the tolerance works in the layout's favour.
      if (gap >= -opt.tolerance && gap + opt.tolerance < opt.minIconGap) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %.1f apart, needs %.1f", gap, opt.minIconGap);
        add("touch", ic.obj, "icon " + Fmt(a) + " and text " + tx.obj->Path() + " " + Fmt(b) + buf);
      }
    }
}

}  // namespace

// Collects visible texts, icons and opaque images in draw order, drops what is hidden, then runs
// the rules on the rest. Objects outside root are still collected, because they can cover or
// collide with those inside it; scope just decides what is reported.
std::vector<Problem> Check(const GameObject* root, const Options& opt) {
  std::vector<Problem> out;
  const float tol = opt.tolerance;
  std::vector<GameObject*> order;
  engine::CollectUIDrawOrder(order);
  // Lives until the function returns, so all rules below see the resting scales.
  PopsAtRest rest(order);
  FitAsDrawn(order);
  std::function<bool(const GameObject*)> inScope = [root](const GameObject* o) { return !root || IsUnder(o, root); };
  AddProblem add = [&out](const char* rule, const GameObject* o, std::string detail) {
    out.push_back({rule, o->Path(), std::move(detail)});
  };

  std::vector<Drawn> texts, icons, occluders;
  // Runs parallel to texts: entry i of both describes the same component, so the two must be
  // filled and filtered together.
  std::vector<const engine::Text*> textOf;
  for (size_t i = 0; i < order.size(); ++i) {
    GameObject* o = order[i];
    if (!o->rect || o->destroyed()) continue;
    Rect world = o->rect->WorldRect();
    Rect clip = ClipOf(o);
    for (auto& c : o->components()) {
      if (c->dead_ || !c->enabled()) continue;
      if (auto* img = dynamic_cast<engine::Image*>(c.get())) {
        float a = ImageAlpha(*img);
        bool filled = img->type == engine::ImageType::Filled;
        // A fill of zero draws nothing, so it can be neither an icon nor a cover.
        if (filled && img->fillAmount <= 0) continue;
        Drawn d{o, i, Rect::Intersect(world, clip), world, HasFloatingAncestor(o)};
        // An aspect-preserving sprite is treated as an icon; stretched sprites are left out, as
        // texts are commonly laid over such artwork.
        if (img->preserveAspect && !img->sprite.empty() && a > opt.visibleAlpha && !Empty(d.rect, tol)) icons.push_back(d);
        // A sprite may have transparent pixels and a partial fill leaves gaps, so neither counts
        // as hiding what lies beneath.
        if (img->sprite.empty() && !filled && a >= opt.opaqueAlpha) occluders.push_back(d);
      } else if (auto* t = dynamic_cast<engine::Text*>(c.get())) {
        if (t->PlainText().empty() || engine::GroupAlpha(o) <= opt.visibleAlpha) continue;
        Rect ink = InkRect(*t);
        Drawn d{o, i, Rect::Intersect(ink, clip), ink, HasFloatingAncestor(o)};
        // Text scrolled completely out of its viewport ends here and is not judged by any rule.
        if (Empty(d.rect, tol)) continue;
        texts.push_back(d);
        textOf.push_back(t);
      }
    }
  }

  // An overlap between something drawn at `a` and something drawn at `b` (a <= b) is hidden
  // when an opaque image drawn after a, up to b, covers it.
  auto coveredBetween = [&](size_t a, size_t b, const Rect& area) {
    // One image has to cover the whole area; two that cover half each do not count. An image at
    // index a is excluded, so an object's own backing does not hide its text.
    for (const Drawn& oc : occluders)
      if (oc.index > a && oc.index <= b && Contains(oc.rect, area, tol)) return true;
    return false;
  };
  // The upper bound lies past the last index, so anything drawn later can hide d.
  auto hidden = [&](const Drawn& d) { return coveredBetween(d.index, order.size(), d.rect); };
  std::vector<Drawn> shownTexts;
  std::vector<const engine::Text*> shownTextOf;
  for (size_t i = 0; i < texts.size(); ++i)
    if (!hidden(texts[i])) {
      shownTexts.push_back(texts[i]);
      shownTextOf.push_back(textOf[i]);
    }
  std::vector<Drawn> shownIcons;
  for (const Drawn& d : icons)
    if (!hidden(d)) shownIcons.push_back(d);

  // fits
  for (size_t i = 0; i < shownTexts.size(); ++i) {
    const engine::Text& t = *shownTextOf[i];
    if (!inScope(t.gameObject)) continue;
    // Local size, the same units the text is measured in, so a scaled parent does not affect the
    // fits rule.
    engine::Vec2 size = t.gameObject->rect->Size();
    std::string plain = t.PlainText();
    std::vector<std::string> lines = DrawnLines(t);
    size_t pos = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::string& ln = lines[k];
      float w = engine::TextMetrics::Measure(ln, t.fontSize, t.bold).x;
      if (w > size.x + tol)
        add("fits", t.gameObject, "line \"" + ln + "\" is " + std::to_string(w) + " wide in " + std::to_string(size.x));
      // Finds where the wrapped line sits in the full text, searching from pos so that repeated
      // words match in turn. "Gold Gold" on two lines matches at 0, then at 5 once the space is
      // skipped. A line that cannot be found is assumed to start at pos.
      size_t at = plain.find(ln, pos);
      if (at == std::string::npos) at = pos;
      size_t end = at + ln.size();
      if (k + 1 < lines.size() && t.wrap) {
        // A proper break has a space or newline just after the line, or kept at its end. Anything
        // else means a single word was too wide and got split.
        bool atBreak = (end < plain.size() && Breakable(plain[end])) || (!ln.empty() && Breakable(ln.back()));
        if (!atBreak)
          add("fits", t.gameObject, "\"" + plain + "\" breaks inside a word after \"" + ln + "\" (width " +
                                        std::to_string(size.x) + ", size " + std::to_string(t.fontSize) + ")");
        pos = end < plain.size() && Breakable(plain[end]) ? end + 1 : end;
      }
    }
    float h = static_cast<float>(lines.size()) * engine::TextMetrics::LineHeight(t.fontSize, t.bold) * t.lineSpacing;
    if (h > size.y + tol)
      add("fits", t.gameObject, "\"" + plain + "\" needs " + std::to_string(h) + " high, has " + std::to_string(size.y));
  }

  OneLineProblems(shownTextOf, inScope, add);
  ClipProblems(shownTexts, inScope, opt, add);
  TouchProblems(shownIcons, shownTexts, inScope, coveredBetween, opt, add);

  // overlap and covered
  for (size_t i = 0; i < shownTexts.size(); ++i)
    for (size_t j = i + 1; j < shownTexts.size(); ++j) {
      const Drawn &a = shownTexts[i], &b = shownTexts[j];
      // Two floating texts may cross each other, but a floating text over a fixed one is still
      // reported.
      if (a.obj == b.obj || (a.floating && b.floating)) continue;
      if (!inScope(a.obj) && !inScope(b.obj)) continue;
      Rect both = Rect::Intersect(a.rect, b.rect);
      // Just the shared area has to be covered, so a panel drawn between the two texts settles the
      // matter even if parts of the lower text still show.
      if (Empty(both, tol) || coveredBetween(std::min(a.index, b.index), std::max(a.index, b.index), both)) continue;
      add("overlap", b.obj, "text " + Fmt(b.rect) + " overlaps " + a.obj->Path() + " " + Fmt(a.rect));
    }
  // Draw order does not matter here: an icon behind a text is reported like one in front of it.
  for (const Drawn& ic : shownIcons)
    for (const Drawn& tx : shownTexts) {
      if ((!inScope(ic.obj) && !inScope(tx.obj)) || (ic.floating && tx.floating)) continue;
      Rect both = Rect::Intersect(ic.rect, tx.rect);
      if (Empty(both, tol) || coveredBetween(std::min(ic.index, tx.index), std::max(ic.index, tx.index), both)) continue;
      add("covered", ic.obj, "icon " + Fmt(ic.rect) + " overlaps text " + tx.obj->Path() + " " + Fmt(tx.rect));
    }

  // contrast: the text's colours against the plain images under it, both seen through the
  // translucent ones drawn over it, at three points along its middle.
  struct Layer {
    size_t index;
    const engine::Image* img;
    Rect rect;
    float alpha;
  };
  // Filled in draw order, and the loop that builds the backdrop relies on that to stop at the
  // text's own index. Translucent and partly filled images belong here too, unlike in occluders.
  std::vector<Layer> layers;
  for (size_t i = 0; i < order.size(); ++i) {
    GameObject* o = order[i];
    if (!o->rect || o->destroyed()) continue;
    for (auto& c : o->components())
      if (auto* img = dynamic_cast<engine::Image*>(c.get()); img && !c->dead_ && c->enabled() && img->sprite.empty()) {
        float a = ImageAlpha(*img);
        if (a > opt.visibleAlpha) layers.push_back({i, img, Rect::Intersect(o->rect->WorldRect(), ClipOf(o)), a});
      }
  }
  for (size_t i = 0; i < shownTexts.size(); ++i) {
    const engine::Text& t = *shownTextOf[i];
    const Drawn& d = shownTexts[i];
    if (!inScope(t.gameObject) || t.outlineColor.a > 0) continue;  // an outline carries its own backdrop
    std::vector<engine::Color> inks;
    // Both ends of a gradient are tested and the weaker one decides. For marked-up text the same
    // holds for the colour of each non-empty run.
    if (t.gradient) {
      inks = {t.gradientTop, t.gradientBottom};
    } else if (t.richText) {
      for (const engine::TextRun& run : engine::ParseColorMarkup(t.DrawnText()))
        if (!run.text.empty()) inks.push_back(run.hasColor ? run.color : t.color);
    } else {
      inks = {t.color};
    }
    const float textAlpha = engine::GroupAlpha(t.gameObject);
    const bool disabled = UnderDisabledControl(t.gameObject);
    bool dimmed = false, behind = false;
    // Stays at this huge value when no point could be measured, and the text is then skipped
    // further down.
    float worst = 1e9f;
    std::string worstDetail;
    // For visible text at x 100 and 120 wide the samples fall at 120, 160 and 200, so a bar or
    // panel edge that ends partway under the text can be noticed.
    for (float fx : {1.0f / 6, 0.5f, 5.0f / 6}) {
      engine::Vec2 p{d.rect.x + d.rect.w * fx, d.rect.y + d.rect.h * 0.5f};
      engine::Color back = Style::kBackground;
      bool opaque = false;
      for (const Layer& l : layers) {
        if (l.index >= d.index) break;
        if (!PaintsAt(*l.img, l.rect, p)) continue;
        const engine::Color& c = l.img->color;
        back = Over(back, c, l.alpha);
        // One opaque layer is enough to hide the world, even if translucent layers follow on top
        // of it.
        opaque = opaque || l.alpha >= opt.opaqueAlpha;
      }
      if (!opaque && OverWorld(p)) continue;  // the world behind: no known colour
      for (const engine::Color& ink0 : inks) {
        // When the base colour is fully transparent the division is skipped and the text's alpha
        // is used as it is.
        engine::Color ink = Over(back, ink0, ink0.a * (t.color.a > 0 ? textAlpha / t.color.a : textAlpha));
        engine::Color b = back;
        for (const Layer& l : layers) {
          if (l.index <= d.index || !PaintsAt(*l.img, l.rect, p)) continue;
          // An image over the text from outside its parent's subtree belongs to something in
          // front, so the text is not judged at all. One from within, such as a veil over a
          // disabled row, is blended in.
          if (!IsUnder(l.img->gameObject, t.gameObject->parent())) {  // behind another screen's dim
            behind = true;
            break;
          }
          const engine::Color& c = l.img->color;
          // The veil tints both ink and backdrop, so it lowers the contrast between them. White on
          // black under half-opaque black becomes mid grey on black.
          ink = Over(ink, c, l.alpha);
          b = Over(b, c, l.alpha);
          dimmed = true;
        }
        float ratio = ContrastRatio(ink, b);
        if (ratio < worst) {
          worst = ratio;
          char buf[160];
          std::snprintf(buf, sizeof buf, "#%02X%02X%02X on #%02X%02X%02X", int(std::lround(ink.r * 255)),
                        int(std::lround(ink.g * 255)), int(std::lround(ink.b * 255)), int(std::lround(b.r * 255)),
                        int(std::lround(b.g * 255)), int(std::lround(b.b * 255)));
          worstDetail = buf;
        }
      }
    }
    if (worst > 1e8f || behind) continue;
    // Large, disabled or veiled text has to meet the lower of the two demands named in Style.
    const bool relaxed = IsLargeText(t) || disabled || dimmed;
    const float need = relaxed ? Style::kContrastLarge : Style::kContrastBody;
    // The slack matches the two decimals printed: 4.496 shows as 4.50 and passes a need of 4.5, so
    // a report does not contradict its own figures.
    if (worst + 0.005f < need) {
      char buf[96];
      std::snprintf(buf, sizeof buf, " is %.2f:1, needs %.1f:1", worst, need);
      add("contrast", t.gameObject, "\"" + t.PlainText() + "\" " + worstDetail + buf);
    }
  }

  // inside
  for (GameObject* p : order) {
    if (!p->GetComponent<Layout::PanelBounds>()) continue;
    Rect pr = p->rect->WorldRect();
    if (inScope(p) && !Contains(Layout::kCanvas, pr, tol)) add("inside", p, "panel " + Fmt(pr) + " leaves the canvas");
    for (GameObject* d : order) {
      // Descendants at any depth are tested, not just direct children.
      if (d == p || !IsUnder(d, p) || !inScope(d)) continue;
      bool scrolled = false;  // content of a clipping scroll view inside the panel
      // The walk begins at d's parent, so the scroll viewport itself must still fit the panel
      // while its content may run past it.
      for (const GameObject* a = d->parent(); a && a != p; a = a->parent())
        if (auto* s = a->GetComponent<engine::ScrollRect>(); s && s->clip) scrolled = true;
      if (scrolled) continue;
      Rect r = d->rect->WorldRect();
      // An object with no extent in either direction is a pure grouping node. One that is flat in
      // a single direction is still tested.
      if (r.w <= 0 && r.h <= 0) continue;
      if (!Contains(pr, r, tol)) add("inside", d, Fmt(r) + " is outside panel " + p->Path() + " " + Fmt(pr));
    }
  }

  // button
  for (GameObject* o : order) {
    if (!inScope(o)) continue;
    if (!o->GetComponent<engine::Button>() && !o->GetComponent<engine::Toggle>()) continue;
    // World height, so a scale on a parent counts toward the size the player can press.
    float h = o->rect->WorldRect().h;
    if (h < opt.minButtonHeight - tol)
      add("button", o, "button is " + std::to_string(h) + " high, needs " + std::to_string(opt.minButtonHeight));
  }
  return out;
}

// Walks the draw order backwards, so the first visible hit is the one drawn last. Returns null
// when nothing visible lies at p.
const GameObject* TopmostAt(engine::Vec2 p) {
  std::vector<GameObject*> order;
  engine::CollectUIDrawOrder(order);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const GameObject* o = *it;
    if (!o->rect || o->destroyed() || !o->activeInHierarchy() || !ClipOf(o).Contains(p)) continue;
    if (!o->rect->WorldRect().Contains(p)) continue;
    for (auto& c : o->components()) {
      if (c->dead_ || !c->enabled()) continue;
      // The whole rect counts as hit, including transparent parts of a sprite, but an image faded
      // almost to nothing lets the point through. Text likewise counts by its rect, not by its
      // lines.
      if (auto* img = dynamic_cast<engine::Image*>(c.get()); img && ImageAlpha(*img) > 0.02f) return o;
      if (auto* t = dynamic_cast<engine::Text*>(c.get()); t && !t->PlainText().empty() && engine::GroupAlpha(o) > 0.02f)
        return o;
    }
  }
  return nullptr;
}

// Tests a single point: root is on top when the topmost object there is root itself or one of its
// descendants.
bool IsOnTop(const GameObject* root) {
  if (!root || !root->activeInHierarchy() || !root->rect) return false;
  const GameObject* at = root;
  // A root as large as the canvas is mostly backdrop, so the probe moves to the centre of the
  // first bounded panel inside it. If there is none, the root's own centre is used.
  if (Rect r = root->rect->WorldRect(); r.w >= Layout::kCanvas.w && r.h >= Layout::kCanvas.h) {
    std::vector<GameObject*> order;
    engine::CollectUIDrawOrder(order);
    for (GameObject* o : order)
      if (o != root && IsUnder(o, root) && o->activeInHierarchy() && o->GetComponent<Layout::PanelBounds>()) {
        at = o;
        break;
      }
  }
  const GameObject* top = TopmostAt(at->rect->WorldRect().Center());
  return top && IsUnder(top, root);
}

// Applies to objects that have both Panel/Title and Panel/Body; a null popup or another structure
// gives an empty list, not a problem.
std::vector<Problem> CheckPopupMargin(const GameObject* popup, const Options& options) {
  std::vector<Problem> out;
  const GameObject* title = popup ? popup->Find("Panel/Title") : nullptr;
  const GameObject* body = popup ? popup->Find("Panel/Body") : nullptr;
  if (!title || !body || !title->rect || !body->rect) return out;
  const Rect t = title->rect->WorldRect(), b = body->rect->WorldRect();
  char buf[160];
  // With a title at y 100 and 48 high, and a margin of 16, the body has to start at 164. A body
  // too high is reported just like one too low.
  if (std::fabs(b.y - (t.y + t.h) - Style::kPopupTopMargin) > options.tolerance) {
    std::snprintf(buf, sizeof buf, "body starts %.1f under the title, the margin is %.1f", b.y - (t.y + t.h),
                  static_cast<double>(Style::kPopupTopMargin));
    out.push_back({"margin", body->Path(), buf});
  }
  // Looks for the highest active child by position, as the order of the children says nothing
  // about where they sit. The null test lets the first candidate set top, whatever its sign.
  const GameObject* first = nullptr;
  float top = 0;
  for (const GameObject* c : body->children()) {
    if (!c->rect || !c->activeSelf()) continue;
    const float y = c->rect->WorldRect().y - b.y;
    if (!first || y < top) first = c, top = y;
  }
  // Content that starts above the body's top is reported as well, with a negative distance.
  if (first && std::fabs(top) > options.tolerance) {
    std::snprintf(buf, sizeof buf, "the first content starts %.1f below the body's top (%.1f under the title, not %.1f)",
                  top, top + Style::kPopupTopMargin, static_cast<double>(Style::kPopupTopMargin));
    out.push_back({"margin", first->Path(), buf});
  }
  return out;
}

// Puts each problem on a line of its own; an empty result means there were none.
std::string Describe(const std::vector<Problem>& problems) {
  std::string s;
  for (const Problem& p : problems) s += p.rule + ": " + p.object + ": " + p.detail + "\n";
  return s;
}

}  // namespace LayoutCheck
