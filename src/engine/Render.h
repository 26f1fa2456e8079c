// World drawing model: sprites by catalogue name, camera with follow and shake, trails and
// particle bursts. The renderer backend (desktop SDL or none) draws what these describe.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  int sortingOrder = 0;
  Vec2 size{1, 1};  // world units at scale 1
  // Material float parameters ("_HitEffectBlend" flash, "_FadeAmount" fade, ...).
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  std::vector<std::pair<std::string, float>> params;
};

class Camera : public Component {
 public:
  static inline Camera* main = nullptr;
  float orthographicSize = 5;        // half the view height in world units
  Rect viewport{0, 150, 720, 610};   // where the view lands on the canvas
  Color background = Color::Hex(0x1B1F3B);
  // One shake: magnitude (world units), roughness (changes per second), fade-in, fade-out.
  // The shake's offset is the noise x magnitude x the position influence taken at its start.
  void ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
  Vec2 DefaultPosInfluence{0.1f, 0.1f};
  Vec2 shakeOffset() const { return shakeOffset_; }
  Vec2 WorldToCanvas(Vec2 world) const;
  Vec2 CanvasToWorld(Vec2 canvas) const;
  float PixelsPerUnit() const { return viewport.h / (orthographicSize * 2); }
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  struct Shake { float magnitude, roughness, fadeIn, fadeOut, t; Vec2 influence; };
  std::vector<Shake> shakes_;
  Vec2 shakeOffset_{};
};

class TrailRenderer : public Component {
 public:
  TrailRenderer();
  ~TrailRenderer() override;
  TrailRenderer(const TrailRenderer&) = delete;
  TrailRenderer& operator=(const TrailRenderer&) = delete;
  bool emitting = true;
  float time = 0.3f;
  Color color = Color::White();
  std::vector<std::pair<Vec2, float>> points;  // position, age
  void LateUpdate() override;
  void Clear() { points.clear(); }
};

class ParticleSystem : public Component {
 public:
  struct Particle { Vec2 pos, vel; float age, life, size; };
  ParticleSystem();
  ~ParticleSystem() override;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;
  Color color = Color::White();
  int burstCount = 12;
  float lifetime = 0.5f;
  float speed = 3;
  float startSize = 0.15f;
  bool loop = false;
  bool playOnEnable = false;
  void Play();
  void Stop();  // stops emitting; live particles finish
  bool isPlaying() const { return emitting_ || !particles.empty(); }
  std::vector<Particle> particles;
  void OnEnable() override;
  void Update() override;

 private:
  void Burst();
  bool emitting_ = false;
  float sinceBurst_ = 0;
  uint32_t seed_ = 12345;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void RenderFrame() = 0;
};

namespace Render {
void SetBackend(RenderBackend* b);  // not owned; nullptr = headless
RenderBackend* Backend();
// World objects with a SpriteRenderer in drawing order (sortingOrder, then creation order).
void CollectSprites(std::vector<SpriteRenderer*>& out);
// Every trail and particle system that exists, in creation order (destroyed ones included
// until they are freed), so a frame draws them without searching the scene.
const std::vector<TrailRenderer*>& Trails();
const std::vector<ParticleSystem*>& ParticleSystems();
}  // namespace Render

}  // namespace engine
