// Index: frame | world (sprites, trails, particles) | UI walk | images | texts | primitives
#include "engine/sdl/SdlRenderer.h"

#include "engine/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "engine/CanvasScaler.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/TextMetrics.h"
#include "engine/sdl/Pixmap.h"

namespace engine::sdl {
namespace {
// Stands for "no clip": far larger than the canvas, so intersecting it with a scroll view's rect
// yields that rect. DrawUI tells a narrowed clip by its x lying to the right of this one's.
constexpr Rect kNoClip{-1e6f, -1e6f, 2e6f, 2e6f};

// What the UI walk asks of a component, found once per component class: the walk visits every
// component of every UI object each frame, and a dynamic_cast per question costs more there
// than the drawing itself.
enum KindBit : uint16_t {
  kImage = 1 << 0, kText = 1 << 1, kGraphic = 1 << 2, kButton = 1 << 3, kSelectable = 1 << 4,
  kScrollRect = 1 << 5, kCanvasGroup = 1 << 6, kInputField = 1 << 7, kCanvas = 1 << 8,
};

// Returns the kind bits of the component's dynamic class, working them out with dynamic_cast on
// the first meeting and reading them from the table afterwards. Bits are not exclusive: a class
// that derives from several of these types carries a bit for each.
uint16_t KindsOf(const Component* c) {
  // Open addressing on the class's type_info address; a few dozen classes fill a few slots.
  struct Slot { const std::type_info* type = nullptr; uint16_t bits = 0; };
  static std::array<Slot, 256> table;
  const std::type_info* t = &typeid(*c);
  // The low address bits say little because type_info objects are aligned, so they are shifted
  // out. Masking works as a modulo because the table size is a power of two; another size would
  // need a real remainder.
  size_t i = (reinterpret_cast<uintptr_t>(t) >> 4) & (table.size() - 1);
  for (size_t probes = 0; probes < table.size(); ++probes, i = (i + 1) & (table.size() - 1)) {
    if (table[i].type == t) return table[i].bits;
    // A slot taken by another class sends the search to the next one. Entries are not removed, so
    // the first empty slot proves that the class has not been seen yet.
    if (table[i].type) continue;
    uint16_t bits = (dynamic_cast<const Image*>(c) ? kImage : 0) | (dynamic_cast<const Text*>(c) ? kText : 0) |
                    (dynamic_cast<const Graphic*>(c) ? kGraphic : 0) | (dynamic_cast<const Button*>(c) ? kButton : 0) |
                    (dynamic_cast<const Selectable*>(c) ? kSelectable : 0) |
                    (dynamic_cast<const ScrollRect*>(c) ? kScrollRect : 0) |
                    (dynamic_cast<const CanvasGroup*>(c) ? kCanvasGroup : 0) |
                    (dynamic_cast<const InputField*>(c) ? kInputField : 0) |
                    (dynamic_cast<const Canvas*>(c) ? kCanvas : 0);
    table[i] = {t, bits};
    return bits;
  }
  return 0;  // never reached: there are far fewer component classes than slots
}

// The object's first live component of kind T, as GetComponent<T> finds it.
template <class T>
const T* First(const GameObject* o, uint16_t bit) {
  // The bit must be the one that belongs to T, because the static_cast relies on it. Disabled
  // components are returned too, so a caller that cares has to test enabled() itself.
  for (auto& c : o->components())
    if (!c->dead_ && (KindsOf(c.get()) & bit)) return static_cast<const T*>(c.get());
  return nullptr;
}

// As GroupAlpha: the object's graphic alpha times every canvas group alpha up to the root,
// multiplied in the same order.
float GroupAlphaOf(const GameObject* obj) {
  // With a graphic alpha of 0.8 and two groups of 0.5 on the way up, the result is 0.8 * 0.5 * 0.5
  // = 0.2. An object without a graphic starts from 1.
  float a = 1;
  if (auto* g = First<Graphic>(obj, kGraphic)) a = g->color.a;
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* cg = First<CanvasGroup>(o, kCanvasGroup)) a *= cg->alpha;
  return a;
}

// CollectUIDrawOrder's order (canvases by sorting order, each tree depth-first, a nested
// canvas drawn on its own), with the component questions answered from KindsOf.
void CollectTree(GameObject* obj, std::vector<GameObject*>& out, bool root) {
  // An inactive object ends the walk for its whole subtree. The root flag lets a canvas start its
  // own tree while the same canvas met inside another tree is skipped, which keeps it from being
  // drawn twice. An object without a rect is left out, but its children are still visited.
  if (!obj->activeInHierarchy()) return;
  if (!root && First<Canvas>(obj, kCanvas)) return;
  if (obj->rect) out.push_back(obj);
  for (auto* ch : obj->children()) CollectTree(ch, out, false);
}
void CollectDrawOrder(std::vector<Canvas*>& canvases, std::vector<GameObject*>& out) {
  out.clear();
  canvases.clear();
  for (auto* c : RT().canvases)
    if (!c->dead_ && c->gameObject->activeInHierarchy()) canvases.push_back(c);
  // The sort is stable, so canvases with equal sorting order keep the order they have in
  // RT().canvases and do not swap places between frames.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (auto* c : canvases) CollectTree(c->gameObject, out, true);
}

// The text of an input field: clipped to its box, showing the end being typed.
bool IsInputText(const Text& t) {
  const GameObject* p = t.gameObject ? t.gameObject->parent() : nullptr;
  auto* in = p ? First<InputField>(p, kInputField) : nullptr;
  return in && in->textComponent == &t;
}
constexpr float kPi = 3.14159265f;
const Color kBars = Color::Hex(0x0E1024);
const Color kCanvasBg = Color::Hex(0x1B1F3B);

// A missing parameter reads as 0, which leaves the fade and hit effects in DrawSprite switched
// off.
float Flt(const SpriteRenderer& s, const char* name) {
  for (auto& [k, v] : s.params)
    if (k == name) return v;
  return 0;
}
}  // namespace

// The view is computed here as well as in Draw, so the letterbox scale and offsets are usable
// before the first frame. The SDL renderer is borrowed: the destructor does not destroy it.
SdlRenderer::SdlRenderer(SDL_Renderer* r)
    : r_(r), texts_(std::make_unique<TextCache>(r)), sprites_(std::make_unique<SpriteCatalogue>(r)) {
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  UpdateView();
}

SdlRenderer::~SdlRenderer() {
  // Layout segments hold textures obtained from the text cache, so the layouts are dropped before
  // the cache itself goes.
  layouts_.clear();
  for (auto& [k, t] : masks_) SDL_DestroyTexture(t);
}

// ---- frame ----------------------------------------------------------------------------
void SdlRenderer::UpdateView() {
  int w = 0, h = 0;
  // A failed query or an empty output falls back to 720x1280, so the fit is computed from a
  // positive size.
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) { w = 720; h = 1280; }
  view_.outW = w;
  view_.outH = h;
  Screen::width = w;
  Screen::height = h;
  const CanvasFit fit = FitCanvas(static_cast<float>(w), static_cast<float>(h), CanvasScaler::ActiveMatch());
  view_.scale = fit.scale;
  view_.ox = fit.ox;
  view_.oy = fit.oy;
}

void SdlRenderer::RenderFrame() {
  if (!framesOn_) return;
  Draw();
  SDL_RenderPresent(r_);
}

// Draws a complete frame into the back buffer without presenting it, so the pixels can still be
// read afterwards. The order is background, world, then UI on top.
void SdlRenderer::Draw() {
  UpdateView();
  ++frame_;
  texts_->frame = frame_;
  stats_ = {};
  int64_t rendersBefore = texts_->renders, lookupsBefore = texts_->lookups;
  // The remembered clip is forgotten together with SDL's own. Otherwise SetClip could find its
  // rectangle unchanged, skip the call and leave the drawing unclipped.
  SDL_RenderSetClipRect(r_, nullptr);
  hasClip_ = false;
  SDL_SetRenderDrawColor(r_, 14, 16, 36, 255);
  SDL_RenderClear(r_);
  FillRect({0, 0, kCanvasWidth, kCanvasHeight}, kCanvasBg);
  DrawWorld();
  DrawUI();
  SetClip(nullptr);
  // The cache's counter runs on across frames, so the difference gives the renders of this frame
  // alone.
  stats_.textRenders = texts_->renders - rendersBefore;
  (void)lookupsBefore;
  // Cleaning runs on every 120th frame. A layout last used at frame 119 is dropped at frame 240
  // (121 frames old), while one used at frame 120 is exactly 120 old then and stays until frame
  // 360.
  if (frame_ % 120 == 0) {
    texts_->Trim(frame_);
    std::erase_if(layouts_, [&](auto& kv) { return frame_ - kv.second.seen > 120; });
  }
}

// Call this after Draw and before any present, because SDL leaves the back buffer undefined once
// it has been presented. The surface has the size found by the last UpdateView and belongs to the
// caller; null means that creating it or reading the pixels failed.
SDL_Surface* SdlRenderer::ReadPixels() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, view_.outW, view_.outH, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

// ---- world ----------------------------------------------------------------------------
void SdlRenderer::DrawWorld() {
  Camera* cam = Camera::main;
  // Without an active main camera the world is skipped and the UI is drawn straight over the
  // canvas background.
  if (!cam || !cam->gameObject || !cam->isActiveAndEnabled()) return;
  Rect vp = cam->viewport;
  SetClip(&vp);
  FillRect(vp, cam->background);
  // Trails come first, so they lie behind the sprites, and particles come last, in front of them.
  for (auto* t : Render::Trails())
    if (!t->dead_ && t->isActiveAndEnabled()) DrawTrail(*t, *cam);
  spriteOrder_.clear();
  Render::CollectSprites(spriteOrder_);
  for (auto* s : spriteOrder_)
    if (s->isActiveAndEnabled()) DrawSprite(*s, *cam);
  for (auto* p : Render::ParticleSystems())
    if (!p->dead_ && p->isActiveAndEnabled()) DrawParticles(*p, *cam);
  SetClip(nullptr);
}

void SdlRenderer::DrawSprite(const SpriteRenderer& s, const Camera& cam) {
  if (s.sprite.empty()) return;
  // The fade amount removes opacity: an opaque sprite at 0.25 is drawn with alpha 0.75, and at 1
  // it is skipped before its texture is looked up.
  float fade = Clamp01(Flt(s, "_FadeAmount"));
  float alpha = s.color.a * (1 - fade);
  if (alpha <= 0.003f) return;
  const SpriteTexture& st = sprites_->Get(s.sprite);
  if (!st.tex) return;
  const Transform& tr = s.gameObject->transform;
  Vec2 c = cam.WorldToCanvas(tr.position());
  Vec2 ls = tr.lossyScale();
  float ppu = cam.PixelsPerUnit();
  // World size becomes canvas units: a size of 2 at scale 1.5 and 100 pixels per unit gives 300.
  // The sign of the scale is dropped here and returns as a flip below, since a negative width
  // would fail the next test.
  float w = s.size.x * std::fabs(ls.x) * ppu, h = s.size.y * std::fabs(ls.y) * ppu;
  if (w <= 0 || h <= 0) return;
  SDL_FRect dst = ToOut({c.x - w / 2, c.y - h / 2, w, h});
  // A negative scale mirrors the sprite, and so does its flip flag, so the two cancel out when
  // both are set.
  int flip = ((s.flipX != (ls.x < 0)) ? SDL_FLIP_HORIZONTAL : 0) | ((s.flipY != (ls.y < 0)) ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise for positive angles while world rotation runs counter-clockwise, hence the
  // minus sign.
  double angle = -tr.rotation();
  SDL_Color col = ToSdl(s.color, alpha);
  SDL_SetTextureColorMod(st.tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(st.tex, col.a);
  SDL_RenderCopyExF(r_, st.tex, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  // The hit flash lays the white texture over the sprite with the same rectangle, angle and flip,
  // so the two match. At flash 0.5 on an opaque sprite its alpha is 127; multiplying by alpha
  // makes the flash fade with the sprite.
  float flash = Clamp01(Flt(s, "_HitEffectBlend"));
  if (flash > 0 && st.white) {
    SDL_SetTextureColorMod(st.white, 255, 255, 255);
    SDL_SetTextureAlphaMod(st.white, static_cast<Uint8>(flash * alpha * 255));
    SDL_RenderCopyExF(r_, st.white, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  ++stats_.sprites;
}

// A trail on a sprite draws fading after-images of its silhouette; otherwise a ribbon.
void SdlRenderer::DrawTrail(const TrailRenderer& t, const Camera& cam) {
  // Each point pairs a position with its age. One point makes no segment, and a zero lifetime
  // could not be divided by below.
  if (t.points.size() < 2 || t.time <= 0) return;
  float ppu = cam.PixelsPerUnit();
  auto* sr = t.gameObject->GetComponent<SpriteRenderer>();
  if (sr && !sr->sprite.empty()) {
    const SpriteTexture& st = sprites_->Get(sr->sprite);
    Vec2 ls = t.gameObject->transform.lossyScale();
    float w = sr->size.x * std::fabs(ls.x) * ppu, h = sr->size.y * std::fabs(ls.y) * ppu;
    int flip = (sr->flipX != (ls.x < 0)) ? SDL_FLIP_HORIZONTAL : 0;
    // Every second point gets an image, in the sprite's present size. At age 0.1 of a 0.4 lifetime
    // an opaque trail draws with 0.75 * 0.45, about 0.34.
    for (size_t i = 0; i < t.points.size(); i += 2) {
      float a = (1 - Clamp01(t.points[i].second / t.time)) * 0.45f * t.color.a;
      if (a <= 0.01f) continue;
      Vec2 c = cam.WorldToCanvas(t.points[i].first);
      SDL_FRect dst = ToOut({c.x - w / 2, c.y - h / 2, w, h});
      SDL_Color col = ToSdl(t.color, a);
      SDL_SetTextureColorMod(st.white, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(st.white, col.a);
      SDL_RenderCopyExF(r_, st.white, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    return;
  }
  verts_.clear();
  float half = 0.12f * ppu;
  for (size_t i = 0; i + 1 < t.points.size(); ++i) {
    Vec2 a = cam.WorldToCanvas(t.points[i].first), b = cam.WorldToCanvas(t.points[i + 1].first);
    Vec2 d = b - a;
    float len = d.Length();
    // Nearly coincident points are skipped, because the division by len below would blow up.
    if (len < 0.01f) continue;
    // The normal is the segment's direction turned a quarter and scaled to half the ribbon's
    // width. It is multiplied by the same fade as the alpha, so a point at half its lifetime has
    // half the width and half the opacity.
    Vec2 n{-d.y / len * half, d.x / len * half};
    float aa = 1 - Clamp01(t.points[i].second / t.time), ab = 1 - Clamp01(t.points[i + 1].second / t.time);
    SDL_Color ca = ToSdl(t.color, t.color.a * aa), cb = ToSdl(t.color, t.color.a * ab);
    auto V = [&](Vec2 p, SDL_Color c) {
      // SDL_RenderGeometry takes output pixels, so the letterbox scale and offset are applied here
      // by hand, as ToOut does for rectangles.
      verts_.push_back({{view_.ox + p.x * view_.scale, view_.oy + p.y * view_.scale}, c, {0, 0}});
    };
    // Two triangles form the quad from a to b, its ends coloured separately so that the fade runs
    // smoothly along the segment.
    V(a + n * aa, ca); V(a - n * aa, ca); V(b + n * ab, cb);
    V(a - n * aa, ca); V(b - n * ab, cb); V(b + n * ab, cb);
  }
  if (!verts_.empty()) SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
}

void SdlRenderer::DrawParticles(const ParticleSystem& ps, const Camera& cam) {
  if (ps.particles.empty()) return;
  const SpriteTexture& st = sprites_->Get("fx_glow");
  float ppu = cam.PixelsPerUnit();
  for (auto& p : ps.particles) {
    // A particle with no lifetime counts as fully aged and is skipped. Otherwise opacity falls
    // linearly: age 0.3 of 1.0 leaves 70 percent.
    float a = ps.color.a * (1 - Clamp01(p.life > 0 ? p.age / p.life : 1));
    if (a <= 0.01f) continue;
    Vec2 c = cam.WorldToCanvas(p.pos);
    // The size acts as a half-width: 0.1 at 100 pixels per unit gives a square 20 canvas units
    // wide.
    float s = p.size * ppu * 2;
    SDL_FRect dst = ToOut({c.x - s / 2, c.y - s / 2, s, s});
    SDL_Color col = ToSdl(ps.color, a);
    SDL_SetTextureColorMod(st.tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(st.tex, col.a);
    SDL_RenderCopyF(r_, st.tex, nullptr, &dst);
    ++stats_.particles;
  }
}

// ---- UI walk --------------------------------------------------------------------------
void SdlRenderer::DrawUI() {
  CollectDrawOrder(canvases_, uiOrder_);
  // The draw order is depth-first, so a stack of (object, clip for its children) follows
  // the path from the canvas down; a clipping scroll view narrows its children's clip.
  clipStack_.clear();
  auto isAncestor = [](const GameObject* a, const GameObject* o) {
    for (const GameObject* p = o->parent(); p; p = p->parent())
      if (p == a) return true;
    return false;
  };
  for (GameObject* obj : uiOrder_) {
    if (!obj->rect || !obj->activeInHierarchy() || obj->destroyed()) continue;
    // Entries are popped until the top is an ancestor of this object. The parent comparison
    // settles the usual case quickly; the longer walk is needed when the parent has no rect and so
    // never entered the stack.
    while (!clipStack_.empty() && clipStack_.back().first != obj->parent() && !isAncestor(clipStack_.back().first, obj))
      clipStack_.pop_back();
    // The object itself is drawn with the clip inherited from its ancestors; the narrowed one is
    // stored for its descendants.
    Rect clip = clipStack_.empty() ? kNoClip : clipStack_.back().second;
    Rect own = clip;
    if (auto* sr = First<ScrollRect>(obj, kScrollRect); sr && sr->clip && sr->enabled()) own = Rect::Intersect(clip, obj->rect->WorldRect());
    // This must come before the early exits below, since the children of an undrawn container
    // still look up their clip here.
    clipStack_.emplace_back(obj, own);
    if (clip.w <= 0 || clip.h <= 0) continue;
    // Only objects with something to draw go on: most are containers.
    uint16_t drawn = 0;
    for (auto& c : obj->components())
      if (!c->dead_ && c->enabled()) drawn |= KindsOf(c.get()) & (kImage | kText);
    if (!drawn) continue;
    Rect r = obj->rect->WorldRect();
    // Objects outside the clip are dropped. A rect of zero width is let through, because its text
    // can still be visible; DrawText handles that width separately.
    if (Rect::Intersect(r, clip).w <= 0 && r.w > 0) continue;
    // A pressed button sits 2 px lower with its children and its own graphic darker.
    float dy = 0, tint = 1;
    for (const GameObject* p = obj; p; p = p->parent())
      if (auto* b = First<Button>(p, kButton); b && b->pressed) dy += 2;
    // A disabled control carries its own readable colours (not darkened further).
    if (auto* sel = First<Selectable>(obj, kSelectable); sel && sel->pressed && sel->IsInteractable()) tint = 0.82f;
    r.y += dy;
    const float alpha = GroupAlphaOf(obj);
    bool clipped = clip.x > kNoClip.x;
    SetClip(clipped ? &clip : nullptr);
    for (auto& c : obj->components()) {
      if (c->dead_ || !c->enabled()) continue;
      const uint16_t kinds = KindsOf(c.get());
      if (kinds & kImage) {
        auto* img = static_cast<Image*>(c.get());
        DrawImage(*img, r, alpha, tint);
        if (!img->params.empty()) DrawShine(*img, r, alpha);
      } else if (kinds & kText) {
        auto* txt = static_cast<Text*>(c.get());
        if (IsInputText(*txt)) {  // typed text never draws past its field
          Rect own = Rect::Intersect(clip, r);
          // The field's clip replaces the current one for this text alone, and the call after
          // DrawText restores it for the components that follow.
          SetClip(&own);
        }
        DrawText(*txt, r, alpha);
        SetClip(clipped ? &clip : nullptr);
      }
    }
  }
  SetClip(nullptr);
}

// ---- images ---------------------------------------------------------------------------
// The sweep of "_ShineLocation": a soft light band, its centre that fraction across the rect.
void SdlRenderer::DrawShine(const Image& img, const Rect& r, float alpha) {
  float s = img.GetFloat("_ShineLocation");
  if (s <= 0 || s >= 1 || alpha <= 0.003f) return;
  float band = r.w * 0.12f;
  // The position counts from the right edge: 0.25 puts the centre at 75 percent of the width, so a
  // growing value moves the band leftwards.
  float cx = r.x + r.w * (1 - s);
  // Three nested bands give the soft edge. On a rect 200 wide they measure 24, 16.8 and 9.6, and
  // where all three overlap the light adds up to about 27 percent. The clamps keep them inside the
  // rect near its sides.
  for (int k = 0; k < 3; ++k) {
    float w = band * (1 - 0.3f * k);
    Rect b{std::max(r.x, cx - w / 2), r.y, 0, r.h};
    b.w = std::min(r.x + r.w, cx + w / 2) - b.x;
    if (b.w > 0) FillRect(b, Color(1, 1, 1, 0.10f * alpha));
  }
}

void SdlRenderer::DrawImage(const Image& img, const Rect& r, float alpha, float tint) {
  if (alpha <= 0.003f || r.w <= 0 || r.h <= 0) return;
  // `alpha` is the effective alpha: the colour's own alpha times the canvas groups.
  Color c{img.color.r * tint, img.color.g * tint, img.color.b * tint, img.color.a};
  // Dividing out the image's own alpha recovers the canvas groups' share, which the outline needs
  // with its own alpha. An effective 0.25 from a colour alpha of 0.5 gives 0.5.
  float groups = img.color.a > 0 ? alpha / img.color.a : 0;
  bool filled = img.type == ImageType::Filled;
  float amount = filled ? Clamp01(img.fillAmount) : 1;
  if (filled && amount <= 0) return;
  ++stats_.images;
  // The visible part of a linear fill, as a fraction box of the rect.
  float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;
  if (filled && img.fillMethod == FillMethod::Horizontal) {
    // Origin 1 fills from the right: an amount of 0.3 keeps the fractions 0.7 to 1. Other origins
    // keep 0 to 0.3.
    if (img.fillOrigin == 1) fx0 = 1 - amount; else fx1 = amount;
  } else if (filled && img.fillMethod == FillMethod::Vertical) {
    // Canvas y grows downwards, so origin 1 keeps the upper part and other origins keep the lower
    // one.
    if (img.fillOrigin == 1) fy1 = amount; else fy0 = 1 - amount;
  }
  // A complete radial fill is no different from the whole image, so it takes the ordinary paths
  // below.
  bool radial = filled && img.fillMethod == FillMethod::Radial360 && amount < 1;
  Rect part{r.x + r.w * fx0, r.y + r.h * fy0, r.w * (fx1 - fx0), r.h * (fy1 - fy0)};

  if (img.sprite.empty()) {
    SDL_Color col = ToSdl(c, alpha);
    int R = static_cast<int>(std::lround(img.cornerRadius * view_.scale));
    if (radial) {
      Radial(R > 0 ? RoundMask(R, 0) : nullptr, ToOut(r), amount, img.fillOrigin, img.fillClockwise, col);
      return;
    }
    if (R <= 0) {
      FillRect(part, c.WithAlpha(alpha));
    } else if (part.w == r.w && part.h == r.h) {
      FillRounded(r, img.cornerRadius, c.WithAlpha(alpha));
    } else {  // a rounded bar filled part way: clip the full shape to the filled part
      // The clip is narrowed directly on SDL, bypassing SetClip, so hasClip_ and clip_ still
      // describe the outer clip. It has to be put back before leaving, or SetClip would later skip
      // a call that is needed.
      bool had = hasClip_;
      SDL_Rect saved = clip_;
      SDL_FRect o = ToOut(part);
      SDL_Rect pr{static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
                  static_cast<int>(std::ceil(o.x + o.w) - std::floor(o.x)), static_cast<int>(std::ceil(o.y + o.h) - std::floor(o.y))};
      SDL_Rect ir = pr;
      if (had) SDL_IntersectRect(&saved, &pr, &ir);
      SDL_RenderSetClipRect(r_, &ir);
      // The full shape is drawn under the narrowed clip, so the rounded corners keep their form
      // and the fill ends in a straight edge instead of a squeezed bar.
      FillRounded(r, img.cornerRadius, c.WithAlpha(alpha));
      if (had) SDL_RenderSetClipRect(r_, &saved); else SDL_RenderSetClipRect(r_, nullptr);
    }
    // The outline follows the whole rect, not the filled part, so a half-empty bar keeps a
    // complete frame.
    if (img.outlineWidth > 0 && img.outlineColor.a > 0)
      StrokeRounded(r, img.cornerRadius, img.outlineWidth, img.outlineColor.WithAlpha(img.outlineColor.a * groups));
    return;
  }

  const SpriteTexture& st = sprites_->Get(img.sprite);
  if (!st.tex) return;
  Rect box = r;
  if (img.preserveAspect && st.w > 0 && st.h > 0) {
    // The smaller ratio fits the whole sprite inside. A 100x50 sprite in a 200x200 rect scales by
    // 2 to 200x100 and starts 50 below the top. The filled part is then recomputed from this box
    // instead of the rect.
    float s = std::min(r.w / st.w, r.h / st.h);
    box = {r.x + (r.w - st.w * s) / 2, r.y + (r.h - st.h * s) / 2, st.w * s, st.h * s};
    part = {box.x + box.w * fx0, box.y + box.h * fy0, box.w * (fx1 - fx0), box.h * (fy1 - fy0)};
  }
  SDL_Color col = ToSdl(c, alpha);
  SDL_SetTextureColorMod(st.tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(st.tex, col.a);
  if (radial) {
    Radial(st.tex, ToOut(box), amount, img.fillOrigin, img.fillClockwise, col);
  } else if (img.type == ImageType::Sliced && st.border > 0 && !filled) {
    float objScale = img.gameObject->transform.lossyScale().x;
    // The border counts as canvas units on screen, so it is scaled by the view and by the object,
    // keeping the corners in proportion with the rest.
    NineSlice(st.tex, st.w, st.h, st.border, ToOut(box), st.border * view_.scale * std::fabs(objScale), true);
  } else {
    // The source takes the same fractions as the destination, so a partial fill uncovers the
    // sprite instead of squeezing it: a 64 texel wide sprite filled to half from the right reads
    // texels 32 to 63. At least one texel is kept for very small amounts.
    SDL_Rect src{static_cast<int>(st.w * fx0), static_cast<int>(st.h * fy0),
                 std::max(1, static_cast<int>(std::lround(st.w * (fx1 - fx0)))),
                 std::max(1, static_cast<int>(std::lround(st.h * (fy1 - fy0))))};
    SDL_FRect dst = ToOut(part);
    // Turned about its centre (item icons lie at an angle); counter-clockwise as in the world.
    const float rot = img.gameObject->transform.rotation();
    if (rot != 0) SDL_RenderCopyExF(r_, st.tex, &src, &dst, -rot, nullptr, SDL_FLIP_NONE);
    else SDL_RenderCopyF(r_, st.tex, &src, &dst);
  }
}

// ---- texts ----------------------------------------------------------------------------
SdlRenderer::Layout& SdlRenderer::LayoutFor(const Text& t, int px, int outlinePx, float refWidth) {
  // One layout is kept per text component, and it is rebuilt when its text, size, style or width
  // changes. Colour, alignment and line spacing are applied while drawing, so animating them costs
  // no new layout.
  Layout& L = layouts_[&t];
  L.seen = frame_;
  if (L.px == px && L.outlinePx == outlinePx && L.fontSize == t.fontSize && L.bold == t.bold &&
      L.rich == t.richText && L.wrap == t.wrap && std::fabs(L.width - refWidth) < 0.01f && L.text == t.DrawnText())
    return L;
  L.text = t.DrawnText();
  L.px = px;
  L.outlinePx = outlinePx;
  L.fontSize = t.fontSize;
  L.bold = t.bold;
  L.rich = t.richText;
  L.wrap = t.wrap;
  L.width = refWidth;
  L.lines.clear();
  L.lineSkip = texts_->LineSkip(px, t.bold);

  // A run is a half-open byte range of the plain text with its colour. Pieces of 2 and 3 bytes
  // become 0 to 2 and 2 to 5, so the markup is gone and the offsets refer to L.plain.
  struct Run { size_t a, b; Color color; bool has; };
  std::vector<Run> runs;
  L.plain.clear();
  if (t.richText) {
    for (auto& run : ParseColorMarkup(L.text)) {
      runs.push_back({L.plain.size(), L.plain.size() + run.text.size(), run.color, run.hasColor});
      L.plain += run.text;
    }
  } else {
    L.plain = L.text;
    runs.push_back({0, L.plain.size(), {}, false});
  }
  std::vector<std::string> lines;
  if (t.wrap) {
    // Wrapping measures in unscaled font units, so resizing the window does not move the line
    // breaks. The extra half unit absorbs rounding when a line fits exactly.
    lines = TextMetrics::Wrap(L.plain, t.fontSize, t.bold, refWidth + 0.5f);
  } else {
    size_t s = 0;
    for (size_t nl; (nl = L.plain.find('\n', s)) != std::string::npos; s = nl + 1) lines.push_back(L.plain.substr(s, nl - s));
    // The rest after the last break is added even when empty, so an empty text still has one line
    // and "a\n" has two.
    lines.push_back(L.plain.substr(s));
    if (!t.richText) {  // a one-line text is cut with dots where it is wider than its rect
      for (auto& ln : lines) ln = TextMetrics::Ellipsize(ln, t.fontSize, t.bold, refWidth + 0.5f, IsInputText(t));
      std::string joined;
      for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
      // Cutting changes the lines, so the plain text and its single run are rebuilt from them; the
      // old offsets would no longer match.
      L.plain = std::move(joined);
      runs.assign(1, {0, L.plain.size(), {}, false});
    }
  }
  size_t pos = 0;
  for (auto& ln : lines) {
    // Lines are consecutive pieces; skip the break character between them.
    size_t at = pos;
    while (at < L.plain.size() && L.plain.compare(at, ln.size(), ln) != 0 && at < pos + 2) ++at;
    // The loop above tries pos and up to two bytes further, so for "ab cd" broken into "ab" and
    // "cd" the second line is found at 3, past the space. A longer gap needs the search here; if
    // that fails too, the line is taken from pos.
    if (L.plain.compare(at, ln.size(), ln) != 0) {
      at = L.plain.find(ln, pos);
      if (at == std::string::npos) at = pos;
    }
    size_t end = std::min(at + ln.size(), L.plain.size());
    Line line;
    for (auto& run : runs) {
      // Intersecting the line with the run gives the piece to draw: a line covering 3 to 8 and a
      // run covering 5 to 10 share 5 to 8. Runs that miss the line are skipped.
      size_t a = std::max(at, run.a), b = std::min(end, run.b);
      if (a >= b) continue;
      Seg seg{a, b, run.color, run.has, nullptr, nullptr};
      std::string piece = L.plain.substr(a, b - a);
      seg.tex = texts_->Get(piece, px, t.bold, 0);
      if (outlinePx > 0) seg.outline = texts_->Get(piece, px, t.bold, outlinePx);
      // The width sums the texture widths in output pixels, the same steps by which DrawText
      // advances, so centred and right-aligned lines end where expected.
      if (seg.tex) line.width += seg.tex->w;
      line.segs.push_back(std::move(seg));
    }
    L.lines.push_back(std::move(line));
    pos = end;
  }
  return L;
}

void SdlRenderer::DrawText(const Text& t, const Rect& r, float alpha) {
  bool caret = InputField::focused && InputField::focused->textComponent == &t && InputField::focused->isActiveAndEnabled();
  // An empty text is still processed when its field has the focus, since the caret has to appear
  // there.
  if ((t.DrawnText().empty() && !caret) || alpha <= 0.003f) return;
  Vec2 size = t.gameObject->rect->Size();
  // The object's scale is recovered from the world width against the unscaled width. Font size 24
  // at scale 1 with a view scale of 0.75 gives 18 px, so glyphs are rendered at their final size
  // and not stretched afterwards.
  float s = size.x > 0 ? r.w / size.x : 1;
  int px = static_cast<int>(std::lround(t.fontSize * s * view_.scale));
  if (px < 1) return;
  int outlinePx = t.outlineColor.a > 0 ? std::max(1, static_cast<int>(std::lround(2 * s * view_.scale))) : 0;
  // Dividing the scale out again hands the layout an unscaled width, so an object that grows or
  // shrinks in an animation keeps its line breaks.
  Layout& L = LayoutFor(t, px, outlinePx, r.w / s);
  ++stats_.texts;
  float skip = L.lineSkip * t.lineSpacing;
  float total = skip * L.lines.size();
  SDL_FRect o = ToOut(r);
  // The nine alignments are numbered row by row: 5 gives row 1 and column 2, which is middle
  // right.
  int va = static_cast<int>(t.alignment) / 3, ha = static_cast<int>(t.alignment) % 3;
  float y = va == 0 ? o.y : va == 1 ? o.y + (o.h - total) / 2 : o.y + o.h - total;
  float blockTop = y;
  // Outlines and markup colours have their own alpha, so they need the canvas groups' factor
  // without the text's alpha, recovered by division as in DrawImage.
  float groupFactor = t.color.a > 0 ? alpha / t.color.a : 0;
  for (auto& line : L.lines) {
    float x = ha == 0 ? o.x : ha == 1 ? o.x + (o.w - line.width) / 2 : o.x + o.w - line.width;
    // Positions are rounded to whole pixels, because a glyph texture drawn between pixels would be
    // resampled and blur.
    x = std::floor(x);
    float yy = std::floor(y);
    for (auto& seg : line.segs) {
      if (!seg.tex || !seg.tex->tex) continue;
      if (seg.outline && seg.outline->tex) {
        SDL_Color oc = ToSdl(t.outlineColor, t.outlineColor.a * groupFactor);
        SDL_SetTextureColorMod(seg.outline->tex, oc.r, oc.g, oc.b);
        SDL_SetTextureAlphaMod(seg.outline->tex, oc.a);
        // The outline texture has a margin of outlinePx around the glyphs, so it starts that much
        // further left and up. It is drawn first and the fill covers its middle.
        SDL_FRect d{x - L.outlinePx, yy - L.outlinePx, static_cast<float>(seg.outline->w), static_cast<float>(seg.outline->h)};
        SDL_RenderCopyF(r_, seg.outline->tex, nullptr, &d);
      }
      SDL_FRect d{x, yy, static_cast<float>(seg.tex->w), static_cast<float>(seg.tex->h)};
      if (t.gradient && !seg.hasColor) {
        // The gradient spans the whole text block, not each line: with two lines of 20 px the
        // second one runs from 0.5 to 1. Segments with a markup colour keep that colour instead.
        auto at = [&](float py) { return total > 0 ? Clamp01((py - blockTop) / total) : 0.f; };
        Color top = art::Mix(t.gradientTop, t.gradientBottom, at(d.y)), bot = art::Mix(t.gradientTop, t.gradientBottom, at(d.y + d.h));
        SDL_Color ct = ToSdl(top, top.a * alpha), cb = ToSdl(bot, bot.a * alpha);
        SDL_Vertex v[4] = {{{d.x, d.y}, ct, {0, 0}}, {{d.x + d.w, d.y}, ct, {1, 0}},
                           {{d.x + d.w, d.y + d.h}, cb, {1, 1}}, {{d.x, d.y + d.h}, cb, {0, 1}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        // The colours are carried by the vertices, so a tint left on this cached texture by an
        // earlier flat draw is reset to neutral.
        SDL_SetTextureColorMod(seg.tex->tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(seg.tex->tex, 255);
        SDL_RenderGeometry(r_, seg.tex->tex, v, 4, idx, 6);
      } else {
        Color c = seg.hasColor ? seg.color : t.color;
        SDL_Color sc = seg.hasColor ? ToSdl(c, c.a * groupFactor) : ToSdl(c, alpha);
        SDL_SetTextureColorMod(seg.tex->tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(seg.tex->tex, sc.a);
        SDL_RenderCopyF(r_, seg.tex->tex, nullptr, &d);
      }
      x += seg.tex->w;
      ++stats_.textDraws;
    }
    y += skip;
  }
  if (caret) DrawCaret(t, r, &L);
}

void SdlRenderer::DrawCaret(const Text& t, const Rect& r, const Layout* lay) {
  SDL_FRect o = ToOut(r);
  int ha = static_cast<int>(t.alignment) % 3, va = static_cast<int>(t.alignment) / 3;
  float skip = lay->lineSkip * t.lineSpacing;
  // At least one line is assumed, so an empty field places its caret where the first line would
  // stand.
  size_t n = std::max<size_t>(1, lay->lines.size());
  float total = skip * n;
  float y = va == 0 ? o.y : va == 1 ? o.y + (o.h - total) / 2 : o.y + o.h - total;
  y += skip * (n - 1);
  int w = lay->lines.empty() ? 0 : lay->lines.back().width;
  TextTexturePtr comp = imeComposition.empty() ? nullptr : texts_->Get(imeComposition, lay->px, t.bold);
  int cw = comp ? comp->w : 0;
  float x = ha == 0 ? o.x + w : ha == 1 ? o.x + (o.w + w - cw) / 2 : o.x + o.w - cw;
  x = std::floor(x);
  if (comp && comp->tex) {  // the composing syllable, underlined
    SDL_SetTextureColorMod(comp->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(comp->tex, 200);
    SDL_FRect d{x, std::floor(y), static_cast<float>(comp->w), static_cast<float>(comp->h)};
    SDL_RenderCopyF(r_, comp->tex, nullptr, &d);
    SDL_SetRenderDrawColor(r_, 255, 255, 255, 200);
    SDL_FRect u{x, std::floor(y) + skip - 2, static_cast<float>(comp->w), 1};
    SDL_RenderFillRectF(r_, &u);
    x += cw;
  }
  // The bar shows for the first half of each second. The return comes after the composing text is
  // drawn, so that text does not blink.
  if (std::fmod(Time::unscaledTime, 1.0f) >= 0.5f) return;  // blink
  SDL_Color c = ToSdl(t.color, 1);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
  SDL_FRect bar{x + 1, std::floor(y) + skip * 0.12f, std::max(1.f, 2 * view_.scale), skip * 0.76f};
  SDL_RenderFillRectF(r_, &bar);
}

// ---- primitives -----------------------------------------------------------------------
SDL_Color SdlRenderer::ToSdl(Color c, float alpha) {
  // The colour's own alpha is ignored; callers pass the final one, already combined with fades and
  // groups. Values are clamped and rounded, so 0.5 becomes 128.
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(alpha)};
}

SDL_FRect SdlRenderer::ToOut(const Rect& r) const {
  // With scale 0.75 and a vertical offset of 20, canvas y 100 lands on output y 95.
  return {view_.ox + r.x * view_.scale, view_.oy + r.y * view_.scale, r.w * view_.scale, r.h * view_.scale};
}

void SdlRenderer::FillRect(const Rect& r, Color c) {
  SDL_Color s = ToSdl(c, c.a);
  if (s.a == 0) return;
  SDL_SetRenderDrawColor(r_, s.r, s.g, s.b, s.a);
  SDL_FRect o = ToOut(r);
  SDL_RenderFillRectF(r_, &o);
}

void SdlRenderer::SetClip(const Rect* c) {
  // Everything stays inside the canvas, so nothing draws on the letterbox bars.
  Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  Rect k = c ? Rect::Intersect(*c, canvas) : canvas;
  SDL_FRect o = ToOut(k);
  // Edges are rounded outwards so that partly covered pixels stay visible: a span from 10.4 to
  // 15.6 becomes 10 to 16, 6 pixels wide.
  SDL_Rect ir{static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
              static_cast<int>(std::ceil(o.x + o.w) - std::floor(o.x)), static_cast<int>(std::ceil(o.y + o.h) - std::floor(o.y))};
  // Repeated clips are not sent to SDL again. This works as long as clip_ matches SDL's state, so
  // code that sets a clip directly must restore it.
  if (hasClip_ && SDL_RectEquals(&ir, &clip_)) return;
  clip_ = ir;
  hasClip_ = true;
  SDL_RenderSetClipRect(r_, &clip_);
}

// Anti-aliased rounded-corner mask (ring = 0) or ring of `ring` pixels, at output resolution.
SDL_Texture* SdlRenderer::RoundMask(int R, int ring) {
  // The key is unique while the ring stays below 1024 pixels; a wider ring would collide with the
  // next radius.
  int key = R * 1024 + ring;
  auto it = masks_.find(key);
  if (it != masks_.end()) return it->second;
  // For R = 10 the mask is 24 pixels wide. FillRounded and StrokeRounded cut it with borders of R
  // + 1 = 11, which leaves a middle strip of 2 pixels to stretch.
  int S = 2 * R + 4;
  art::Pixmap pm(S, S);
  float h = S / 2.f;
  if (ring <= 0)
    pm.Fill([&](art::P p) { return art::Box(p, {h, h}, h, h, static_cast<float>(R)); }, Color::White());
  else
    pm.Fill([&](art::P p) {
      // The maximum of the outer distance and the negated inner distance keeps what lies inside
      // the outer box but outside the inner one. The inner radius shrinks by the ring's width, so
      // the band stays even around the corners.
      return std::max(art::Box(p, {h, h}, h, h, static_cast<float>(R)),
                      -art::Box(p, {h, h}, h - ring, h - ring, std::max(0.f, static_cast<float>(R - ring))));
    }, Color::White());
  auto bytes = pm.Bytes(true);
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, S, S);
  if (t) {
    SDL_UpdateTexture(t, nullptr, bytes.data(), S * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  // A failed texture is stored as null as well, so creation is not retried for that key and
  // callers have to accept a null result.
  masks_[key] = t;
  return t;
}

void SdlRenderer::FillRounded(const Rect& r, float radius, Color c) {
  SDL_FRect o = ToOut(r);
  // The border of R + 1 must fit twice into the shorter side. At 20 px high a radius of 16 is cut
  // to 9, whose two borders of 10 fill the height exactly.
  int R = std::min(static_cast<int>(std::lround(radius * view_.scale)), static_cast<int>(std::min(o.w, o.h) / 2) - 1);
  if (R < 1) { FillRect(r, c); return; }
  SDL_Texture* m = RoundMask(R, 0);
  if (!m) { FillRect(r, c); return; }
  SDL_Color s = ToSdl(c, c.a);
  SDL_SetTextureColorMod(m, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(m, s.a);
  // Source and destination borders are equal, so the corners are copied pixel for pixel and stay
  // smooth while the strips between them stretch.
  NineSlice(m, 2 * R + 4, 2 * R + 4, R + 1, o, static_cast<float>(R + 1), true);
}

void SdlRenderer::StrokeRounded(const Rect& r, float radius, float width, Color c) {
  SDL_FRect o = ToOut(r);
  int W = std::max(1, static_cast<int>(std::lround(width * view_.scale)));
  int R = std::min(static_cast<int>(std::lround(radius * view_.scale)), static_cast<int>(std::min(o.w, o.h) / 2) - 1);
  // The radius is raised to at least the line width, so the whole ring fits into the outer slices.
  // With a smaller one, part of the line would fall into the centre slice, which is left out for
  // strokes.
  R = std::max(R, W);
  SDL_Texture* m = RoundMask(R, W);
  if (!m) return;
  SDL_Color s = ToSdl(c, c.a);
  SDL_SetTextureColorMod(m, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(m, s.a);
  NineSlice(m, 2 * R + 4, 2 * R + 4, R + 1, o, static_cast<float>(R + 1), false);
}

void SdlRenderer::NineSlice(SDL_Texture* t, int tw, int th, int sb, SDL_FRect dst, float db, bool centre) {
  // Here sb is the border in texture pixels and db the one in output pixels. A target 100 wide
  // with db 12 splits into 12, 76 and 12. On a small target the border shrinks to half the size,
  // so the corners meet without overlapping and the empty middle slices are skipped.
  float dbx = std::min(db, dst.w / 2), dby = std::min(db, dst.h / 2);
  int sx[4] = {0, sb, tw - sb, tw}, sy[4] = {0, sb, th - sb, th};
  float dx[4] = {dst.x, dst.x + dbx, dst.x + dst.w - dbx, dst.x + dst.w};
  float dyv[4] = {dst.y, dst.y + dby, dst.y + dst.h - dby, dst.y + dst.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (!centre && i == 1 && j == 1) continue;
      SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      SDL_FRect d{dx[i], dyv[j], dx[i + 1] - dx[i], dyv[j + 1] - dyv[j]};
      if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      SDL_RenderCopyF(r_, t, &s, &d);
    }
}

// Radial fill as a triangle fan from the centre; origin 0 top, 1 right, 2 bottom, 3 left.
void SdlRenderer::Radial(SDL_Texture* t, SDL_FRect dst, float amount, int origin, bool clockwise, SDL_Color c) {
  float total = Clamp01(amount) * 2 * kPi;
  if (total <= 0) return;
  float start = (origin & 3) * kPi / 2, dir = clockwise ? 1.f : -1.f;
  std::vector<float>& sweep = sweep_;
  sweep.assign(1, 0.f);
  for (int k = 0; k < 4; ++k) {
    float corner = kPi / 4 + k * kPi / 2;
    // This is the corner's angle measured from the start in the fill direction. Adding two full
    // turns keeps fmod's argument positive, so the result lies between 0 and one turn. Corners
    // inside the fill become fan points; without them the outline would cut straight across the
    // corner.
    float s = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
    if (s > 0 && s < total) sweep.push_back(s);
  }
  // The corners are gathered in a fixed order, but the start changes their sequence: going
  // clockwise from the right, the top right corner comes last. The fan needs rising angles.
  std::sort(sweep.begin(), sweep.end());
  sweep.push_back(total);
  verts_.clear();
  auto V = [&](float u, float v) { verts_.push_back({{dst.x + u * dst.w, dst.y + v * dst.h}, c, {u, v}}); };
  std::vector<int>& idx = idx_;
  idx.clear();
  V(0.5f, 0.5f);
  for (float s : sweep) {
    float th = start + dir * s;
    float dx = std::sin(th), dy = -std::cos(th);
    // The direction is stretched until it touches the edge of the unit square. At 45 degrees both
    // parts are about 0.707, so k is 0.707 and the point lands on (1, 0), the top right corner.
    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    V(0.5f + dx * k, 0.5f + dy * k);
  }
  // Vertex 0 is the centre, and neighbouring edge points close one triangle each. A quarter fill
  // clockwise from the top has edge points at 0, 45 and 90 degrees, so two triangles.
  for (int i = 1; i + 1 < static_cast<int>(verts_.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  // Without a texture the fan is filled with the plain vertex colour. With one, the tint also
  // comes from the vertices, so the texture's own modulation is set back to neutral.
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_RenderGeometry(r_, t, verts_.data(), static_cast<int>(verts_.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace engine::sdl
