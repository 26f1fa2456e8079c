// Text textures: one TTF font per (pixel size, bold, outline) and one texture per
// (text, pixel size, bold, outline). Glyphs are rendered white and coloured at draw time, so a
// colour or alpha change never re-renders; a changed text renders once.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

namespace engine::sdl {

struct TextTexture {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  int64_t lastUsed = 0;
  ~TextTexture() {
    if (tex) SDL_DestroyTexture(tex);
  }
};
using TextTexturePtr = std::shared_ptr<TextTexture>;

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* r);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  TTF_Font* Font(int px, bool bold, int outline = 0);
  int LineSkip(int px, bool bold);
  // The texture of one line piece; nullptr for empty text or without a font.
  TextTexturePtr Get(const std::string& text, int px, bool bold, int outline = 0);
  // Drops textures nobody holds that were not asked for recently.
  void Trim(int64_t frame);
  size_t Size() const { return cache_.size(); }

  int64_t renders = 0;  // TTF renders since start
  int64_t lookups = 0;  // Get calls since start
  int64_t frame = 0;

 private:
  struct Key {
    std::string text;
    int px;
    bool bold;
    int outline;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.px) * 1315423911u) ^
             (k.bold ? 0x9e3779b9u : 0u) ^ (static_cast<size_t>(k.outline) << 20);
    }
  };
  SDL_Renderer* renderer_;
  bool ttf_ = false;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::unordered_map<Key, TextTexturePtr, KeyHash> cache_;
};

}  // namespace engine::sdl
