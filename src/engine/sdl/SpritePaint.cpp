// The procedural art: one painter per sprite family, keyed by the names of SpriteNames.h.
// Colours follow the game's palette (night blue panels, bright currency colours, grade colours).
//
// Index: palettes | characters (hero, enemies, bosses, dragon) | world (sky, hills, ground,
// clouds, mountain) | items | skills | icons | effects | widgets | dispatch
#include <cmath>
#include <string>

#include "engine/sdl/Pixmap.h"
#include "engine/sdl/SpriteCatalogue.h"
#include "engine/SpriteNames.h"

namespace engine::sdl {
namespace {
using namespace engine::art;
// Draws the game's sprites from code by filling signed distance shapes into a pixmap, back to
// front, so that later fills cover earlier ones. PaintSprite is the way in: it checks the name,
// strips the family prefix, reads the number that follows and hands the pixmap to that family's
// painter. The painters keep no state of their own; they share the constant palettes below and
// often use the number as a table row directly. Many work in fixed pixel coordinates with y
// pointing down, so the pixmap must have the size that belongs to the name.
constexpr float kPi = 3.14159265f;
// Takes the colour as 0xRRGGBB and the opacity apart, from 0 to 1; 0xFF3B30 is the red of the red
// dot.
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }

// ---- palettes -------------------------------------------------------------------------
const Color kGrade[6] = {H(0xB0B4C8), H(0x5BD16E), H(0x4DA3FF), H(0xB36BFF), H(0xFF9F43), H(0xFF4D6D)};
// Several families share these, so a change reaches far: kInk draws the characters' eyes and
// outlines the icons, while kInset fills slots, tabs, grade frames and the placeholder.
const Color kPanel = H(0x262B4F), kEdge = H(0x3A4172), kInset = H(0x1F2342), kInk = H(0x14172E);
const Color kGold = H(0xFFC93C), kWhite = H(0xF4F4F8);

// Raw 0xRRGGBB values, passed through H when the hero is painted. `hair` shows on odd costumes
// alone, since even ones wear a helmet coloured from `trim` and `accent`.
struct Costume { uint32_t body, accent, hair, trim; };
// The row is the number in the hero's name, so hero_3 takes the fourth row; moving rows changes
// which hero wears what.
const Costume kCostume[8] = {
    {0x4DA3FF, 0x2B5FA8, 0x5A3B2A, 0xFFC93C}, {0xE5484D, 0x8E2430, 0x2A1E1E, 0xF4F4F8},
    {0x3CCF7A, 0x1F7A48, 0x8A5A2B, 0xFFE08A}, {0xB36BFF, 0x5E2F99, 0xF4F4F8, 0xFFC93C},
    {0xFFC93C, 0xB07A10, 0x7A3B12, 0xFFFFFF}, {0x4A5070, 0x23263B, 0x11131F, 0xE5484D},
    {0xE8ECF6, 0x8FB8FF, 0xBFD8FF, 0x4DA3FF}, {0xFF9F43, 0xB3461B, 0xFF4D2E, 0xFFE08A}};

// One map's colours for its sky, hills, ground and clouds. `creature` tints the enemies and the
// boss of the same map, so the row also decides how they look.
struct MapLook { uint32_t skyTop, skyBottom, hillFar, hillNear, soil, grass, cloud, creature; };
const MapLook kMap[5] = {
    {0x3B4A8C, 0xFFB59A, 0x8C6E9E, 0x6B5A8A, 0x6B4A3A, 0x9BD47A, 0xFFE4DC, 0xFF8FA3},
    {0x3F8BE8, 0xBDE6FF, 0x7FB8A0, 0x4E9A6E, 0x7A5A3A, 0x6CCF5A, 0xFFFFFF, 0x7BD389},
    {0x5B8FD6, 0xFFD59A, 0xC79A6A, 0xA8744A, 0x8A5A30, 0xD8B060, 0xFFF2D8, 0xF2A65A},
    {0x2E2A5C, 0xFF7E67, 0x6A4A7A, 0x4A345E, 0x4A3040, 0x8A6AA8, 0xFFC2B0, 0x9B7BFF},
    {0x0B1030, 0x2B3270, 0x252C5A, 0x1A2046, 0x1E2238, 0x3A4A80, 0x58608A, 0x4FC3F7}};

// ---- characters -----------------------------------------------------------------------
void PaintHero(Pixmap& pm, int costume) {
  // In these shapes a distance of zero or less is inside. std::min of two distances joins the
  // shapes, so both legs get one shared outline; std::max keeps just their overlap, which is how
  // parts are cut. The cape comes first and the sword arm last, so each joint is hidden by the
  // part painted after it.
  const Costume& c = kCostume[costume];
  Color body = H(c.body), accent = H(c.accent), hair = H(c.hair), trim = H(c.trim);
  Color outline = Shade(accent, 0.45f), skin = H(0xFFD9B8);
  float ow = 3;
  // cape behind
  pm.FillOutlined([&](P p) { return Polygon(p, {{50, 56}, {70, 56}, {60, 104}, {30, 100}}); }, accent, outline, ow);
  // legs
  pm.FillOutlined([&](P p) { return std::min(Capsule(p, {56, 92}, {52, 112}, 7), Capsule(p, {72, 92}, {76, 112}, 7)); },
                  H(0x3A3F5C), outline, ow);
  // body
  pm.FillOutlined([&](P p) { return Box(p, {64, 80}, 17, 18, 8); }, VGrad(Shade(body, 1.2f), body, 62, 98), outline, ow);
  pm.Fill([&](P p) { return Box(p, {64, 90}, 17, 3); }, trim);  // belt
  // head and hair (a helmet for even costumes)
  pm.FillOutlined([&](P p) { return Circle(p, {64, 46}, 20); }, skin, outline, ow);
  // The helmet is a circle of radius 22 cut off below y = 40, which leaves the face showing. The
  // hair is cut at y = 38, but its tuft at the back joins after the cut, so it can hang lower,
  // down to y = 49.
  if (costume % 2 == 0)
    pm.Fill([&](P p) { return std::max(Circle(p, {64, 44}, 22), p.y - 40); }, VGrad(Shade(trim, 1.2f), Shade(accent, 0.9f), 22, 40));
  else
    pm.Fill([&](P p) { return std::min(std::max(Circle(p, {62, 42}, 21), p.y - 38), Circle(p, {48, 40}, 9)); }, hair);
  pm.Fill([&](P p) { return Circle(p, {72, 48}, 3.2f); }, kInk);  // eye, facing right
  // sword arm reaching forward; the weapon itself is its own picture (weapon_<index>), held
  // at the hand by the hero's weapon view
  pm.FillOutlined([&](P p) { return Capsule(p, {78, 78}, {90, 70}, 6); }, skin, outline, 2);
}

// Points are laid out for a figure 112 units wide and scaled by `s`. A boss passes 192 / 112, so
// the middle x = 56 lands on pixel 96. `shape` picks the build: 0 is a wide body with a flat base,
// 1 has horns, 2 has wings and no feet, 3 has spikes. `boss` swaps the mouth for brows and a
// crown.
void PaintCreature(Pixmap& pm, Color tint, int shape, float s, bool boss) {
  // S scales points and nothing else, so radii, cut lines and gradient limits must carry their own
  // `* s`, or they would stay small on a boss.
  auto S = [s](P p) { return p * s; };
  Color outline = Shade(tint, 0.35f), belly = Shade(tint, 1.35f);
  float ow = 3 * s;
  if (shape == 2)  // wings
    pm.FillOutlined([&](P p) {
      // The wings mirror each other about x = 56: matching points add up to 112, as the tips at 4
      // and 108 do. Keep that sum when moving a point. The roots reach under the body, which is
      // painted next and hides them.
      return std::min(Polygon(p, {S({40, 50}), S({4, 24}), S({14, 70})}), Polygon(p, {S({72, 50}), S({108, 24}), S({98, 70})}));
    }, Shade(tint, 0.8f), outline, ow);
  // The star's tips reach 46 units out, past the body of 36 by 34, while its inner corners at 30
  // stay hidden under it. That leaves a row of separate spikes.
  if (shape == 3)  // spikes
    pm.FillOutlined(Poly{StarPoints(S({56, 64}), 46 * s, 30 * s, 9)}, Shade(tint, 0.75f), outline, ow);
  pm.FillOutlined([&](P p) {
    // Shape 0 would reach down to y = 106, but the cut at y = 100 gives it a flat base to sit on.
    float d = shape == 0 ? std::max(Ellipse(p, S({56, 70}), 40 * s, 36 * s), p.y - 100 * s) : Ellipse(p, S({56, 66}), 36 * s, 34 * s);
    return d;
  }, VGrad(Shade(tint, 1.15f), Shade(tint, 0.85f), 30 * s, 100 * s), outline, ow);
  // The partly clear belly lets the body's gradient show through.
  pm.Fill([&](P p) { return Ellipse(p, S({56, 80}), 20 * s, 14 * s); }, belly.WithAlpha(0.7f));
  if (shape == 1)  // horns
    pm.FillOutlined([&](P p) {
      return std::min(Polygon(p, {S({34, 40}), S({28, 14}), S({46, 34})}), Polygon(p, {S({78, 40}), S({84, 14}), S({66, 34})}));
    }, H(0xF4E8D0), outline, ow * 0.7f);
  // Winged creatures are drawn without feet. The others get two ellipses at y = 102, painted over
  // the lower edge of the body.
  if (shape != 2) pm.Fill([&](P p) { return std::min(Ellipse(p, S({40, 102}), 9 * s, 6 * s), Ellipse(p, S({72, 102}), 9 * s, 6 * s)); }, outline);
  // eyes look left, towards the hero
  for (float ex : {42.f, 66.f}) {
    pm.Fill([&](P p) { return Circle(p, S({ex, 60}), 8 * s); }, kWhite);
    // The pupil sits 3 units left and 1 down from the middle of the white. With its radius of 4 it
    // reaches about 7.2 units out, still inside the white's 8; a larger shift would spill over the
    // edge.
    pm.Fill([&](P p) { return Circle(p, S({ex - 3, 61}), 4 * s); }, kInk);
  }
  if (boss) {
    // The inner ends of the brows lie 5 units lower than the outer ones, 53 against 48, which
    // makes the frown.
    pm.Fill([&](P p) { return std::min(Capsule(p, S({32, 48}), S({48, 53}), 2.5f * s), Capsule(p, S({80, 48}), S({64, 53}), 2.5f * s)); }, kInk);
    pm.FillOutlined([&](P p) {
      return Polygon(p, {S({34, 30}), S({36, 8}), S({46, 20}), S({56, 4}), S({66, 20}), S({76, 8}), S({78, 30})});
    }, VGrad(H(0xFFE58A), kGold, 4 * s, 30 * s), H(0x8A5A10), 2.5f);
    pm.Fill([&](P p) { return Circle(p, S({56, 22}), 3.5f * s); }, H(0xFF4D6D));
  } else {
    // Cutting away what lies above y = 78 leaves the lower part of the ellipse, from 78 to 85, as
    // an open mouth. It is centred on 54 rather than 56 to go with the look to the left.
    pm.Fill([&](P p) { return std::max(Ellipse(p, S({54, 80}), 9 * s, 5 * s), 78 * s - p.y); }, outline);
  }
}

void PaintDragon(Pixmap& pm) {
  // This dragon faces left: the head is near x = 70 and the tail ends at x = 306. The coordinates
  // are plain pixels with no scale factor, so another sprite size would crop the figure or leave
  // it in a corner. Wings and tail go down first, then the body, and the head covers the end of
  // the neck.
  Color body = H(0xC0394B), dark = H(0x5A1420), wing = H(0x8E2440), bel = H(0xFFC38A);
  pm.FillOutlined([&](P p) { return Polygon(p, {{150, 90}, {60, 8}, {120, 40}, {90, 10}, {170, 70}}); }, wing, dark, 4);
  pm.FillOutlined([&](P p) { return std::min(Capsule(p, {190, 150}, {260, 170}, 18), Capsule(p, {260, 170}, {306, 140}, 9)); }, body, dark, 4);
  pm.FillOutlined([&](P p) { return Ellipse(p, {170, 140}, 70, 48); }, VGrad(Shade(body, 1.2f), body, 92, 188), dark, 4);
  pm.Fill([&](P p) { return Ellipse(p, {160, 156}, 44, 24); }, bel);
  pm.FillOutlined([&](P p) { return std::min(Capsule(p, {140, 180}, {136, 212}, 12), Capsule(p, {200, 180}, {206, 212}, 12)); }, body, dark, 4);
  pm.FillOutlined([&](P p) { return Capsule(p, {120, 120}, {84, 86}, 20); }, body, dark, 4);  // neck
  pm.FillOutlined([&](P p) { return std::min(Circle(p, {70, 74}, 30), Box(p, {40, 84}, 26, 14, 10)); }, VGrad(Shade(body, 1.25f), body, 44, 100), dark, 4);
  pm.FillOutlined([&](P p) { return std::min(Polygon(p, {{70, 48}, {92, 18}, {86, 52}}), Polygon(p, {{56, 50}, {64, 16}, {74, 48}})); }, H(0xF4E8D0), dark, 3);
  pm.Fill([&](P p) { return Circle(p, {62, 70}, 6); }, H(0xFFE58A));
  // A narrow ellipse, 2 by 5 inside an eye of radius 6, gives the slit pupil.
  pm.Fill([&](P p) { return Ellipse(p, {63, 70}, 2, 5); }, kInk);
  pm.Fill([&](P p) { return Circle(p, {20, 86}, 3); }, dark);
}

// The altar's dragon as it grows: 0 a hatchling on its shell, 1 a young dragon with small
// wings, 2 the elder with wide wings, golden horns and the pearl. Faces right; `att` opens the
// jaw and breathes fire (the elder's flame in the crystal's violet).
void PaintAltarDragon(Pixmap& pm, int stage, bool att) {
  // `stage` indexes this table directly and must be 0, 1 or 2. The colours equal kGrade 1 to 3 but
  // are written out here, so changing the grade palette does not change the dragon.
  const uint32_t bodies[3] = {0x5BD16E, 0x4DA3FF, 0xB36BFF};
  Color body = H(bodies[stage]), dark = Shade(body, 0.3f), bel = H(0xFFE3B0);
  Color horn = stage == 2 ? kGold : H(0xF4E8D0);
  const float s = stage == 0 ? 0.78f : stage == 1 ? 0.9f : 1.0f;
  const P base{84, 150};  // the feet stay put while the figure grows
  // Design coordinates for the largest dragon; smaller stages shrink about the feet.
  auto T = [&](auto f) { return [=](P p) { return f(base + (p - base) * (1 / s)) * s; }; };
  const float ow = 3.5f;
  if (stage == 0)  // the broken shell it sits in
    pm.FillOutlined([&](P p) {
      // The polygon taken away has a zigzag lower edge between y = 122 and y = 140, which leaves a
      // jagged rim on the shell. This shape does not go through T, so its points are real pixels.
      return std::max(Ellipse(p, {80, 146}, 50, 22), -Polygon(p, {{30, 124}, {50, 138}, {66, 124}, {84, 140}, {100, 122}, {116, 138}, {132, 124}, {132, 100}, {30, 100}}));
    }, VGrad(H(0xFFF4DC), H(0xE0C79A), 124, 168), H(0x8A6A40), 3);
  if (stage >= 1) {  // wings behind the body
    // The span moves the tips towards the shoulder at (96, 96). At stage 2 the tip is at (26, 8);
    // at stage 1, with 0.62, it is at about (53, 41), before T shrinks the whole figure.
    float span = stage == 2 ? 1.0f : 0.62f;
    auto wing = [&](P p) {
      P tip{96 - 70 * span, 96 - 88 * span}, mid{96 - 10 * span, 96 - 96 * span};
      return Polygon(p, {{100, 96}, tip, {96 - 40 * span, 96 - 50 * span}, mid, {120, 92}});
    };
    pm.FillOutlined(T(wing), VGrad(Shade(body, 0.95f), Shade(body, 0.6f), 10, 100), dark, ow);
    // A thin, partly clear rib from the shoulder almost to the wing's middle point. It uses the
    // same `span`, so it follows the wing when that changes.
    pm.Fill(T([&](P p) { return Capsule(p, {100, 94}, {96 - 10 * span, 96 - 94 * span}, 1.6f); }), dark.WithAlpha(0.6f));
  }
  // tail, body, belly, legs
  pm.FillOutlined(T([](P p) { return std::min(Capsule(p, {64, 122}, {28, 132}, 13), Capsule(p, {28, 132}, {12, 108}, 7)); }), body, dark, ow);
  pm.Fill(T([](P p) { return Polygon(p, {{4, 106}, {14, 92}, {20, 110}}); }), dark);
  pm.FillOutlined(T([](P p) { return Ellipse(p, {84, 116}, 42, 30); }), VGrad(Shade(body, 1.25f), body, 86, 146), dark, ow);
  pm.Fill(T([](P p) { return Ellipse(p, {94, 124}, 24, 17); }), bel);
  pm.FillOutlined(T([](P p) { return std::min(Capsule(p, {68, 136}, {66, 150}, 9), Capsule(p, {104, 136}, {108, 150}, 9)); }), Shade(body, 0.9f), dark, ow);
  // neck and head; the jaw drops when it breathes
  pm.FillOutlined(T([](P p) { return Capsule(p, {106, 104}, {122, 70}, 15); }), body, dark, ow);
  // The lowered jaw goes in before the head, so the head covers its hinge. The dark inside of the
  // mouth comes after the head, because it has to cover the head's lower edge.
  if (att)
    pm.FillOutlined(T([](P p) { return Polygon(p, {{118, 66}, {162, 84}, {158, 92}, {120, 82}}); }), Shade(body, 0.9f), dark, ow);
  pm.FillOutlined(T([](P p) { return std::min(Circle(p, {126, 58}, 19), Box(p, {148, 64}, 17, 9, 7)); }),
                  VGrad(Shade(body, 1.3f), body, 40, 76), dark, ow);
  if (att) pm.Fill(T([](P p) { return Polygon(p, {{132, 70}, {164, 72}, {160, 82}, {130, 78}}); }), H(0x5A1420));
  pm.FillOutlined(T([](P p) { return std::min(Polygon(p, {{118, 44}, {104, 18}, {126, 40}}), Polygon(p, {{130, 42}, {128, 16}, {138, 42}})); }), horn, dark, 2.5f);
  pm.Fill(T([](P p) { return Circle(p, {132, 54}, 5); }), H(0xFFE58A));
  pm.Fill(T([](P p) { return Ellipse(p, {133, 54}, 1.8f, 4); }), kInk);
  pm.Fill(T([](P p) { return Circle(p, {160, 60}, 2); }), dark);
  // T is left out here without effect, since `s` is 1 at stage 2. The gradient's centre lies 4
  // pixels up and left of the pearl's own, which places the highlight there.
  if (stage == 2)  // the pearl in its claw
    pm.FillOutlined([](P p) { return Circle(p, {124, 118}, 11); }, RGrad({120, 114}, 12, H(0xFFFFFF), H(0x9BD9FF)), H(0x3A4172), 2);
  if (att) {  // the breath, widening to the right edge
    Color hot = stage == 2 ? H(0xE9D2FF) : H(0xFFF2A8), flame = stage == 2 ? H(0xB36BFF) : H(0xFF7A2E);
    // The colour function below receives real pixels, while the shapes wrapped in T work in design
    // units, so the start of the gradient must be converted by hand. At stage 0 the mouth is at 84
    // + 72 * 0.78, about 140.
    const float mouth = base.x + (156 - base.x) * s;  // in pixels
    pm.Fill(T([](P p) { return Polygon(p, {{156, 77}, {204, 44}, {204, 112}}); }),
            [&](P p) { return Mix(hot, flame.WithAlpha(0.55f), std::clamp((p.x - mouth) / (192 - mouth), 0.f, 1.f)); });
    // A narrower wedge from nearly the same point, painted over the flame as its hot core.
    pm.Fill(T([](P p) { return Polygon(p, {{156, 78}, {204, 64}, {204, 92}}); }), hot.WithAlpha(0.9f));
  }
}

// Promotion emblems, grades 1..7: a shield whose metal climbs from bronze to flame, with one to
// three chevrons, then a star, wings from grade 6 and a crown on the last.
void PaintPromotionGrade(Pixmap& pm, int i) {
  // `i` counts from 0, so grade 1 is i = 0 and the crowned grade 7 is i = 6. The tests below use
  // this index: `i >= 5` means grade 6 and up.
  const uint32_t metals[7] = {0xC98A4B, 0xC9D1E0, 0xFFC93C, 0x4DA3FF, 0xB36BFF, 0xFF4D6D, 0xFF9F43};
  Color c = H(metals[i]), dark = Shade(c, 0.3f);
  // The last emblem starts 6 pixels lower to make room for the crown, which fills y = 1 to 12.
  // Wings, shield, star and chevrons are measured from `top`, so they move together; the shield's
  // point stays at y = 45.
  const float top = i == 6 ? 12 : 6;
  if (i >= 5)  // wings
    pm.FillOutlined([&](P p) {
      return std::min(Polygon(p, {{10, top + 6}, {1, top + 1}, {3, top + 18}, {10, top + 22}}),
                      Polygon(p, {{38, top + 6}, {47, top + 1}, {45, top + 18}, {38, top + 22}}));
    }, H(0xF4F4F8), dark, 1.5f);
  pm.FillOutlined([&](P p) { return Polygon(p, {{9, top}, {39, top}, {39, top + 17}, {24, 45}, {9, top + 17}}); },
                  VGrad(Shade(c, 1.45f), Shade(c, 0.75f), top, 45), dark, 2);
  pm.Fill([&](P p) { return Polygon(p, {{12, top + 3}, {24, top + 3}, {12, top + 14}}); }, kWhite.WithAlpha(0.35f));
  // For i = 0, 1, 2 this gives 1, 2, 3 chevrons. At i = 3 the star takes over and the count starts
  // again: 0, 1, 2 for i = 3, 4, 5. The crowned emblem has one.
  const int chevrons = i < 3 ? i + 1 : i == 6 ? 1 : i - 3;  // the crowned shield is shorter
  const bool star = i >= 3;
  // The star is centred at top + 11 with a radius of 8, so it ends at top + 19 and the chevrons
  // begin just under it. Without a star they begin at top + 8 and step down by 7.
  float y = star ? top + 20 : top + 8;
  for (int k = 0; k < chevrons && k < 3; ++k, y += 7)
    pm.Fill([&](P p) { return std::min(Capsule(p, {16, y}, {24, y + 5}, 2), Capsule(p, {24, y + 5}, {32, y}, 2)); }, dark);
  if (star) pm.FillOutlined(Poly{StarPoints({24, top + 11}, 8, 3.6f, 5)}, kWhite, dark, 1.2f);
  if (i == 6)  // crown
    pm.FillOutlined([](P p) { return Polygon(p, {{14, 12}, {14, 3}, {19, 7}, {24, 1}, {29, 7}, {34, 3}, {34, 12}}); },
                    VGrad(H(0xFFE58A), kGold, 1, 12), H(0x8A5A10), 1.5f);
}

// ---- world ----------------------------------------------------------------------------
void PaintSky(Pixmap& pm, int map) {
  const MapLook& m = kMap[map];
  // A distance of -1 everywhere counts as inside, so this fills the whole pixmap with the
  // gradient.
  pm.Fill([](P) { return -1.f; }, VGrad(H(m.skyTop), H(m.skyBottom), 0, 256));
  if (map >= 3)
    for (int i = 0; i < 24; ++i) {
      // Fixed arithmetic scatters the stars, so the sky comes out the same each time it is
      // painted. Star 3 lands at 291 % 256 = 35 and 171 % 150 = 21; the second remainder keeps the
      // centres above y = 150.
      float x = static_cast<float>((i * 97) % 256), y = static_cast<float>((i * 57) % 150);
      pm.Fill([&](P p) { return Circle(p, {x, y}, 1 + (i % 3) * 0.5f); }, kWhite.WithAlpha(map == 4 ? 0.9f : 0.5f));
    }
  if (map == 4) pm.Fill([](P p) { return Circle(p, {200, 50}, 18); }, H(0xFFF2C0));
  if (map == 0) pm.Fill([](P p) { return Circle(p, {60, 220}, 26); }, H(0xFFE0A0, 0.9f));
}

void PaintHills(Pixmap& pm, int map) {
  const MapLook& m = kMap[map];
  // `f` is the number of waves in 512 pixels. With whole numbers the height at x = 512 equals that
  // at x = 0, so copies of the hills join without a step; a fractional `f` would break the join.
  auto wave = [](float x, float a, float f, float ph) { return a * std::sin(x / 512 * 2 * kPi * f + ph); };
  // Height minus y is negative below the ridge, so that part is filled. The far ridge stays within
  // 70 plus or minus 31, the sum of both wave heights, and the near one, painted over it, within
  // 110 plus or minus 24.
  pm.Fill([&](P p) { return (70 + wave(p.x, 22, 2, 0.5f) + wave(p.x, 9, 5, 1.3f)) - p.y; }, H(m.hillFar));
  pm.Fill([&](P p) { return (110 + wave(p.x, 18, 3, 2.1f) + wave(p.x, 6, 7, 0.2f)) - p.y; }, H(m.hillNear));
}

void PaintGround(Pixmap& pm, int map) {
  const MapLook& m = kMap[map];
  Color soil = H(m.soil), grass = H(m.grass);
  pm.Fill([](P) { return -1.f; }, VGrad(soil, Shade(soil, 0.6f), 20, 128));
  // The sign is the opposite of the hills' one, so the grass fills above its edge, which waves
  // between y = 18 and y = 26. Four whole waves in 256 pixels let the strip repeat.
  pm.Fill([&](P p) { return p.y - (22 + 4 * std::sin(p.x / 256 * 2 * kPi * 4)); }, VGrad(Shade(grass, 1.15f), grass, 0, 26));
  for (int i = 0; i < 10; ++i) {  // pebbles, tiling across the seam
    // Places follow from `i` alone: pebble 5 gets x = 282 % 256 = 26 and y = 44 + 155 % 70 = 59.
    // Each is painted three times, 256 apart, so that one crossing an edge would come in again at
    // the other side.
    float x = static_cast<float>((i * 53 + 17) % 256), y = 44.f + (i * 31) % 70;
    for (float dx : {-256.f, 0.f, 256.f})
      pm.Fill([&](P p) { return Ellipse(p, {x + dx, y}, 6 + i % 3 * 2, 3 + i % 2); }, Shade(soil, 0.75f));
  }
}

void PaintCloud(Pixmap& pm, int map) {
  // The flat underside comes from the box ending at y = 86: the three circles end at 86, 78 and
  // 84, so none hangs below it. Keep that in mind when changing a radius.
  Color c = H(kMap[map].cloud, map == 4 ? 0.8f : 0.95f);
  pm.Fill([](P p) {
    return std::min({Circle(p, {60, 58}, 28), Circle(p, {96, 44}, 34), Circle(p, {134, 58}, 26), Box(p, {96, 70}, 70, 16, 16)});
  }, VGrad(c, Shade(c, 0.88f), 10, 86));
}

// The mountain, or the part of it inside `clip` (a distance: <= 0 inside), so its chunks cut
// from the same drawing fit together.
template <class Clip>
void PaintMountain(Pixmap& pm, Clip clip) {
  Color rock = H(0x6E6A86), dark = H(0x3A3850);
  // Intersects a shape with `clip`. Every fill of the mountain goes through this, so nothing shows
  // outside the chunk.
  auto in = [&](auto sdf) { return [=](P p) { return std::max(sdf(p), clip(p)); }; };
  // Paints the outline as the shape grown by `ow`, then the shape itself on top, and clips both
  // after the growing. Outlining an already clipped shape would draw a dark line along the cuts,
  // and the chunks would show seams when put together.
  auto outlined = [&](auto sdf, auto col, Color outline, float ow) {
    pm.Fill(in([=](P p) { return sdf(p) - ow; }), outline);
    pm.Fill(in(sdf), col);
  };
  outlined([](P p) { return Polygon(p, {{8, 252}, {120, 70}, {170, 120}, {230, 20}, {376, 252}}); },
           VGrad(Shade(rock, 1.2f), Shade(rock, 0.7f), 20, 252), dark, 4);
  pm.Fill(in([](P p) { return Polygon(p, {{230, 20}, {262, 72}, {246, 64}, {232, 80}, {214, 62}, {204, 66}}); }), kWhite);
  pm.Fill(in([](P p) { return Polygon(p, {{120, 70}, {142, 98}, {128, 94}, {112, 104}, {104, 96}}); }), kWhite);
  const uint32_t elem[5] = {0x3CCF7A, 0xE5484D, 0xC8A060, 0xE8ECF6, 0x4DA3FF};  // five elements
  for (int i = 0; i < 5; ++i) {
    // The gems stand 52 pixels apart, with the odd ones 22 higher: gem 1 is at (142, 193) and gem
    // 2 at (194, 215). Each is turned a little further than the last.
    float x = 90.f + i * 52, y = 215.f - (i % 2) * 22;
    Poly gem{RegularPoints({x, y}, 16, 6, 0.3f * i)};
    outlined(gem, H(elem[i]), dark, 3);
  }
  pm.Fill(in([](P p) { return Capsule(p, {228, 110}, {212, 160}, 2); }), dark);
  pm.Fill(in([](P p) { return Capsule(p, {212, 160}, {226, 196}, 2); }), dark);
}

// A clip that is far below zero everywhere never wins the std::max, so the whole mountain is
// drawn.
void PaintMountain(Pixmap& pm) { PaintMountain(pm, [](P) { return -1e9f; }); }

void PaintMountainPiece(Pixmap& pm, int i) {
  // The chunk is painted at its own place in the full drawing, with no shift to the corner of the
  // pixmap. Its corners come from MountainPieceQuad, so the cuts are defined there and not in the
  // art.
  sprites::PieceCorner q[4];
  sprites::MountainPieceQuad(i, q);
  const P quad[4] = {{q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}, {q[3].x, q[3].y}};
  PaintMountain(pm, [quad](P p) { return Polygon(p, quad, 4); });
}

// ---- items ----------------------------------------------------------------------------
void IconBackground(Pixmap& pm, Color c, float r = 16) {
  // Works from the pixmap's half size. The margin of 3 on each side leaves room for the outline of
  // the same width. The gradient, however, runs over a fixed 96 pixels.
  float w = pm.w() / 2.f, h = pm.h() / 2.f;
  pm.FillOutlined([&](P p) { return Box(p, {w, h}, w - 3, h - 3, r); }, VGrad(Shade(c, 0.55f), Shade(c, 0.3f), 0, 96.f), Shade(c, 1.2f), 3);
}

void PaintItem(Pixmap& pm, int kind, int index) {
  // Four indexes share a grade: index 14 is grade 3, sub 2. kGrade has six entries, so the index
  // must stay below 24. Grades 4 and 5 also tint the metal, and from grade 3 a glow lies behind
  // the item.
  int grade = index / 4, sub = index % 4;
  Color g = kGrade[grade], metal = grade >= 4 ? Shade(g, 1.5f) : H(0xDDE3F0), dark = H(0x1A1D33);
  IconBackground(pm, g);
  if (grade >= 3) pm.Fill([&](P p) { return Circle(p, {48, 46}, 36); }, RGrad({48, 46}, 36, g.WithAlpha(0.55f), g.WithAlpha(0)));
  if (kind == 0) {
    // The blade grows with both numbers while its base stays put. Index 14 has length 44 + 12 + 6
    // = 62, which puts the tip at (79, 17), with a half width of 7.
    float len = 44.f + sub * 6 + grade * 2, wid = 5.f + sub;
    P tip{48 + len * 0.5f, 48 - len * 0.5f}, base{34, 62};
    if (sub == 3) {  // axe
      pm.FillOutlined([&](P p) { return Capsule(p, {28, 76}, {66, 24}, 3.5f); }, H(0x8A5A2B), dark, 2);
      // Taking a second circle out of the first leaves the curved axe head.
      pm.FillOutlined([&](P p) { return std::max(Circle(p, {66, 30}, 20), -Circle(p, {46, 18}, 14)); }, VGrad(kWhite, metal, 10, 50), dark, 2);
    } else {
      pm.FillOutlined([&](P p) { return Capsule(p, base, tip, wid); }, VGrad(kWhite, metal, 10, 70), dark, 2);
      pm.Fill([&](P p) { return Capsule(p, base + P{2, -2}, tip, 1.2f); }, g.WithAlpha(0.8f));
      pm.FillOutlined([&](P p) { return Capsule(p, {24, 56}, {42, 74}, 4); }, kGold, dark, 2);  // guard
      pm.FillOutlined([&](P p) { return Capsule(p, {30, 68}, {20, 78}, 3.5f); }, H(0x6A4A2A), dark, 2);
    }
  } else if (kind == 1) {
    // The absolute value of a distance, less 5, turns a disc into a band along its edge. Here the
    // ring runs from radius 15 to 25. The same trick draws the other rings and handles.
    pm.FillOutlined([&](P p) { return std::fabs(Circle(p, {48, 56}, 20)) - 5; }, VGrad(H(0xFFE58A), H(0xC89020), 30, 80), dark, 2);
    // The points are worked out once here, not for each pixel inside the lambda. Sub 0 to 3 give
    // 4, 6, 8 and again 4 sides, and the radius grows by 1 each time.
    auto gem = RegularPoints({48, 34}, 11.f + sub, 4 + sub % 3 * 2);
    pm.FillOutlined([&](P p) { return Polygon(p, gem); }, VGrad(Shade(g, 1.5f), g, 22, 46), dark, 2);
  } else {
    // The cut keeps the part of the ring below y = 30, so the chain hangs like a necklace. The
    // pendant under it is a diamond for odd `sub` and a disc for even.
    pm.Fill([&](P p) { return std::max(std::fabs(Ellipse(p, {48, 30}, 28, 22)) - 2.5f, 30 - p.y); }, H(0xE8C060));
    pm.FillOutlined([&](P p) {
      return sub % 2 ? Polygon(p, {{48, 48}, {62, 62}, {48, 82}, {34, 62}}) : Circle(p, {48, 64}, 13.f + sub);
    }, VGrad(Shade(g, 1.5f), g, 46, 82), dark, 2);
  }
  // No level marks in the art: the cells draw the item's stars over it (the old white pips
  // read as dots and counted one more than the stars).
}

// The weapon the hero holds: blade up, grip at the bottom centre (the hand). The blade grows
// with the index and takes the grade's colour; every fourth index is an axe, as on the icons.
void PaintWeapon(Pixmap& pm, int index) {
  // The split and the colours repeat those in PaintItem and must change together with them, or the
  // weapon in the hand would no longer match its icon.
  int grade = index / 4, sub = index % 4;
  Color g = kGrade[grade], metal = grade >= 4 ? Shade(g, 1.5f) : H(0xDDE3F0), dark = H(0x1A1D33);
  // The tip climbs 2 pixels per index: y = 48 at index 0 and 4 at index 22. Index 23 would reach
  // 2, and std::max holds it at 4.
  const float guardY = 100, top = std::max(4.f, guardY - (52.f + index * 2.f));
  // The glow's gradient is centred halfway up the blade and reaches 12 pixels past its ends. At
  // index 12, where `top` is 24, that is a centre of y = 62 and a radius of 50.
  if (grade >= 3)
    pm.Fill([&](P p) { return Capsule(p, {32, guardY}, {32, top}, 16); },
            RGrad({32, (guardY + top) / 2}, (guardY - top) / 2 + 12, g.WithAlpha(0.45f), g.WithAlpha(0)));
  if (sub == 3) {  // axe: a long haft and a head near its top
    pm.FillOutlined([&](P p) { return Capsule(p, {32, 118}, {32, top}, 3.5f); }, H(0x8A5A2B), dark, 2);
    std::vector<P> head{{34, top + 4}, {56, top}, {60, top + 34}, {34, top + 26}};
    pm.FillOutlined([&](P p) { return Polygon(p, head); }, VGrad(kWhite, metal, top, top + 34), dark, 2);
    pm.Fill([&](P p) { return Capsule(p, {57, top + 4}, {59, top + 30}, 1.5f); }, g.WithAlpha(0.9f));
  } else {
    // Half the blade's width: index 13, which is grade 3 and sub 1, gives 4 + 1 + 1.8 = 6.8. The
    // shoulders sit two half widths below the tip, so the point keeps its angle however wide the
    // blade gets.
    const float w = 4.f + sub + grade * 0.6f;
    std::vector<P> blade{{32 - w, guardY}, {32 - w, top + 2 * w}, {32, top}, {32 + w, top + 2 * w}, {32 + w, guardY}};
    pm.FillOutlined([&](P p) { return Polygon(p, blade); }, VGrad(kWhite, metal, top, guardY), dark, 2);
    pm.Fill([&](P p) { return Capsule(p, {32, guardY - 3}, {32, top + 2 * w + 2}, 1.2f); }, g.WithAlpha(0.85f));
    // The guard widens by a pixel on each side per grade and is painted after the blade, so it
    // covers the blade's foot.
    const float half = 10.f + grade;
    pm.FillOutlined([&](P p) { return Capsule(p, {32 - half, guardY + 2}, {32 + half, guardY + 2}, 3.5f); }, kGold, dark, 2);
    pm.FillOutlined([&](P p) { return Capsule(p, {32, guardY + 6}, {32, 118}, 3.5f); }, H(0x6A4A2A), dark, 2);
  }
  pm.FillOutlined([&](P p) { return Circle(p, {32, 121}, 4); }, kGold, dark, 2);  // pommel
}

// ---- skills ---------------------------------------------------------------------------
void PaintSkill(Pixmap& pm, int skill) {
  // Skills count from 1, unlike the other families here, hence the `skill - 1` for the colour. The
  // number must be 1 to 10; the last one is drawn by the default case.
  const uint32_t bg[10] = {0x5B6CFF, 0x3CCF7A, 0xFFC93C, 0xFF6A3C, 0xB36BFF, 0x4DD0FF, 0xFF4D6D, 0x9BE564, 0xFF9F43, 0xE0C068};
  Color c = H(bg[skill - 1]), w = kWhite, dark = Shade(c, 0.3f);
  IconBackground(pm, c, 20);
  switch (skill) {
    case 1: pm.Fill([](P p) { return std::max(Circle(p, {40, 56}, 34), -Circle(p, {30, 64}, 30)); }, w); break;
    case 2:
      // Three rings with radii 12, 21 and 30. The dot product is negative on the side facing away
      // from the given direction, so half of each ring stays, and the directions 2 radians apart
      // turn the halves against each other.
      for (int i = 0; i < 3; ++i)
        pm.Fill([&](P p) { return std::max(std::fabs(Circle(p, {48, 48}, 12.f + i * 9)) - 2.5f, Dot(p - P{48, 48}, {std::cos(i * 2.f), std::sin(i * 2.f)})); }, w);
      break;
    case 3:
      pm.FillOutlined(Poly{StarPoints({48, 48}, 30, 13, 5)}, H(0xFFF2A0), dark, 2);
      break;
    case 4:
      pm.Fill([](P p) { return std::min(Circle(p, {50, 58}, 20), Polygon(p, {{30, 56}, {40, 18}, {50, 40}, {62, 14}, {70, 56}})); }, VGrad(H(0xFFF2A0), H(0xFF6A3C), 14, 78));
      break;
    case 5:
      pm.FillOutlined([](P p) { return Polygon(p, {{54, 10}, {26, 54}, {46, 54}, {38, 86}, {70, 38}, {50, 38}}); }, H(0xFFF2A0), dark, 2);
      break;
    case 6:
      for (int i = 0; i < 3; ++i) {
        // Three shards fan out from (48, 78) at -0.6, 0 and 0.6 radians from straight up. The
        // middle one has its shoulders at (41, 40) and (55, 40) and its tip at (48, 26).
        float a = -0.6f + i * 0.6f;
        pm.FillOutlined([&](P p) { return Polygon(p, {{48, 78}, {48 + std::sin(a) * 38 - 7, 78 - std::cos(a) * 38}, {48 + std::sin(a) * 52, 78 - std::cos(a) * 52}, {48 + std::sin(a) * 38 + 7, 78 - std::cos(a) * 38}}); }, H(0xDFF6FF), dark, 2);
      }
      break;
    case 7:
      pm.FillOutlined([](P p) { return Polygon(p, {{48, 14}, {78, 46}, {60, 46}, {60, 82}, {36, 82}, {36, 46}, {18, 46}}); }, w, dark, 2);
      break;
    case 8:
      for (int i = 0; i < 3; ++i) {
        float x = 26.f + i * 22;
        pm.FillOutlined([&](P p) { return Capsule(p, {x, 78}, {x, 22}, 4); }, w, dark, 2);
        pm.Fill([&](P p) { return Capsule(p, {x - 8, 66}, {x + 8, 66}, 3); }, kGold);
      }
      break;
    case 9:
      // The partly clear streak goes in first, so the ball covers its lower end.
      pm.Fill([](P p) { return Capsule(p, {24, 20}, {54, 52}, 8); }, H(0xFFE0A0, 0.7f));
      pm.FillOutlined([](P p) { return Circle(p, {58, 58}, 18); }, VGrad(H(0xFFD060), H(0xD0502A), 40, 76), dark, 2);
      break;
    default:
      pm.Fill(Poly{StarPoints({48, 48}, 38, 12, 8)}, H(0xFFF6D0));
      pm.Fill([&](P p) { return Circle(p, {48, 48}, 10); }, c);
      break;
  }
}

// ---- reward pictures ------------------------------------------------------------------
// A book: cover in the skill pair's colour, pages at the right; the passive one has a gold band.
void PaintSkillBook(Pixmap& pm, int i) {
  // Books come in twos: i = 6 and i = 7 both take cover 3, and 7, being odd, also gets the band.
  // From i = 10 the colours start over.
  const uint32_t cover[5] = {0x5B6CFF, 0xFFC93C, 0xB36BFF, 0xFF4D6D, 0x3CCF7A};
  Color c = H(cover[i / 2 % 5]), dark = Shade(c, 0.35f);
  // The pages are a box of the cover's size set 8 pixels to the right, so an 8 pixel strip shows
  // beside the cover painted over it.
  pm.FillOutlined([](P p) { return Box(p, {52, 50}, 26, 34, 4); }, H(0xF4F0E0), dark, 2);
  pm.FillOutlined([](P p) { return Box(p, {44, 48}, 26, 34, 5); }, VGrad(Shade(c, 1.3f), Shade(c, 0.8f), 14, 82), dark, 2.5f);
  pm.Fill([](P p) { return Box(p, {44, 48}, 12, 12, 3); }, kWhite.WithAlpha(0.85f));
  if (i % 2) pm.Fill([](P p) { return Box(p, {44, 70}, 26, 4, 1); }, kGold);
}

// An artifact: a relic on a pedestal, shape and colour by index.
void PaintArtifact(Pixmap& pm, int i) {
  const uint32_t hue[7] = {0xFF9F43, 0x4DA3FF, 0x3CCF7A, 0xB36BFF, 0xFFC93C, 0xFF4D6D, 0x4DD0FF};
  Color c = H(hue[i % 7]), dark = H(0x1A1D33);
  IconBackground(pm, Shade(c, 0.8f), 18);
  pm.FillOutlined([](P p) { return Box(p, {48, 76}, 24, 6, 3); }, H(0x8A8FB8), dark, 2);
  // The first seven are regular shapes with 3 to 7 sides, then stars with 4 to 7 points follow.
  // Shapes repeat, as i = 0 and i = 5 are both triangles, but their colours differ.
  auto pts = i < 7 ? RegularPoints({48, 44}, 24, 3 + i % 5) : StarPoints({48, 44}, 26, 12, 4 + i % 4);
  pm.FillOutlined([&](P p) { return Polygon(p, pts); }, VGrad(Shade(c, 1.6f), c, 18, 70), dark, 2);
  pm.Fill([](P p) { return Circle(p, {42, 38}, 5); }, kWhite.WithAlpha(0.8f));
}

// A dungeon ticket: a stub with a notch and a mark per dungeon.
void PaintTicket(Pixmap& pm, int i) {
  // There are four colours and `i` is used without a wrap, so it must be 0 to 3.
  const uint32_t hue[4] = {0x3CCF7A, 0xB36BFF, 0xFF4D6D, 0xFF9F43};
  Color c = H(hue[i]), dark = Shade(c, 0.35f);
  // The circles are centred on the ends of the box, x = 4 and x = 60, so half of each bites into
  // the ticket. They are cut from the shape itself, which lets the outline follow the notches.
  pm.FillOutlined([](P p) { return std::max(Box(p, {32, 32}, 28, 18, 4), -std::min(Circle(p, {4, 32}, 6), Circle(p, {60, 32}, 6))); },
                  VGrad(Shade(c, 1.3f), Shade(c, 0.85f), 14, 50), dark, 2);
  pm.Fill([](P p) { return Box(p, {44, 32}, 1, 14, 1); }, dark.WithAlpha(0.6f));
  pm.Fill(Poly{StarPoints({24, 32}, 10, 4, 5)}, kWhite);
}

// ---- icons ----------------------------------------------------------------------------
void PaintGem(Pixmap& pm, Color c, int facets) {
  // Six facets stand for a hand-made cut stone with five corners, not a hexagon. Other counts give
  // a regular polygon, turned by half a step.
  auto pts = facets == 6 ? std::vector<P>{{20, 12}, {44, 12}, {56, 26}, {32, 56}, {8, 26}}
                         : RegularPoints({32, 34}, 24, facets, kPi / facets);
  pm.FillOutlined([&](P p) { return Polygon(p, pts); }, VGrad(Shade(c, 1.5f), Shade(c, 0.8f), 8, 56), Shade(c, 0.35f), 2.5f);
  pm.Fill([&](P p) { return Polygon(p, {{20, 18}, {30, 18}, {22, 28}}); }, kWhite.WithAlpha(0.8f));
}

void PaintCoin(Pixmap& pm, Color c, float cx, float cy, float r) {
  // The ring and the mark are sized from `r`, so the coin keeps its look at each size. At r = 26
  // the ring sits at a radius of 18.2.
  Color dark = Shade(c, 0.45f);
  pm.FillOutlined([&](P p) { return Circle(p, {cx, cy}, r); }, VGrad(Shade(c, 1.3f), Shade(c, 0.85f), cy - r, cy + r), dark, 2.5f);
  pm.Fill([&](P p) { return std::fabs(Circle(p, {cx, cy}, r * 0.7f)) - r * 0.06f; }, dark.WithAlpha(0.6f));
  pm.Fill([&](P p) { return Box(p, {cx, cy}, r * 0.12f, r * 0.38f, 1); }, dark.WithAlpha(0.7f));
}

void PaintPerson(Pixmap& pm, Color c) {
  pm.Fill([](P p) { return Circle(p, {32, 22}, 11); }, c);
  // Cut at y = 54, the ellipse leaves shoulders with a flat base. They begin at y = 36, 3 pixels
  // below the head.
  pm.Fill([](P p) { return std::max(Ellipse(p, {32, 56}, 20, 20), p.y - 54); }, c);
}

bool PaintIcon(Pixmap& pm, std::string_view n) {
  // The name arrives without its "icon_" prefix and must match exactly. No match returns false,
  // which PaintSprite passes on, so the catalogue falls back to the placeholder. The coordinates
  // suit a 64 pixel square.
  Color w = kWhite, ink = kInk;
  auto outlined = [&](auto sdf, Color c) { pm.FillOutlined(sdf, c, ink, 2.5f); };
  if (n == "gold") PaintCoin(pm, kGold, 32, 32, 26);
  else if (n == "ruby") PaintGem(pm, H(0xFF4D6D), 6);
  else if (n == "sapphire") PaintGem(pm, H(0x4DA3FF), 8);
  else if (n == "enchantstone") PaintGem(pm, H(0x9BE564), 6), pm.Fill(Poly{RegularPoints({32, 34}, 10, 6)}, H(0xE8FFD0, 0.7f));
  else if (n == "dragoncrystal")
    outlined([](P p) { return Polygon(p, {{32, 4}, {48, 22}, {42, 60}, {22, 60}, {16, 22}}); }, H(0xB36BFF)),
        pm.Fill([](P p) { return Polygon(p, {{32, 8}, {38, 24}, {32, 54}, {26, 24}}); }, H(0xE2C8FF, 0.8f));
  else if (n == "mileage") {
    outlined([](P p) { return Box(p, {32, 32}, 26, 18, 5); }, H(0xFF9F43));
    pm.Fill([](P p) { return std::min(Circle(p, {6, 32}, 6), Circle(p, {58, 32}, 6)); }, H(0x000000, 0));
    pm.Fill(Poly{StarPoints({32, 32}, 12, 5, 5)}, w);
  } else if (n == "medal") {
    pm.Fill([](P p) { return std::min(Polygon(p, {{18, 2}, {30, 2}, {36, 30}, {24, 30}}), Polygon(p, {{46, 2}, {34, 2}, {28, 30}, {40, 30}})); }, H(0x4DA3FF));
    PaintCoin(pm, H(0xE0C068), 32, 40, 20);
  } else if (n == "exp") {
    outlined([](P p) { return Circle(p, {32, 32}, 26); }, H(0x3CCF7A));
    pm.Fill([](P p) { return Polygon(p, {{32, 12}, {50, 32}, {40, 32}, {40, 50}, {24, 50}, {24, 32}, {14, 32}}); }, w);
  } else if (n == "lock") {
    // The shackle is a ring cut off at y = 30. The lock's body starts at y = 26 and is painted
    // after it, so the cut ends are hidden.
    pm.Fill([](P p) { return std::max(std::fabs(Circle(p, {32, 26}, 13)) - 4, p.y - 30); }, H(0xA9AED6));
    outlined([](P p) { return Box(p, {32, 42}, 20, 16, 4); }, H(0xFFC93C));
  } else if (n == "check") pm.Fill([](P p) { return std::min(Capsule(p, {14, 34}, {27, 47}, 5), Capsule(p, {27, 47}, {52, 18}, 5)); }, H(0x3CCF7A));
  else if (n == "plus") pm.Fill([](P p) { return std::min(Box(p, {32, 32}, 6, 22, 3), Box(p, {32, 32}, 22, 6, 3)); }, w);
  else if (n == "arrow_up") outlined([](P p) { return Polygon(p, {{32, 6}, {56, 32}, {42, 32}, {42, 58}, {22, 58}, {22, 32}, {8, 32}}); }, H(0x3CCF7A));
  else if (n == "star") outlined(Poly{StarPoints({32, 34}, 27, 12, 5)}, kGold);
  else if (n == "settings") {
    Poly gear{StarPoints({32, 32}, 28, 20, 8)};
    // The hole is cut from the shape instead of being painted over, so whatever is behind the icon
    // shows through it.
    pm.Fill([&](P p) { return std::max(gear(p), -Circle(p, {32, 32}, 9)); }, H(0xA9AED6));
  } else if (n == "mail") {
    outlined([](P p) { return Box(p, {32, 34}, 26, 19, 4); }, w);
    pm.Fill([](P p) { return std::min(Capsule(p, {9, 18}, {32, 38}, 2), Capsule(p, {55, 18}, {32, 38}, 2)); }, H(0x5B6CFF));
  } else if (n == "chat") {
    // Bubble and tail are joined before the outline is drawn, so no line runs between them.
    outlined([](P p) { return std::min(Ellipse(p, {32, 28}, 26, 20), Polygon(p, {{16, 40}, {28, 44}, {12, 58}})); }, w);
    for (float x : {20.f, 32.f, 44.f}) pm.Fill([&](P p) { return Circle(p, {x, 28}, 3.5f); }, H(0x5B6CFF));
  } else if (n == "rank") {
    outlined([](P p) { return std::min({std::max(Circle(p, {32, 20}, 20), p.y - 20), Box(p, {32, 30}, 20, 10, 8), Box(p, {32, 44}, 5, 8), Box(p, {32, 54}, 14, 5, 2)}); }, kGold);
  } else if (n == "ad") {
    outlined([](P p) { return Box(p, {32, 32}, 26, 20, 6); }, H(0xFF4D6D));
    pm.Fill([](P p) { return Polygon(p, {{26, 20}, {44, 32}, {26, 44}}); }, w);
  } else if (n == "auto") {
    // The bracketed std::max is the quarter with x up to 32 and y from 26 down. Taking it away
    // opens the ring at the lower left; the arrow head is added at the upper right.
    pm.Fill([](P p) { return std::max(std::fabs(Circle(p, {32, 32}, 20)) - 4, -std::max(p.x - 32, 26 - p.y)); }, w);
    pm.Fill([](P p) { return Polygon(p, {{42, 14}, {58, 26}, {40, 34}}); }, w);
  } else if (n == "battery") {
    outlined([](P p) { return std::min(Box(p, {30, 32}, 22, 14, 3), Box(p, {55, 32}, 3, 6, 1)); }, H(0x3A4172));
    pm.Fill([](P p) { return Box(p, {24, 32}, 13, 9, 1); }, H(0x3CCF7A));
  } else if (n == "close") pm.Fill([](P p) { return std::min(Capsule(p, {16, 16}, {48, 48}, 5), Capsule(p, {48, 16}, {16, 48}, 5)); }, w);
  else if (n == "back") pm.Fill([](P p) { return std::min(Capsule(p, {40, 12}, {20, 32}, 5), Capsule(p, {20, 32}, {40, 52}, 5)); }, w);
  else if (n == "gift") {
    outlined([](P p) { return Box(p, {32, 40}, 22, 18, 3); }, H(0xFF4D6D));
    pm.Fill([](P p) { return std::min(Box(p, {32, 40}, 5, 18), Box(p, {32, 26}, 24, 5, 2)); }, kGold);
    pm.Fill([](P p) { return std::min(Circle(p, {24, 16}, 7), Circle(p, {40, 16}, 7)); }, kGold);
  } else if (n == "info") {
    outlined([](P p) { return Circle(p, {32, 32}, 26); }, H(0x4DA3FF));
    pm.Fill([](P p) { return std::min(Circle(p, {32, 18}, 4.5f), Box(p, {32, 38}, 4, 12, 2)); }, w);
  } else if (n == "sword") {
    outlined([](P p) { return Polygon(p, {{12, 52}, {46, 10}, {56, 8}, {54, 18}, {16, 56}}); }, H(0xDDE3F0));
    pm.Fill([](P p) { return Capsule(p, {12, 40}, {26, 54}, 4); }, kGold);
  } else if (n == "shield")
    outlined([](P p) { return Polygon(p, {{32, 6}, {56, 14}, {52, 40}, {32, 58}, {12, 40}, {8, 14}}); }, H(0x4DA3FF));
  else if (n == "heart")
    outlined([](P p) { return std::min({Circle(p, {22, 24}, 14), Circle(p, {42, 24}, 14), Polygon(p, {{9, 30}, {55, 30}, {32, 56}})}); }, H(0xFF4D6D));
  else if (n == "clock") {
    outlined([](P p) { return Circle(p, {32, 32}, 26); }, w);
    pm.Fill([](P p) { return std::min(Capsule(p, {32, 32}, {32, 14}, 3), Capsule(p, {32, 32}, {44, 38}, 3)); }, ink);
  } else return false;
  return true;
}

void PaintMenu(Pixmap& pm, int i) {
  Color w = kWhite;
  // Indexes 0 to 6 have their own picture, and other values fall to the three dots.
  switch (i) {
    case 0: PaintPerson(pm, w); break;
    case 1: pm.Fill([](P p) { return Polygon(p, {{38, 4}, {14, 36}, {30, 36}, {24, 60}, {50, 26}, {34, 26}}); }, H(0xFFC93C)); break;
    case 2:
      pm.Fill([](P p) { return Polygon(p, {{10, 48}, {44, 8}, {54, 6}, {52, 16}, {16, 54}}); }, H(0xDDE3F0));
      pm.Fill([](P p) { return Polygon(p, {{40, 30}, {60, 36}, {56, 52}, {44, 60}, {32, 52}, {30, 36}}); }, H(0x4DA3FF));
      break;
    case 3:
      pm.Fill([](P p) { return std::fabs(Circle(p, {32, 32}, 22)) - 4; }, H(0xB36BFF));
      pm.Fill(Poly{StarPoints({32, 32}, 14, 6, 4)}, w);
      break;
    case 4:
      // The lower half of the ring lies inside the box, which begins at y = 22, so just the upper
      // half shows, as a handle.
      pm.Fill([](P p) { return std::min(Box(p, {32, 40}, 22, 18, 5), std::fabs(Circle(p, {32, 22}, 10)) - 3); }, H(0xFF9F43));
      break;
    case 5:
      // An arch less a smaller arch. Both end at y = 60, so the opening runs right down to the
      // foot.
      pm.Fill([](P p) { return std::max(std::min(Circle(p, {32, 28}, 22), Box(p, {32, 44}, 22, 16)), -std::min(Circle(p, {32, 32}, 10), Box(p, {32, 46}, 10, 14))); }, H(0xA9AED6));
      break;
    case 6:
      pm.Fill([](P p) { return Box(p, {32, 32}, 20, 26, 4); }, H(0xF4E8D0));
      for (int k = 0; k < 3; ++k) pm.Fill([&](P p) { return Box(p, {34, 18.f + k * 14}, 12, 2.5f); }, H(0x6B7099));
      break;
    default:
      for (float x : {16.f, 32.f, 48.f}) pm.Fill([&](P p) { return Circle(p, {x, 32}, 6); }, w);
      break;
  }
}

// ---- effects --------------------------------------------------------------------------
bool PaintFx(Pixmap& pm, std::string_view n) {
  // The name still has its "fx_" prefix here, unlike in PaintIcon. The centre follows the pixmap's
  // size, but several effects also use fixed points and so depend on their own sprite size.
  float cx = pm.w() / 2.f, cy = pm.h() / 2.f;
  if (n == "fx_hit") {
    pm.Fill(Poly{StarPoints({cx, cy}, 58, 18, 8)}, RGrad({cx, cy}, 58, H(0xFFFFFF), H(0xFFC93C, 0.6f)));
  } else if (n == "fx_crit") {
    pm.Fill(Poly{StarPoints({cx, cy}, 62, 24, 10, 0.2f)}, RGrad({cx, cy}, 62, H(0xFFF2A0), H(0xFF4D2E, 0.7f)));
  } else if (n == "fx_slash") {
    // A second ellipse, set 18 pixels lower, is taken out of the first and leaves an arc along the
    // top. Its colour is strongest at x = 96 and fades to both sides: at x = 48 the mix is half.
    pm.Fill([](P p) { return std::max(Ellipse(p, {96, 70}, 90, 60), -Ellipse(p, {96, 88}, 86, 62)); },
            [](P p) { return Mix(H(0xBFD8FF, 0.1f), H(0xFFFFFF), std::clamp(1 - std::fabs(p.x - 96) / 96, 0.f, 1.f)); });
  } else if (n == "fx_levelup") {
    pm.Fill([&](P p) { return std::fabs(Circle(p, {cx, cy}, 60)) - 5; }, H(0xFFC93C, 0.9f));
    pm.Fill([&](P p) { return Polygon(p, {{cx, 30}, {cx + 30, 70}, {cx + 12, 70}, {cx + 12, 120}, {cx - 12, 120}, {cx - 12, 70}, {cx - 30, 70}}); }, VGrad(H(0xFFF6C0), H(0xFFC93C), 30, 120));
  } else if (n == "fx_spark") {
    pm.Fill(Poly{StarPoints({cx, cy}, 15, 3, 4)}, kWhite);
  } else if (n == "fx_smoke") {
    pm.Fill([](P p) { return std::min({Circle(p, {36, 56}, 24), Circle(p, {58, 44}, 28), Circle(p, {62, 64}, 20)}); }, H(0xC8CCE0, 0.7f));
  } else if (n == "fx_glow") {
    // The gradient reaches zero opacity at the radius where the disc ends, so the glow has no
    // visible rim.
    pm.Fill([&](P p) { return Circle(p, {cx, cy}, 31); }, RGrad({cx, cy}, 31, H(0xFFFFFF), H(0xFFFFFF, 0)));
  } else if (n == "fx_shadow") {
    // The gradient is round while the shape is flat, so the shadow fades mainly towards its left
    // and right ends.
    pm.Fill([&](P p) { return Ellipse(p, {cx, cy}, 46, 14); }, RGrad({cx, cy}, 46, H(0x000000, 0.45f), H(0x000000, 0.05f)));
  } else if (n == "fx_heal") {
    pm.Fill([&](P p) { return Circle(p, {cx, cy}, 60); }, RGrad({cx, cy}, 60, H(0x3CCF7A, 0.6f), H(0x3CCF7A, 0)));
    pm.Fill([&](P p) { return std::min(Box(p, {cx, cy}, 10, 32, 4), Box(p, {cx, cy}, 32, 10, 4)); }, H(0xE8FFE8));
  } else if (n == "fx_fire") {
    pm.Fill([](P p) { return std::min(Circle(p, {64, 86}, 34), Polygon(p, {{30, 84}, {46, 30}, {58, 56}, {66, 8}, {82, 52}, {92, 36}, {98, 84}})); }, VGrad(H(0xFFF2A0), H(0xFF4D2E), 10, 120));
  } else if (n == "fx_ice") {
    for (int i = 0; i < 5; ++i) {
      // Five shards from -1 to 1 radian, half a radian apart, fan out from (64, 110). The middle
      // one has its tip at (64, 14).
      float a = -1.0f + i * 0.5f;
      pm.Fill([&](P p) { return Polygon(p, {{64, 110}, {64 + std::sin(a) * 70 - 8, 110 - std::cos(a) * 70}, {64 + std::sin(a) * 96, 110 - std::cos(a) * 96}, {64 + std::sin(a) * 70 + 8, 110 - std::cos(a) * 70}}); }, VGrad(H(0xFFFFFF), H(0x4DD0FF, 0.8f), 10, 110));
    }
  } else if (n == "fx_lightning") {
    pm.Fill([](P p) { return Polygon(p, {{60, 0}, {24, 92}, {48, 92}, {30, 192}, {76, 80}, {52, 80}, {72, 0}}); }, VGrad(H(0xFFFFFF), H(0xFFE04D), 0, 192));
  } else if (n == "fx_explosion") {
    pm.Fill(Poly{StarPoints({cx, cy}, 92, 56, 12)}, RGrad({cx, cy}, 92, H(0xFFF2A0), H(0xFF4D2E, 0.5f)));
    pm.Fill([&](P p) { return Circle(p, {cx, cy}, 36); }, RGrad({cx, cy}, 36, H(0xFFFFFF), H(0xFFF2A0, 0.6f)));
  } else if (n == "fx_ring") {
    pm.Fill([&](P p) { return std::fabs(Circle(p, {cx, cy}, 54)) - 6; }, kWhite);
  } else if (n == "fx_spinner") {
    // A ring with a quarter left out and a bright head, so that its turning shows.
    auto arc = [&](P p) {
      const float ring = std::fabs(Circle(p, {cx, cy}, 50)) - 8;
      const float a = std::atan2(p.y - cy, p.x - cx);  // 0 right, pi/2 down
      // Angles between -pi/2 and 0 are the upper right quarter. There the angle to the nearer end,
      // times the radius 50, gives roughly the distance in pixels, and a positive value is
      // outside, so std::max opens the ring. Elsewhere the huge negative number lets the ring's
      // own distance win.
      const float gap = a > -1.5708f && a < 0 ? std::min(-a, a + 1.5708f) * 50 : -1e9f;
      return std::max(ring, gap);
    };
    pm.Fill(arc, kWhite.WithAlpha(0.55f));
    // The head sits at the top, where the gap begins, and caps that end of the ring.
    pm.Fill([&](P p) { return Circle(p, {cx, cy - 50}, 11); }, kWhite);
  } else if (n == "fx_coin") {
    PaintCoin(pm, kGold, cx, cy, 20);
  } else return false;
  return true;
}

// ---- widgets --------------------------------------------------------------------------
void PaintButton(Pixmap& pm, Color c, float r) {
  // The lip is set 1 pixel down and the face 1 pixel up, both the same size, so 2 pixels of the
  // darker colour show along the bottom.
  float w = pm.w() / 2.f, h = pm.h() / 2.f;
  pm.Fill([&](P p) { return Box(p, {w, h + 1}, w - 1, h - 2, r); }, Shade(c, 0.6f));  // bottom lip
  pm.Fill([&](P p) { return Box(p, {w, h - 1}, w - 1, h - 2, r); }, VGrad(Shade(c, 1.15f), c, 0, pm.h() * 0.6f));
  // A faint shine on the upper part of the face, 4 pixels further in. Its corner radius is `r -
  // 4`, so `r` should be at least 4.
  pm.Fill([&](P p) { return std::max(Box(p, {w, h - 1}, w - 5, h - 6, r - 4), p.y - h * 0.55f); }, kWhite.WithAlpha(0.12f));
}

void PaintFrame(Pixmap& pm, Color fill, Color edge, float r, float ew) {
  float w = pm.w() / 2.f, h = pm.h() / 2.f;
  // The whole box is filled with the edge colour, then the inside is laid over it, smaller by `ew`
  // on each side. Its radius shrinks by `ew` too, 16 to 14 for a panel, so the border stays
  // equally thick round the corners; std::max stops the radius from going below zero.
  pm.Fill([&](P p) { return Box(p, {w, h}, w - 0.5f, h - 0.5f, r); }, edge);
  pm.Fill([&](P p) { return Box(p, {w, h}, w - 0.5f - ew, h - 0.5f - ew, std::max(r - ew, 0.f)); }, fill);
}

bool PaintWidget(Pixmap& pm, std::string_view n) {
  // Widgets may be stretched as nine-slices, so a corner radius must fit within the sprite's
  // border, or the rounded part would be stretched with the middle. Unknown names return false.
  if (n == "btn_primary") PaintButton(pm, H(0x5B6CFF), 14);
  else if (n == "btn_secondary") PaintButton(pm, H(0x3A4172), 14);
  else if (n == "btn_confirm") PaintButton(pm, H(0x3CCF7A), 14);
  else if (n == "btn_danger") PaintButton(pm, H(0xE5484D), 14);
  else if (n == "btn_gold") PaintButton(pm, H(0xFFB020), 14);
  else if (n == "btn_tab") PaintFrame(pm, kInset, kEdge, 14, 2);
  else if (n == "btn_tab_on") PaintButton(pm, H(0x5B6CFF), 14);
  else if (n == "btn_round") {
    pm.FillOutlined([](P p) { return Circle(p, {48, 48}, 44); }, VGrad(Shade(kPanel, 1.1f), kInset, 4, 92), kEdge, 3);
  } else if (n == "btn_close") {
    pm.FillOutlined([](P p) { return Circle(p, {28, 28}, 24); }, H(0xE5484D), Shade(H(0xE5484D), 0.5f), 2);
    pm.Fill([](P p) { return std::min(Capsule(p, {19, 19}, {37, 37}, 3.5f), Capsule(p, {37, 19}, {19, 37}, 3.5f)); }, kWhite);
  } else if (n == "frame_panel") PaintFrame(pm, kPanel, kEdge, 16, 2);
  else if (n == "frame_popup") PaintFrame(pm, kPanel, H(0x5B6CFF), 20, 3);
  else if (n == "frame_slot") PaintFrame(pm, kInset, kEdge, 12, 2);
  else if (n == "frame_inset") PaintFrame(pm, kInset, kInset, 12, 0);
  else if (n == "frame_pill") PaintFrame(pm, H(0x000000, 0.75f), H(0x000000, 0.75f), 22, 0);
  else if (n == "gauge_bg") PaintFrame(pm, H(0x14172E), kEdge, 9, 2);
  else if (n == "gauge_fill") {
    pm.Fill([](P p) { return Box(p, {32, 10}, 31.5f, 9.5f, 9); }, VGrad(H(0xFFFFFF), H(0xD8DCEC), 0, 20));
    pm.Fill([](P p) { return std::max(Box(p, {32, 10}, 28, 6, 6), p.y - 8); }, H(0xFFFFFF, 0.5f));
  } else if (n == "gauge_hp") {
    pm.Fill([](P p) { return Box(p, {32, 10}, 31.5f, 9.5f, 9); }, VGrad(H(0xFF6B6B), H(0xC8283A), 0, 20));
  } else if (n == "reddot") {
    pm.FillOutlined([](P p) { return Circle(p, {12, 12}, 8.5f); }, H(0xFF3B30), kWhite, 2);
  } else if (n == "dim") {
    pm.Fill([](P) { return -1.f; }, H(0x000000));
  } else if (n.substr(0, 12) == "frame_grade_") {
    // The grade is read from the last character alone, so it must be a single digit from 0 to 5 to
    // fit kGrade.
    int g = n.back() - '0';
    PaintFrame(pm, kInset, kGrade[g], 12, 3);
    // The tint starts clear at y = 20 and grows to about a third towards the bottom. The box
    // begins 5 pixels in, so it stays inside the 3 pixel border.
    pm.Fill([](P p) { return Box(p, {48, 48}, 43, 43, 9); }, VGrad(kGrade[0].WithAlpha(0), kGrade[g].WithAlpha(0.35f), 20, 96));
  } else return false;
  return true;
}

bool TwoIndexes(std::string_view s, int& a, int& b) {
  // Splits at the first underscore, so "2_1" gives 2 and 1. The first number may already be stored
  // when the second fails, so callers must go by the result.
  size_t u = s.find('_');
  return u != std::string_view::npos && sprites::ParseIndex(s.substr(0, u), 0, 99, a) && sprites::ParseIndex(s.substr(u + 1), 0, 99, b);
}

}  // namespace

// ---- dispatch -------------------------------------------------------------------------
bool PaintSprite(std::string_view name, art::Pixmap& pm) {
  // This test comes before any table is read. The parsing below accepts numbers up to 99, far more
  // than the tables have rows, so the limits of each family have to be kept by Known.
  if (!sprites::Known(name)) return false;
  // Gives what follows the prefix, or an empty view when the prefix does not match or nothing
  // follows it. The callers treat both as no match.
  auto tail = [&](std::string_view p) -> std::string_view { return name.substr(0, p.size()) == p ? name.substr(p.size()) : std::string_view{}; };
  int a = 0, b = 0;
  // Stores the number in `a` on a match. The prefixes end in an underscore, so "skillbook_3" is
  // not taken for a "skill_" name.
  auto idx = [&](std::string_view p) { return !tail(p).empty() && sprites::ParseIndex(tail(p), 0, 99, a); };
  // The first branch that matches paints. For "enemy_2_1" that is the creature of map 2 with shape
  // 1, the horns. For "boss_2" the shape is (2 + 1) % 4 = 3, the spikes, on a larger figure. A
  // name that no prefix takes ends in PaintWidget, which can still refuse it.
  if (idx("hero_")) PaintHero(pm, a);
  else if (!tail("enemy_").empty() && TwoIndexes(tail("enemy_"), a, b)) PaintCreature(pm, H(kMap[a].creature), b, 1, false);
  else if (idx("boss_")) PaintCreature(pm, Shade(H(kMap[a].creature), 0.85f), (a + 1) % 4, 192.f / 112.f, true);
  else if (name == "dragon") PaintDragon(pm);
  else if (name == "mountain") PaintMountain(pm);
  else if (idx("mountain_piece_")) PaintMountainPiece(pm, a);
  else if (idx("promotion_grade_")) PaintPromotionGrade(pm, a);
  else if (!tail("altar_dragon_").empty()) PaintAltarDragon(pm, tail("altar_dragon_")[0] - '0', name.ends_with("_att"));
  else if (idx("sky_")) PaintSky(pm, a);
  else if (idx("hills_")) PaintHills(pm, a);
  else if (idx("ground_")) PaintGround(pm, a);
  else if (idx("cloud_")) PaintCloud(pm, a);
  else if (!tail("item_").empty() && TwoIndexes(tail("item_"), a, b)) PaintItem(pm, a, b);
  else if (idx("weapon_")) PaintWeapon(pm, a);
  else if (idx("skill_")) PaintSkill(pm, a);
  else if (idx("menu_")) PaintMenu(pm, a);
  else if (idx("skillbook_")) PaintSkillBook(pm, a);
  else if (idx("artifact_")) PaintArtifact(pm, a);
  else if (idx("ticket_")) PaintTicket(pm, a);
  else if (!tail("icon_").empty()) return PaintIcon(pm, tail("icon_"));
  else if (!tail("fx_").empty()) return PaintFx(pm, name);
  else return PaintWidget(pm, name);
  // Reached after the painters that return nothing; icons, effects and widgets have returned their
  // own result by then.
  return true;
}

void PaintPlaceholder(art::Pixmap& pm) {
  // Sized from the pixmap, since it may stand in for a sprite of any shape. At 64 by 64 the corner
  // radius is 9.6 and the stroke runs from (16, 48) to (48, 16).
  float w = pm.w() / 2.f, h = pm.h() / 2.f;
  PaintFrame(pm, kInset, H(0x6B7099), std::min(w, h) * 0.3f, 2);
  pm.Fill([&](P p) { return Capsule(p, {w * 0.5f, h * 1.5f}, {w * 1.5f, h * 0.5f}, 2); }, H(0x6B7099));
}

}  // namespace engine::sdl
