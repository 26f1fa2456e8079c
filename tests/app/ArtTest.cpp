// The procedural sprite catalogue without a window: names and sizes, every name paints, grades
// colour the item icons, unknown names get the placeholder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sdl/Pixmap.h"
#include "engine/sdl/SpriteCatalogue.h"
#include "engine/SpriteNames.h"

namespace sprites = engine::sprites;
using engine::art::Pixmap;

// Checks the sprite catalogue by name: whether a name is known, which native size it reports and
// what the painter puts into a Pixmap. The name tables probe index limits and malformed names, and
// the unknown ones are expected to report 64 x 64. The paint tests read raw bytes, four to a pixel
// in rows, so pixel (x, y) starts at (y * width + x) * 4 with its alpha at + 3. No state is shared
// between tests.
TEST(SpriteNames, FamiliesResolveAndIndexesAreBounded) {
  struct Case { const char* name; bool known; int w, h; };
  const Case cases[] = {
      {"hero_0", true, 128, 128},   {"hero_7", true, 128, 128},     {"hero_8", false, 64, 64},
      {"enemy_4_3", true, 112, 112}, {"enemy_5_0", false, 64, 64},  {"enemy_0_4", false, 64, 64},
      {"boss_2", true, 192, 192},   {"item_0_0", true, 96, 96},     {"item_2_23", true, 96, 96},
      {"item_3_0", false, 64, 64},  {"item_1_24", false, 64, 64},   {"skill_0", false, 64, 64},
      {"skill_10", true, 96, 96},   {"icon_gold", true, 64, 64},    {"icon_nope", false, 64, 64},
      {"dragon", true, 320, 224},   {"reddot", true, 24, 24},       {"item_-1_0", false, 64, 64},
      {"hero_", false, 64, 64},     {"", false, 64, 64},            {"btn_primary", true, 96, 72},
  };
  for (auto& c : cases) {
    // Size alone cannot tell the two apart, as icon_gold is known and also 64 x 64, so the flag is
    // checked as well.
    EXPECT_EQ(sprites::Known(c.name), c.known) << c.name;
    engine::Vec2 s = sprites::NativeSize(c.name);
    EXPECT_EQ(s.x, c.w) << c.name;
    EXPECT_EQ(s.y, c.h) << c.name;
  }
}

// The promotion emblems and the altar's dragons, each with its attack pose.
TEST(SpriteNames, EmblemsAndAltarDragonsResolve) {
  struct Case { const char* name; bool known; int w, h; };
  // The last two names have a cut suffix and a missing index: a name has to match as a whole, not
  // just by its beginning.
  const Case cases[] = {
      {"promotion_grade_0", true, 48, 48},  {"promotion_grade_6", true, 48, 48},
      {"promotion_grade_7", false, 64, 64}, {"altar_dragon_0", true, 192, 160},
      {"altar_dragon_2_att", true, 192, 160}, {"altar_dragon_3", false, 64, 64},
      {"altar_dragon_1_at", false, 64, 64}, {"altar_dragon__att", false, 64, 64},
  };
  for (auto& c : cases) {
    EXPECT_EQ(sprites::Known(c.name), c.known) << c.name;
    engine::Vec2 s = sprites::NativeSize(c.name);
    EXPECT_EQ(s.x, c.w) << c.name;
    EXPECT_EQ(s.y, c.h) << c.name;
  }
  // The breath is drawn: the attack pose differs from the resting one.
  for (int d = 0; d < 3; ++d) {
    const std::string rest = "altar_dragon_" + std::to_string(d);
    Pixmap a(192, 160), b(192, 160);
    // A failed paint ends the test here, so the comparison never runs on an unpainted pixmap.
    ASSERT_TRUE(engine::sdl::PaintSprite(rest, a));
    ASSERT_TRUE(engine::sdl::PaintSprite(rest + "_att", b));
    EXPECT_NE(a.Bytes(), b.Bytes()) << rest;
  }
}

TEST(SpritePaint, EveryCatalogueNamePaintsVisiblePixels) {
  auto names = sprites::AllNames();
  // Guards the loop below, which would pass without checking anything on an empty list.
  EXPECT_GT(names.size(), 150u);
  for (auto& n : names) {
    // Left unset because Lookup fills them; the ASSERT leaves before they are read if it fails.
    int w, h, b;
    ASSERT_TRUE(sprites::Lookup(n, w, h, b)) << n;
    Pixmap pm(w, h);
    ASSERT_TRUE(engine::sdl::PaintSprite(n, pm)) << n;
    auto bytes = pm.Bytes();
    int visible = 0;
    // Starts at the first alpha byte and counts pixels with more than about a tenth of full
    // opacity.
    for (size_t i = 3; i < bytes.size(); i += 4) visible += bytes[i] > 25;
    // At least a fiftieth of the area must show: a 96 x 96 icon needs more than 184 such pixels, a
    // 24 x 24 one more than 11.
    EXPECT_GT(visible, w * h / 50) << n << " is nearly empty";
  }
}

TEST(SpritePaint, UnknownNamesGetThePlaceholder) {
  Pixmap pm(64, 64);
  EXPECT_FALSE(engine::sdl::PaintSprite("no_such_sprite", pm));
  // Shaped like an item name, but its indexes are out of range.
  EXPECT_FALSE(engine::sdl::PaintSprite("item_9_99", pm));
  // PaintSprite only reports the miss; the placeholder is a separate call.
  engine::sdl::PaintPlaceholder(pm);
  auto bytes = pm.Bytes();
  // Alpha of the centre pixel (32, 32), at byte 8323.
  EXPECT_GT(bytes[(32 * 64 + 32) * 4 + 3], 200);
}

// The icon's edge carries its grade colour (index / 4), whatever the kind.
TEST(SpritePaint, ItemIconsTakeTheirGradeColour) {
  const uint32_t grades[6] = {0xB0B4C8, 0x5BD16E, 0x4DA3FF, 0xB36BFF, 0xFF9F43, 0xFF4D6D};
  // The indexes reach all six grades and sit on both sides of a boundary: 3 still belongs to grade
  // 0, 4 is the first of grade 1, and 20 and 23 are the ends of grade 5.
  for (int kind = 0; kind < 3; ++kind)
    for (int index : {0, 3, 4, 9, 12, 17, 20, 23}) {
      Pixmap pm(96, 96);
      ASSERT_TRUE(engine::sdl::PaintSprite(sprites::ItemName(kind, index), pm));
      auto bytes = pm.Bytes();
      const uint8_t* p = &bytes[(48 * 96 + 1) * 4];  // left edge, halfway down
      // The start distance is above the largest possible 3 * 255, so the first grade always
      // replaces it.
      int best = -1, bestDist = 1 << 30;
      for (int g = 0; g < 6; ++g) {
        // Takes the nearest shaded grade instead of an exact match, which leaves room for rounding
        // and blending.
        engine::Color c = engine::art::Shade(engine::Color::Hex(grades[g]), 1.2f);
        int d = std::abs(p[0] - int(c.r * 255)) + std::abs(p[1] - int(c.g * 255)) + std::abs(p[2] - int(c.b * 255));
        if (d < bestDist) { bestDist = d; best = g; }
      }
      EXPECT_EQ(best, index / 4) << "item_" << kind << "_" << index;
    }
}

// The mountain's chunks resolve like the mountain, and drawn together they are the mountain:
// each solid pixel of the whole lies in exactly one chunk (the shared edges blend).
TEST(SpritePaint, MountainChunksMakeUpTheMountain) {
  for (const char* bad : {"mountain_piece_6", "mountain_piece_", "mountain_piece_-1"}) EXPECT_FALSE(sprites::Known(bad)) << bad;
  Pixmap whole(384, 256);
  ASSERT_TRUE(engine::sdl::PaintSprite("mountain", whole));
  const std::vector<uint8_t> w = whole.Bytes();
  // One counter per pixel: how many chunks paint it fully opaque.
  std::vector<int> cover(w.size() / 4, 0);
  for (int i = 0; i < sprites::kMountainPieces; ++i) {
    const std::string name = sprites::MountainPieceName(i);
    ASSERT_TRUE(sprites::Known(name));
    EXPECT_EQ(sprites::NativeSize(name), engine::Vec2(384, 256));
    Pixmap piece(384, 256);
    ASSERT_TRUE(engine::sdl::PaintSprite(name, piece));
    const std::vector<uint8_t> p = piece.Bytes();
    int solid = 0;
    for (size_t k = 0; k < cover.size(); ++k)
      if (p[k * 4 + 3] == 255) {
        ++cover[k];
        ++solid;
        EXPECT_EQ(w[k * 4 + 3], 255) << name << " paints outside the mountain at " << k;
        // One stray pixel is enough to fail; stopping here avoids a message for each further one.
        if (w[k * 4 + 3] != 255) break;
      }
    // Without this an empty chunk would pass, since it neither overlaps nor strays outside.
    EXPECT_GT(solid, 1000) << name;
  }
  int solidWhole = 0, once = 0;
  for (size_t k = 0; k < cover.size(); ++k) {
    if (w[k * 4 + 3] != 255) continue;
    ++solidWhole;
    if (cover[k] == 1) ++once;
    EXPECT_LE(cover[k], 1) << "chunks overlap at " << k;
    if (cover[k] > 1) break;
  }
  // Seam pixels that are partly transparent in every chunk have a count of 0, hence 97 percent and
  // not all: of 50000 solid pixels more than 48500 must be covered once.
  EXPECT_GT(once, solidWhole * 97 / 100) << "only the seams between chunks may blend";
}
