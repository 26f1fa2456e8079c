// The desktop renderer: draws the world (camera viewport, sprites, trails, particles) and then
// the UI tree onto the 720x1280 reference canvas, scaled to fit the window with letterboxing.
// Depends on: SDL2, SDL2_ttf (TextCache), the sprite catalogue, engine UI and Render models.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/sdl/SpriteCatalogue.h"
#include "engine/sdl/TextCache.h"

namespace engine::sdl {

// Canvas-to-output mapping: output = offset + canvas * scale.
struct Letterbox {
  float scale = 1, ox = 0, oy = 0;
  int outW = 720, outH = 1280;
};

class SdlRenderer : public RenderBackend {
 public:
  explicit SdlRenderer(SDL_Renderer* r);
  ~SdlRenderer() override;

  void RenderFrame() override;  // Draw, then present (nothing while frames are off)
  void Draw();                  // draws the frame without presenting
  // Off while the window is hidden or minimised (the game runs on, nothing is drawn), and while
  // a screenshot catches up to its time. Draw and ReadPixels still work.
  void SetFramesOn(bool on) { framesOn_ = on; }
  bool framesOn() const { return framesOn_; }
  int64_t framesDrawn() const { return frame_; }
  // Reads the drawn frame (call between Draw and present); RGBA surface owned by the caller.
  SDL_Surface* ReadPixels();

  const Letterbox& view() const { return view_; }
  void UpdateView();
  Vec2 OutputToCanvas(Vec2 px) const { return {(px.x - view_.ox) / view_.scale, (px.y - view_.oy) / view_.scale}; }

  struct Stats {
    int images = 0, texts = 0, sprites = 0, particles = 0;
    int64_t textRenders = 0;  // texts rendered by TTF this frame (0 when nothing changed)
    int64_t textDraws = 0;    // text pieces drawn from cached textures this frame
  };
  const Stats& stats() const { return stats_; }
  TextCache& texts() { return *texts_; }
  SpriteCatalogue& sprites() { return *sprites_; }
  SDL_Renderer* sdl() const { return r_; }

  std::string imeComposition;  // text being composed by the input method

 private:
  struct Seg {
    size_t a, b;  // byte range in the plain text
    Color color;
    bool hasColor;
    TextTexturePtr tex, outline;
  };
  struct Line {
    std::vector<Seg> segs;
    int width = 0;
  };
  struct Layout {
    std::string text;
    int fontSize = 0, px = 0, outlinePx = 0;
    float width = 0;
    bool bold = false, rich = false, wrap = false;
    Color baseColor;
    std::string plain;
    std::vector<Line> lines;
    int lineSkip = 0;
    int64_t seen = 0;
  };

  void DrawWorld();
  void DrawUI();
  void DrawSprite(const SpriteRenderer& s, const Camera& cam);
  void DrawTrail(const TrailRenderer& t, const Camera& cam);
  void DrawParticles(const ParticleSystem& p, const Camera& cam);
  void DrawImage(const Image& img, const Rect& r, float alpha, float tint);
  void DrawShine(const Image& img, const Rect& r, float alpha);
  void DrawText(const Text& t, const Rect& r, float alpha);
  void DrawCaret(const Text& t, const Rect& r, const Layout* lay);
  Layout& LayoutFor(const Text& t, int px, int outlinePx, float refWidth);

  // Primitives, in canvas coordinates.
  SDL_FRect ToOut(const Rect& r) const;
  void FillRect(const Rect& r, Color c);
  void FillRounded(const Rect& r, float radius, Color c);
  void StrokeRounded(const Rect& r, float radius, float width, Color c);
  void NineSlice(SDL_Texture* t, int tw, int th, int srcBorder, SDL_FRect dst, float dstBorder, bool centre);
  void Radial(SDL_Texture* t, SDL_FRect dst, float amount, int origin, bool clockwise, SDL_Color c);
  void SetClip(const Rect* canvasClip);
  SDL_Texture* RoundMask(int radiusPx, int ringPx);
  static SDL_Color ToSdl(Color c, float alpha);

  SDL_Renderer* r_;
  Letterbox view_;
  Stats stats_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<SpriteCatalogue> sprites_;
  std::unordered_map<const Text*, Layout> layouts_;
  std::unordered_map<int, SDL_Texture*> masks_;
  std::vector<std::pair<const GameObject*, Rect>> clipStack_;
  std::vector<float> sweep_;
  std::vector<int> idx_;
  std::vector<Canvas*> canvases_;
  std::vector<GameObject*> uiOrder_;
  std::vector<SpriteRenderer*> spriteOrder_;
  std::vector<SDL_Vertex> verts_;
  bool hasClip_ = false;
  SDL_Rect clip_{};
  int64_t frame_ = 0;
  bool framesOn_ = true;
};

}  // namespace engine::sdl
