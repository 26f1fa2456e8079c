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
void Shutdown();
}  // namespace TextMetrics

}  // namespace engine
