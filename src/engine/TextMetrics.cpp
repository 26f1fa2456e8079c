// Text metrics with SDL2_ttf only (TTF_Init, no SDL video), so headless layout equals the
// window's. Depends on: SDL2_ttf, platform/Settings. Fonts: the setting's path when SDL2_ttf
// opens it (a failure is logged), else NanumGothic in the usual folders; without a font every
// answer is an estimate.
#include "engine/TextMetrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <string>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace engine::TextMetrics {
namespace {

struct State {
  bool tried = false;
  bool ttf = false;
  std::string regular, bold;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
};
State& S() {
  static State s;
  return s;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string Search(const char* file) {
  std::vector<std::string> dirs = {"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum",
                                   "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                                   "/usr/share/fonts/truetype"};
  if (const char* home = std::getenv("HOME")) {
    dirs.push_back(std::string(home) + "/.local/share/fonts");
    dirs.push_back(std::string(home) + "/.fonts");
  }
  for (auto& d : dirs)
    if (Exists(d + "/" + file)) return d + "/" + file;
  return {};
}

// Empty when SDL2_ttf opens the file, else why it does not.
std::string OpenError(const std::string& path) {
  if (!Exists(path)) return "no such file";
  TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
  if (!f) return TTF_GetError();
  TTF_CloseFont(f);
  return {};
}

// The first wanted font that opens, else the system one. A wanted font that fails (missing,
// or a file that is not a font) is logged here, once per Init: without this check every
// size would fail to open later and the game would show no text at all.
std::string Pick(std::initializer_list<std::string> wanted, const char* systemFile) {
  for (const std::string& p : wanted) {
    if (p.empty()) continue;
    std::string why = OpenError(p);
    if (why.empty()) return p;
    platform::LogWarn("text: the font \"" + p + "\" cannot be opened (" + why + "); using the system " + systemFile);
  }
  std::string found = Search(systemFile);
  return !found.empty() && OpenError(found).empty() ? found : std::string();
}

TTF_Font* Font(int size, bool bold) {
  State& s = S();
  if (!s.tried) Init();
  if (!s.ttf || size <= 0) return nullptr;
  auto key = std::make_pair(size, bold);
  auto it = s.fonts.find(key);
  if (it != s.fonts.end()) return it->second;
  const std::string& path = bold && !s.bold.empty() ? s.bold : s.regular;
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (f && bold && s.bold.empty()) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  s.fonts[key] = f;  // a failed open stays null so it is not retried every call
  return f;
}

// Decodes one UTF-8 code point at i and advances i; bad bytes count as one character.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  unsigned char c = s[i];
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + n > s.size()) n = 1;
  uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
  i += n;
  return cp;
}

bool IsWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
         (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFF60);
}
// Han and kana break between any two characters; Korean breaks at spaces like Latin.
bool BreaksAnywhere(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF && !(cp >= 0x3130 && cp <= 0x318F)) ||
         (cp >= 0xF900 && cp <= 0xFAFF);
}

float EstimateWidth(std::string_view s, int size) {
  float w = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = NextCodepoint(s, i);
    w += IsWide(cp) ? size * 0.92f : (cp == ' ' ? size * 0.28f : size * 0.52f);
  }
  return w;
}

}  // namespace

void ClearGlyphCaches();

bool Init(const std::string& regularPath, const std::string& boldPath) {
  ClearGlyphCaches();
  State& s = S();
  for (auto& [k, f] : s.fonts)
    if (f) TTF_CloseFont(f);
  s.fonts.clear();
  s.tried = true;
  s.regular.clear();
  s.bold.clear();
  if (!s.ttf) {
    if (TTF_Init() != 0) {
      platform::LogWarn(std::string("text: TTF_Init failed: ") + TTF_GetError());
      return false;
    }
    s.ttf = true;
  }
  const auto& set = platform::Settings::Get();
  s.regular = Pick({regularPath, set.fontPath}, "NanumGothic.ttf");
  s.bold = Pick({boldPath, set.fontBoldPath}, "NanumGothicBold.ttf");
  if (s.regular.empty() && !s.bold.empty()) s.regular = s.bold;
  if (s.regular.empty()) {
    platform::LogWarn("text: no NanumGothic font found; text sizes are estimated");
    return false;
  }
  return true;
}

bool HasFont() {
  if (!S().tried) Init();
  return S().ttf && !S().regular.empty();
}

const std::string& FontPath(bool bold) {
  if (!S().tried) Init();
  return bold && !S().bold.empty() ? S().bold : S().regular;
}

Vec2 Measure(std::string_view utf8, int size, bool bold) {
  if (utf8.empty()) return {0, static_cast<float>(LineHeight(size, bold))};
  if (TTF_Font* f = Font(size, bold)) {
    int w = 0, h = 0;
    thread_local std::string tmp;  // the font wants a terminated text; kept to allocate once
    tmp.assign(utf8);
    if (TTF_SizeUTF8(f, tmp.c_str(), &w, &h) == 0)
      return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
  }
  return {EstimateWidth(utf8, size), static_cast<float>(LineHeight(size, bold))};
}

int LineHeight(int size, bool bold) {
  if (TTF_Font* f = Font(size, bold)) return TTF_FontLineSkip(f);
  return static_cast<int>(size * 1.2f + 0.5f);
}

// Lines are consecutive pieces of the input; the one space or newline at a break is dropped.
std::string Ellipsize(std::string_view text, int size, bool bold, float maxWidth, bool keepEnd) {
  if (Measure(text, size, bold).x <= maxWidth) return std::string(text);
  static constexpr std::string_view kDots = "...";
  auto lead = [](unsigned char c) { return (c & 0xC0) != 0x80; };
  // Binary search over code-point cuts for the longest piece that fits with the dots.
  std::vector<size_t> cuts;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || lead(static_cast<unsigned char>(text[i]))) cuts.push_back(i);
  auto piece = [&](size_t k) {
    std::string out;
    if (keepEnd) {
      out = std::string(kDots);
      out += text.substr(cuts[cuts.size() - 1 - k]);
    } else {
      out = std::string(text.substr(0, cuts[k]));
      out += kDots;
    }
    return out;
  };
  size_t lo = 0, hi = cuts.size() - 1;  // piece(lo) fits or is the shortest
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (Measure(piece(mid), size, bold).x <= maxWidth) lo = mid;
    else hi = mid - 1;
  }
  return piece(lo);
}

std::vector<std::string> Wrap(std::string_view text, int size, bool bold, float maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (maxWidth <= 0 || Measure(para, size, bold).x <= maxWidth) {
      lines.emplace_back(para);
    } else {
      size_t ls = 0;  // start of the current line within para
      while (ls < para.size()) {
        size_t lastBreak = std::string_view::npos;  // end of the last piece that fits
        size_t lastSkip = 0;                        // bytes skipped after it (the space)
        size_t i = ls, fitEnd = ls;
        while (i < para.size()) {
          size_t cs = i;
          uint32_t cp = NextCodepoint(para, i);
          if (Measure(para.substr(ls, i - ls), size, bold).x > maxWidth && cs > ls) break;
          fitEnd = i;
          if (cp == ' ') { lastBreak = cs; lastSkip = 1; }
          else if (BreaksAnywhere(cp)) { lastBreak = i; lastSkip = 0; }
        }
        if (fitEnd >= para.size()) {
          lines.emplace_back(para.substr(ls));
          break;
        }
        size_t end = (lastBreak != std::string_view::npos && lastBreak > ls) ? lastBreak : fitEnd;
        size_t skip = (end == lastBreak) ? lastSkip : 0;
        if (end == fitEnd && fitEnd < para.size() && para[fitEnd] == ' ') skip = 1;
        lines.emplace_back(para.substr(ls, end - ls));
        ls = end + skip;
      }
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

namespace {

// Per-size caches of advances and pair kerning (the window's renderer applies the same pairs).
struct GlyphCache {
  std::unordered_map<uint64_t, float> advance;
  std::unordered_map<uint64_t, float> kerning;
};
struct GlyphCaches {
  std::map<std::pair<int, bool>, GlyphCache> bySize;
  std::pair<int, bool> lastKey{-1, false};
  GlyphCache* last = nullptr;
};
GlyphCaches& Caches() {
  static GlyphCaches c;
  return c;
}
GlyphCache& Cache(int size, bool bold) {
  GlyphCaches& c = Caches();
  if (!c.last || c.lastKey != std::make_pair(size, bold)) {
    c.lastKey = {size, bold};
    c.last = &c.bySize[c.lastKey];
  }
  return *c.last;
}

float Advance(GlyphCache& cache, uint32_t cp, int size, bool bold) {
  auto it = cache.advance.find(cp);
  if (it != cache.advance.end()) return it->second;
  float w = -1;
  if (TTF_Font* f = Font(size, bold)) {
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) w = static_cast<float>(adv);
  }
  if (w < 0) {
    w = IsWide(cp) ? size * 0.92f : (cp == ' ' ? size * 0.28f : size * 0.52f);
  }
  cache.advance.emplace(cp, w);
  return w;
}

// The font's kerning between two neighbours on a line (0 without a font or a pair).
float Kerning(GlyphCache& cache, uint32_t prev, uint32_t cp, int size, bool bold) {
  const uint64_t key = (static_cast<uint64_t>(prev) << 32) | cp;
  auto it = cache.kerning.find(key);
  if (it != cache.kerning.end()) return it->second;
  float k = 0;
  if (TTF_Font* f = Font(size, bold); f && TTF_GetFontKerning(f))
    k = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, prev, cp));
  cache.kerning.emplace(key, k);
  return k;
}

}  // namespace

// Another font (or none) measures differently.
void ClearGlyphCaches() {
  Caches().bySize.clear();
  Caches().last = nullptr;
}

GlyphLayout LayoutGlyphs(std::string_view text, int size, bool bold, float maxWidth,
                         const std::vector<float>& placeholders) {
  GlyphLayout out;
  GlyphCache& cache = Cache(size, bold);
  out.lineHeight = static_cast<float>(LineHeight(size, bold));
  out.glyphs.reserve(text.size());
  std::vector<bool> trail;  // the second unit of a surrogate pair
  size_t ph = 0;
  int line = 0;
  float x = 0;
  size_t lineStart = 0;         // first glyph index of the current line
  size_t lastSpace = SIZE_MAX;  // glyph index of the last space on the line
  uint32_t prev = 0;  // the code point before on this line (0: none)
  auto place = [&](size_t from) {  // re-places glyphs from `from` at the start of a new line
    ++line;
    x = 0;
    for (size_t g = from; g < out.glyphs.size(); ++g) {
      GlyphBox& b = out.glyphs[g];
      if (trail[g]) {
        b = out.glyphs[g - 1];  // second unit of a surrogate pair
        continue;
      }
      if (g == from) b.kern = 0;  // a line's first glyph has no left neighbour
      x += b.kern;
      b.x = x;
      b.line = line;
      b.y = line * out.lineHeight;
      x += b.w;
    }
    lineStart = from;
    lastSpace = SIZE_MAX;
  };
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      out.glyphs.push_back({x, line * out.lineHeight, 0, line});
      trail.push_back(false);
      place(out.glyphs.size());
      prev = 0;
      continue;
    }
    const bool image = cp == 0xE000;
    float w = image ? (ph < placeholders.size() ? placeholders[ph++] : static_cast<float>(size)) : Advance(cache, cp, size, bold);
    float kern = (prev != 0 && !image && prev != 0xE000) ? Kerning(cache, prev, cp, size, bold) : 0.0f;
    if (maxWidth > 0 && x + kern + w > maxWidth && out.glyphs.size() > lineStart && cp != ' ') {
      size_t from = out.glyphs.size();
      if (lastSpace != SIZE_MAX && !BreaksAnywhere(cp)) from = lastSpace + 1;
      place(from);
      if (from == out.glyphs.size()) kern = 0;  // this glyph starts the new line
    }
    x += kern;
    int n = cp >= 0x10000 ? 2 : 1;
    for (int k = 0; k < n; ++k) {
      out.glyphs.push_back({x, line * out.lineHeight, w, line, kern});
      trail.push_back(k == 1);
    }
    prev = cp;
    if (cp == ' ') lastSpace = out.glyphs.size() - 1;
    else if (BreaksAnywhere(cp)) lastSpace = SIZE_MAX;
    x += w;
  }
  out.lines = line + 1;
  out.width = 0;
  for (const GlyphBox& b : out.glyphs) out.width = std::max(out.width, b.x + b.w);
  return out;
}

void Shutdown() {
  State& s = S();
  for (auto& [k, f] : s.fonts)
    if (f) TTF_CloseFont(f);
  s.fonts.clear();
  if (s.ttf) TTF_Quit();
  s.ttf = false;
  s.tried = false;
}

}  // namespace engine::TextMetrics
