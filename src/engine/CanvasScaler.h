// How the 720x1280 reference canvas lands in the output (the window, or the reference size
// headless). A canvas scaler's width-or-height match picks the scale, blended between following
// the output's width (0) and its height (1) as a logarithmic mean; where that scale would push a
// part of the canvas out of the output (the menu bar at the bottom, or a side), the whole canvas
// is fitted instead and the output's spare room stays letterbox bars.
// Depends on: engine UI (the reference size). The renderer asks ActiveMatch() at each view update.
#pragma once
#include <vector>

#include "engine/UI.h"

namespace engine {

// Output = (ox, oy) + canvas * scale.
struct CanvasFit {
  float scale = 1, ox = 0, oy = 0;
};

// The canvas in an output of w x h pixels under a match (kept in 0..1).
CanvasFit FitCanvas(float w, float h, float match);
// The scale the match alone asks for, before the canvas is kept whole.
float MatchScale(float w, float h, float match);

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{kCanvasWidth, kCanvasHeight};
  float matchWidthOrHeight = 0;

  void Awake() override;
  void OnDestroy() override;
  // The match of the first live scaler (scalers of later scenes queue behind it); 0 without one.
  static float ActiveMatch();

 private:
  static inline std::vector<CanvasScaler*> live_;
};

}  // namespace engine
