// The sprite catalogue: procedural art (SpritePaint.cpp) uploaded to SDL textures on first
// use, one place keyed by sprite name. Each sprite also gets a white silhouette for the hit
// flash. Unknown names get a neutral placeholder, never a failure.
#pragma once
#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::art { class Pixmap; }

namespace engine::sdl {

struct SpriteTexture {
  SDL_Texture* tex = nullptr;
  SDL_Texture* white = nullptr;  // same alpha, white colour
  int w = 0, h = 0;              // natural size (pixels = reference units)
  int border = 0;                // nine-slice border
  bool placeholder = false;
};

// Paints a catalogue sprite into pm (sized from SpriteNames.h); false for unknown names.
bool PaintSprite(std::string_view name, art::Pixmap& pm);
void PaintPlaceholder(art::Pixmap& pm);

class SpriteCatalogue {
 public:
  explicit SpriteCatalogue(SDL_Renderer* r) : renderer_(r) {}
  ~SpriteCatalogue();
  SpriteCatalogue(const SpriteCatalogue&) = delete;
  SpriteCatalogue& operator=(const SpriteCatalogue&) = delete;
  const SpriteTexture& Get(const std::string& name);
  // Paints every catalogue name now (a start-up warm-up; otherwise sprites appear on first use).
  void PreloadAll();
  size_t Count() const { return cache_.size(); }

 private:
  SDL_Texture* Upload(const art::Pixmap& pm, bool white);
  SDL_Renderer* renderer_;
  std::unordered_map<std::string, SpriteTexture> cache_;
};

}  // namespace engine::sdl
