// Uploads the procedural sprites; see SpritePaint.cpp for the art itself.
#include "engine/sdl/SpriteCatalogue.h"

#include "engine/sdl/Pixmap.h"
#include "engine/SpriteNames.h"

namespace engine::sdl {

// Turns sprite names into SDL textures, painting a sprite the first time it is asked for. Get
// looks in the cache, then sizes a pixmap, paints it and uploads it twice, as drawn and as a white
// silhouette. The destructor frees both textures, so the catalogue must go before its SDL renderer
// does.
SpriteCatalogue::~SpriteCatalogue() {
  for (auto& [n, s] : cache_) {
    if (s.tex) SDL_DestroyTexture(s.tex);
    if (s.white) SDL_DestroyTexture(s.white);
  }
}

SDL_Texture* SpriteCatalogue::Upload(const art::Pixmap& pm, bool white) {
  auto bytes = pm.Bytes(white);
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pm.w(), pm.h());
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, bytes.data(), pm.w() * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

const SpriteTexture& SpriteCatalogue::Get(const std::string& name) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  SpriteTexture s;
  if (!sprites::Lookup(name, s.w, s.h, s.border)) {
    s.w = s.h = 64;
    s.border = 0;
  }
  art::Pixmap pm(s.w, s.h);
  if (!PaintSprite(name, pm)) {
    pm = art::Pixmap(s.w, s.h);
    PaintPlaceholder(pm);
    s.placeholder = true;
  }
  s.tex = Upload(pm, false);
  s.white = Upload(pm, true);
  // Growing an unordered_map leaves references to its elements valid, so a returned sprite can be
  // held across later calls.
  return cache_.emplace(name, s).first->second;
}

void SpriteCatalogue::PreloadAll() {
  for (auto& n : sprites::AllNames()) Get(n);
}

}  // namespace engine::sdl
