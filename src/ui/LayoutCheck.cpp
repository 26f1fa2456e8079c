// The layout check: one pass over the UI draw order, then the five rules of LayoutCheck.h.
#include "ui/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/TextMetrics.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;

namespace LayoutCheck {

namespace {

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

bool IsUnder(const GameObject* obj, const GameObject* root) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (o == root) return true;
  return false;
}

bool HasFloatingAncestor(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (o->GetComponent<Layout::Floating>()) return true;
  return false;
}

// Clip of the scroll views above obj (the whole canvas plane when none).
Rect ClipOf(const GameObject* obj) {
  Rect clip{-1e6f, -1e6f, 2e6f, 2e6f};
  for (const GameObject* o = obj->parent(); o; o = o->parent())
    if (auto* s = o->GetComponent<engine::ScrollRect>(); s && s->clip && s->enabled() && o->rect)
      clip = Rect::Intersect(clip, o->rect->WorldRect());
  return clip;
}

bool Contains(const Rect& outer, const Rect& inner, float tol) {
  return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.x + inner.w <= outer.x + outer.w + tol &&
         inner.y + inner.h <= outer.y + outer.h + tol;
}

bool Empty(const Rect& r, float tol) { return r.w <= tol || r.h <= tol; }

float ImageAlpha(const engine::Image& img) {
  float a = img.color.a;
  for (const GameObject* o = img.gameObject; o; o = o->parent())
    if (auto* cg = o->GetComponent<engine::CanvasGroup>()) a *= cg->alpha;
  return a;
}

bool Breakable(char c) { return c == ' ' || c == '\n'; }

}  // namespace

std::vector<std::string> DrawnLines(const engine::Text& t) {
  std::string plain = t.PlainText();
  if (t.wrap && t.gameObject && t.gameObject->rect) {
    // The renderer wraps at the rect's width with the same half-unit slack.
    return engine::TextMetrics::Wrap(plain, t.fontSize, t.bold, t.gameObject->rect->Size().x + 0.5f);
  }
  std::vector<std::string> lines;
  size_t s = 0;
  for (size_t nl; (nl = plain.find('\n', s)) != std::string::npos; s = nl + 1) lines.push_back(plain.substr(s, nl - s));
  lines.push_back(plain.substr(s));
  return lines;
}

Rect InkRect(const engine::Text& t) {
  if (!t.gameObject || !t.gameObject->rect || t.PlainText().empty()) return {};
  std::vector<std::string> lines = DrawnLines(t);
  float w = 0;
  for (auto& ln : lines) w = std::max(w, engine::TextMetrics::Measure(ln, t.fontSize, t.bold).x);
  float h = static_cast<float>(lines.size()) * engine::TextMetrics::LineHeight(t.fontSize, t.bold) * t.lineSpacing;
  Rect world = t.gameObject->rect->WorldRect();
  engine::Vec2 size = t.gameObject->rect->Size();
  float sx = size.x > 0 ? world.w / size.x : 1, sy = size.y > 0 ? world.h / size.y : 1;
  int va = static_cast<int>(t.alignment) / 3, ha = static_cast<int>(t.alignment) % 3;
  float x = ha == 0 ? 0 : ha == 1 ? (size.x - w) / 2 : size.x - w;
  float y = va == 0 ? 0 : va == 1 ? (size.y - h) / 2 : size.y - h;
  return {world.x + x * sx, world.y + y * sy, w * sx, h * sy};
}

namespace {

// A button's press pop is a moment's effect, not its layout: the check reads the UI at rest.
class PopsAtRest {
 public:
  explicit PopsAtRest(const std::vector<GameObject*>& order) {
    for (GameObject* o : order)
      if (auto* pop = o->GetComponent<Widgets::ScalePop>(); pop && pop->Playing()) {
        saved_.emplace_back(o, o->transform.localScale);
        o->transform.localScale = engine::Vec2(1, 1);
      }
  }
  ~PopsAtRest() {
    for (auto& [o, s] : saved_) o->transform.localScale = s;
  }

 private:
  std::vector<std::pair<GameObject*, engine::Vec2>> saved_;
};

}  // namespace

std::vector<Problem> Check(const GameObject* root, const Options& opt) {
  std::vector<Problem> out;
  const float tol = opt.tolerance;
  std::vector<GameObject*> order;
  engine::CollectUIDrawOrder(order);
  PopsAtRest rest(order);
  auto inScope = [root](const GameObject* o) { return !root || IsUnder(o, root); };
  auto add = [&out](const char* rule, const GameObject* o, std::string detail) {
    out.push_back({rule, o->Path(), std::move(detail)});
  };

  std::vector<Drawn> texts, icons, occluders;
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
        if (filled && img->fillAmount <= 0) continue;
        Drawn d{o, i, Rect::Intersect(world, clip), world, HasFloatingAncestor(o)};
        if (img->preserveAspect && !img->sprite.empty() && a > opt.visibleAlpha && !Empty(d.rect, tol)) icons.push_back(d);
        if (img->sprite.empty() && !filled && a >= opt.opaqueAlpha) occluders.push_back(d);
      } else if (auto* t = dynamic_cast<engine::Text*>(c.get())) {
        if (t->PlainText().empty() || engine::GroupAlpha(o) <= opt.visibleAlpha) continue;
        Rect ink = InkRect(*t);
        Drawn d{o, i, Rect::Intersect(ink, clip), ink, HasFloatingAncestor(o)};
        if (Empty(d.rect, tol)) continue;
        texts.push_back(d);
        textOf.push_back(t);
      }
    }
  }

  // An overlap between something drawn at `a` and something drawn at `b` (a <= b) is hidden
  // when an opaque image drawn after a, up to b, covers it.
  auto coveredBetween = [&](size_t a, size_t b, const Rect& area) {
    for (const Drawn& oc : occluders)
      if (oc.index > a && oc.index <= b && Contains(oc.rect, area, tol)) return true;
    return false;
  };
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
    engine::Vec2 size = t.gameObject->rect->Size();
    std::string plain = t.PlainText();
    std::vector<std::string> lines = DrawnLines(t);
    size_t pos = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::string& ln = lines[k];
      float w = engine::TextMetrics::Measure(ln, t.fontSize, t.bold).x;
      if (w > size.x + tol)
        add("fits", t.gameObject, "line \"" + ln + "\" is " + std::to_string(w) + " wide in " + std::to_string(size.x));
      size_t at = plain.find(ln, pos);
      if (at == std::string::npos) at = pos;
      size_t end = at + ln.size();
      if (k + 1 < lines.size()) {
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

  // overlap and covered
  for (size_t i = 0; i < shownTexts.size(); ++i)
    for (size_t j = i + 1; j < shownTexts.size(); ++j) {
      const Drawn &a = shownTexts[i], &b = shownTexts[j];
      if (a.obj == b.obj || (a.floating && b.floating)) continue;
      if (!inScope(a.obj) && !inScope(b.obj)) continue;
      Rect both = Rect::Intersect(a.rect, b.rect);
      if (Empty(both, tol) || coveredBetween(std::min(a.index, b.index), std::max(a.index, b.index), both)) continue;
      add("overlap", b.obj, "text " + Fmt(b.rect) + " overlaps " + a.obj->Path() + " " + Fmt(a.rect));
    }
  for (const Drawn& ic : shownIcons)
    for (const Drawn& tx : shownTexts) {
      if ((!inScope(ic.obj) && !inScope(tx.obj)) || (ic.floating && tx.floating)) continue;
      Rect both = Rect::Intersect(ic.rect, tx.rect);
      if (Empty(both, tol) || coveredBetween(std::min(ic.index, tx.index), std::max(ic.index, tx.index), both)) continue;
      add("covered", ic.obj, "icon " + Fmt(ic.rect) + " overlaps text " + tx.obj->Path() + " " + Fmt(tx.rect));
    }

  // inside
  for (GameObject* p : order) {
    if (!p->GetComponent<Layout::PanelBounds>()) continue;
    Rect pr = p->rect->WorldRect();
    if (inScope(p) && !Contains(Layout::kCanvas, pr, tol)) add("inside", p, "panel " + Fmt(pr) + " leaves the canvas");
    for (GameObject* d : order) {
      if (d == p || !IsUnder(d, p) || !inScope(d)) continue;
      bool scrolled = false;  // content of a clipping scroll view inside the panel
      for (const GameObject* a = d->parent(); a && a != p; a = a->parent())
        if (auto* s = a->GetComponent<engine::ScrollRect>(); s && s->clip) scrolled = true;
      if (scrolled) continue;
      Rect r = d->rect->WorldRect();
      if (r.w <= 0 && r.h <= 0) continue;
      if (!Contains(pr, r, tol)) add("inside", d, Fmt(r) + " is outside panel " + p->Path() + " " + Fmt(pr));
    }
  }

  // button
  for (GameObject* o : order) {
    if (!inScope(o)) continue;
    if (!o->GetComponent<engine::Button>() && !o->GetComponent<engine::Toggle>()) continue;
    float h = o->rect->WorldRect().h;
    if (h < opt.minButtonHeight - tol)
      add("button", o, "button is " + std::to_string(h) + " high, needs " + std::to_string(opt.minButtonHeight));
  }
  return out;
}

std::string Describe(const std::vector<Problem>& problems) {
  std::string s;
  for (const Problem& p : problems) s += p.rule + ": " + p.object + ": " + p.detail + "\n";
  return s;
}

}  // namespace LayoutCheck
