/*
 * Turns an output size and a match into a scale and offsets that centre the whole canvas, with
 * live scalers queued in Awake order to supply the match.
 */
#include "engine/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float MatchScale(float w, float h, float match) {
  if (w <= 0 || h <= 0) return 1;
  const float m = std::clamp(std::isfinite(match) ? match : 0.0f, 0.0f, 1.0f);
  const float byWidth = std::log2(w / kCanvasWidth), byHeight = std::log2(h / kCanvasHeight);
  // Blending logarithms gives a geometric mean: 1440x1280 has ratios 2 and 1, so match 0.5 yields
  // about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

CanvasFit FitCanvas(float w, float h, float match) {
  if (w <= 0 || h <= 0) return {};
  CanvasFit f;
  const float whole = std::min(w / kCanvasWidth, h / kCanvasHeight);
  f.scale = std::min(MatchScale(w, h, match), whole);
  f.ox = (w - kCanvasWidth * f.scale) * 0.5f;
  f.oy = (h - kCanvasHeight * f.scale) * 0.5f;
  return f;
}

void CanvasScaler::Awake() { live_.push_back(this); }

void CanvasScaler::OnDestroy() { std::erase(live_, this); }

float CanvasScaler::ActiveMatch() { return live_.empty() ? 0.0f : live_.front()->matchWidthOrHeight; }

}  // namespace engine
