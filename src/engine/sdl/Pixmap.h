// A small software canvas for the procedural art: shapes as signed distance functions,
// anti-aliased by their distance, composited "over" in premultiplied float RGBA.
// No SDL here; the catalogue uploads the finished pixels.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/Math.h"

namespace engine::art {

struct P {
  float x, y;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline float Len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Signed distances (negative inside), in pixels.
inline float Circle(P p, P c, float r) { return Len(p - c) - r; }
inline float Ellipse(P p, P c, float rx, float ry) {
  P q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  return (Len(q) - 1) * std::min(rx, ry);
}
inline float Box(P p, P c, float hw, float hh, float r = 0) {
  float qx = std::fabs(p.x - c.x) - hw + r, qy = std::fabs(p.y - c.y) - hh + r;
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
inline float Capsule(P p, P a, P b, float r) {
  P pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.f, 1.f);
  return Len(pa - ba * h) - r;
}
inline float Polygon(P p, const P* v, size_t n) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    P e = v[j] - v[i], w = p - v[i];
    float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.f, 1.f);
    P b = w - e * h;
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// A braced list of points costs nothing per pixel; a vector is best built once (see Poly).
inline float Polygon(P p, std::initializer_list<P> v) { return Polygon(p, v.begin(), v.size()); }
inline float Polygon(P p, const std::vector<P>& v) { return Polygon(p, v.data(), v.size()); }
struct Poly {
  std::vector<P> v;
  float operator()(P p) const { return Polygon(p, v); }
};
inline std::vector<P> StarPoints(P c, float r1, float r2, int n, float rot = 0) {
  std::vector<P> v;
  for (int i = 0; i < n * 2; ++i) {
    float a = rot + 3.14159265f * i / n - 3.14159265f / 2;
    float r = (i % 2) ? r2 : r1;
    v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return v;
}
inline std::vector<P> RegularPoints(P c, float r, int n, float rot = 0) {
  std::vector<P> v;
  for (int i = 0; i < n; ++i) {
    float a = rot + 2 * 3.14159265f * i / n - 3.14159265f / 2;
    v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return v;
}

inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color Shade(Color c, float f) {  // f < 1 darker, > 1 lighter (towards white)
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  float t = std::min(f - 1, 1.f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

class Pixmap {
 public:
  Pixmap(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) {}
  int w() const { return w_; }
  int h() const { return h_; }

  // Fills the shape `sdf` with colour col(x, y) (a Color or a callable).
  // Works in 8x8 cells: a cell whose centre is far outside the shape is skipped whole (the
  // distances are exact or lower bounds, so twice the cell's half-diagonal is a safe margin).
  template <class Sdf, class Col>
  void Fill(Sdf sdf, Col col) {
    constexpr int kCell = 8;
    for (int cy = 0; cy < h_; cy += kCell)
      for (int cx = 0; cx < w_; cx += kCell) {
        if (sdf(P{cx + kCell * 0.5f, cy + kCell * 0.5f}) > kCell * 1.5f) continue;
        for (int y = cy; y < std::min(cy + kCell, h_); ++y)
          for (int x = cx; x < std::min(cx + kCell, w_); ++x) {
            P p{x + 0.5f, y + 0.5f};
            float cov = std::clamp(0.5f - sdf(p), 0.f, 1.f);
            if (cov <= 0) continue;
            Over(x, y, ColorAt(col, p), cov);
          }
      }
  }
  // Shape with an outline of width `ow` around it.
  template <class Sdf, class Col>
  void FillOutlined(Sdf sdf, Col col, Color outline, float ow) {
    Fill([&](P p) { return sdf(p) - ow; }, outline);
    Fill(sdf, col);
  }
  // Straight-alpha RGBA8 bytes (R, G, B, A in memory order).
  std::vector<uint8_t> Bytes(bool white = false) const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
      float a = px_[i + 3];
      for (int k = 0; k < 3; ++k) {
        float v = white ? 1.f : (a > 0 ? px_[i + k] / a : 0.f);
        out[i + k] = static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
      }
      out[i + 3] = static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f);
    }
    return out;
  }

 private:
  static Color ColorAt(const Color& c, P) { return c; }
  template <class F>
  static Color ColorAt(const F& f, P p) { return f(p); }
  void Over(int x, int y, Color c, float cov) {
    float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float a = c.a * cov;
    d[0] = c.r * a + d[0] * (1 - a);
    d[1] = c.g * a + d[1] * (1 - a);
    d[2] = c.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
  }
  int w_, h_;
  std::vector<float> px_;
};

// Vertical gradient between y0 and y1.
inline auto VGrad(Color top, Color bottom, float y0, float y1) {
  return [=](P p) { return Mix(top, bottom, std::clamp((p.y - y0) / std::max(y1 - y0, 1.f), 0.f, 1.f)); };
}
// Radial gradient from the centre outwards.
inline auto RGrad(P c, float r, Color inner, Color outer) {
  return [=](P p) { return Mix(inner, outer, std::clamp(Len(p - c) / r, 0.f, 1.f)); };
}

}  // namespace engine::art
