// Text measurement with the game font (SDL2_ttf without any window), so layout is the same
// in the window and headless. Falls back to an estimate when no font file is found.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

namespace TextMetrics {
// Finds the font (setting, then the usual font folders). Returns false when none is found.
bool Init(const std::string& regularPath = {}, const std::string& boldPath = {});
bool HasFont();
const std::string& FontPath(bool bold);
// Width and height of one line in reference pixels.
Vec2 Measure(std::string_view utf8, int size, bool bold = false);
int LineHeight(int size, bool bold = false);
// Breaks text into lines no wider than maxWidth (word wrap, CJK may break anywhere).
std::vector<std::string> Wrap(std::string_view utf8, int size, bool bold, float maxWidth);
// One line cut to maxWidth with "..." where it is wider: the start kept, or with keepEnd the
// end (an input field shows what is being typed). Unchanged when it fits.
std::string Ellipsize(std::string_view utf8, int size, bool bold, float maxWidth, bool keepEnd = false);
// Per-glyph layout: one entry per UTF-16 code unit of the text (the two units of a surrogate pair
// share one box), left-aligned lines from y 0 down, wrapped at maxWidth (0: no wrap) at spaces,
// or anywhere in Han text, or inside a word longer than the line. A '\n' ends a line. Each
// U+E000 takes the next width of `placeholders` (inline images), else the font size.
// Neighbours on a line are kerned as the font says, as the window's renderer draws them.
struct GlyphBox {
  float x = 0, y = 0, w = 0;
  int line = 0;
  float kern = 0;  // the font's kerning against the glyph before on the line
};
struct GlyphLayout {
  std::vector<GlyphBox> glyphs;
  float lineHeight = 0;
  int lines = 1;
  float width = 0;
};
GlyphLayout LayoutGlyphs(std::string_view utf8, int size, bool bold, float maxWidth,
                         const std::vector<float>& placeholders = {});
void Shutdown();
}  // namespace TextMetrics

}  // namespace engine
