/*
 * Renders UTF-8 text into SDL textures and reuses them. Get answers from the cache or, on a miss,
 * takes a font from Font, renders and stores the result. Get stamps entries with the frame field
 * and Trim compares them with its argument, so both must follow one count.
 */
#include "engine/sdl/TextCache.h"

#include "engine/TextMetrics.h"
#include "platform/Log.h"

namespace engine::sdl {

TextCache::TextCache(SDL_Renderer* r) : renderer_(r) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) platform::LogWarn(std::string("text: TTF_Init failed: ") + TTF_GetError());
}

TextCache::~TextCache() {
  cache_.clear();
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  // Fonts must be closed before TTF_Quit shuts the library down.
  if (ttf_) TTF_Quit();
}

TTF_Font* TextCache::Font(int px, bool bold, int outline) {
  if (!ttf_ || px <= 0 || !TextMetrics::HasFont()) return nullptr;
  auto key = std::make_tuple(px, bold, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = TextMetrics::FontPath(bold);
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (f) {
    // Bold is synthesised only when both weights share one font file.
    if (bold && path == TextMetrics::FontPath(false)) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  // A failed open is stored as null too, so it isn't retried.
  fonts_[key] = f;
  return f;
}

int TextCache::LineSkip(int px, bool bold) {
  if (TTF_Font* f = Font(px, bold)) return TTF_FontLineSkip(f);
  // Without a font, 1.2 times the size, rounded: 16 gives 19.
  return static_cast<int>(px * 1.2f + 0.5f);
}

TextTexturePtr TextCache::Get(const std::string& text, int px, bool bold, int outline) {
  if (text.empty()) return nullptr;
  ++lookups;
  Key key{text, px, bold, outline};
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second->lastUsed = frame;
    return it->second;
  }
  TTF_Font* f = Font(px, bold, outline);
  if (!f) return nullptr;
  ++renders;
  auto t = std::make_shared<TextTexture>();
  t->lastUsed = frame;
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
    t->tex = SDL_CreateTextureFromSurface(renderer_, s);
    t->w = s->w;
    t->h = s->h;
    SDL_FreeSurface(s);
    if (t->tex) SDL_SetTextureBlendMode(t->tex, SDL_BLENDMODE_BLEND);
  }
  // A failed render is also cached, with null tex.
  cache_.emplace(std::move(key), t);
  return t;
}

void TextCache::Trim(int64_t now) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 means only the cache holds it; age 300 stays, 301 goes.
    if (it->second.use_count() == 1 && now - it->second->lastUsed > 300)
      it = cache_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine::sdl
