// World drawing model: sprites, camera shake, trails, particles.
#include "engine/Render.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Never destroyed: components owned by other statics may die after these lists would.
std::vector<TrailRenderer*>& TrailList() {
  static auto* list = new std::vector<TrailRenderer*>;
  return *list;
}
std::vector<ParticleSystem*>& ParticleList() {
  static auto* list = new std::vector<ParticleSystem*>;
  return *list;
}
template <class T>
void Unlist(std::vector<T*>& list, T* item) {
  // Erasing shifts the later entries down rather than swapping the last one in, so the list stays
  // in creation order; an item that is not listed is ignored.
  if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
}
}  // namespace

// Listing is tied to construction and destruction, not to enabling, so the list also holds
// disabled trails.
TrailRenderer::TrailRenderer() { TrailList().push_back(this); }
TrailRenderer::~TrailRenderer() { Unlist(TrailList(), this); }
ParticleSystem::ParticleSystem() { ParticleList().push_back(this); }
ParticleSystem::~ParticleSystem() { Unlist(ParticleList(), this); }

void SpriteRenderer::SetFloat(const std::string& name, float v) {
  // Updating in place keeps one entry per name, which lets GetFloat stop at the first match.
  for (auto& p : params)
    if (p.first == name) {
      p.second = v;
      return;
    }
  params.emplace_back(name, v);
}

float SpriteRenderer::GetFloat(const std::string& name) const {
  for (auto& p : params)
    if (p.first == name) return p.second;
  return 0;
}

void Camera::Awake() {
  // The first camera to awake stays main until it is destroyed; OnDestroy then leaves main null
  // and promotes no other camera.
  if (!main) main = this;
  shakes_.reserve(16);  // a shake per skill hit allocates nothing
}

void Camera::OnDestroy() {
  if (main == this) main = nullptr;
}

void Camera::ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
  shakes_.push_back({magnitude, roughness, fadeIn, fadeOut, 0, DefaultPosInfluence});
}

// Smooth deterministic noise in -1..1.
static float Noise(float t, float seed) {
  return 0.6f * std::sin(t * 1.7f + seed) + 0.4f * std::sin(t * 3.1f + seed * 2.3f);
}

void Camera::LateUpdate() {
  Vec2 off{};
  // Unscaled time lets a shake play out even while game time is slowed or stopped.
  float dt = Time::unscaledDeltaTime;
  for (auto& s : shakes_) {
    s.t += dt;
    float env;
    // The envelope climbs from 0 to 1 over fadeIn, then falls to 0 over fadeOut. With 0.1 and 0.4,
    // t = 0.05 gives 0.5 and t = 0.3 gives 0.5 again. A zero fadeOut yields 0 instead of dividing
    // by it.
    if (s.t < s.fadeIn)
      env = s.fadeIn > 0 ? s.t / s.fadeIn : 1;
    else
      env = s.fadeOut > 0 ? std::max(0.f, 1 - (s.t - s.fadeIn) / s.fadeOut) : 0;
    float k = s.t * s.roughness;
    const float a = s.magnitude * env;
    // Different seeds keep the x and y motion from running in step.
    off += Vec2{Noise(k, 0.3f) * a * s.influence.x, Noise(k, 1.9f) * a * s.influence.y};
  }
  std::erase_if(shakes_, [](const Shake& s) { return s.t >= s.fadeIn + s.fadeOut; });
  shakeOffset_ = off;
}

Vec2 Camera::WorldToCanvas(Vec2 w) const {
  Vec2 c = gameObject->transform.position() + shakeOffset_;
  float ppu = PixelsPerUnit();
  // Canvas y grows downward, hence the minus. With the default viewport and size, ppu is 610 / 10
  // = 61, so a point one unit above the centre lands at y = 150 + 305 - 61 = 394.
  return {viewport.x + viewport.w / 2 + (w.x - c.x) * ppu, viewport.y + viewport.h / 2 - (w.y - c.y) * ppu};
}

Vec2 Camera::CanvasToWorld(Vec2 p) const {
  Vec2 c = gameObject->transform.position() + shakeOffset_;
  float ppu = PixelsPerUnit();
  return {c.x + (p.x - viewport.x - viewport.w / 2) / ppu, c.y - (p.y - viewport.y - viewport.h / 2) / ppu};
}

void TrailRenderer::LateUpdate() {
  float dt = Time::deltaTime;
  for (auto& p : points) p.second += dt;
  // Expiry runs even when not emitting, so a stopped trail still drains away.
  std::erase_if(points, [this](const std::pair<Vec2, float>& p) { return p.second > time; });
  if (emitting) points.emplace_back(gameObject->transform.position(), 0.f);
}

void ParticleSystem::OnEnable() {
  particles.clear();
  if (playOnEnable) Play();
}

void ParticleSystem::Play() {
  emitting_ = true;
  sinceBurst_ = 0;
  Burst();
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Burst() {
  Vec2 at = gameObject->transform.position();
  for (int i = 0; i < burstCount; ++i) {
    // Unsigned overflow wraps by design. Dropping the low 8 bits leaves 24, and dividing by 2^24
    // gives a fraction from 0 up to 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    float a = (seed_ >> 8) / 16777216.0f * 6.2831853f;
    seed_ = seed_ * 1664525u + 1013904223u;
    float sp = speed * (0.5f + (seed_ >> 8) / 16777216.0f * 0.5f);
    particles.push_back({at, {std::cos(a) * sp, std::sin(a) * sp}, 0, lifetime, startSize});
  }
  if (!loop) emitting_ = false;
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime;
  for (auto& p : particles) {
    p.age += dt;
    p.pos += p.vel * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
  if (emitting_ && loop) {
    sinceBurst_ += dt;
    if (sinceBurst_ >= lifetime) {
      // Time past the lifetime is dropped, so a frame makes at most one burst: with lifetime 0.5
      // and steps of 0.2, bursts come every 0.6.
      sinceBurst_ = 0;
      Burst();
    }
  }
}

namespace Render {
static RenderBackend* g_backend = nullptr;
void SetBackend(RenderBackend* b) { g_backend = b; }
RenderBackend* Backend() { return g_backend; }

const std::vector<TrailRenderer*>& Trails() { return TrailList(); }
const std::vector<ParticleSystem*>& ParticleSystems() { return ParticleList(); }

void CollectSprites(std::vector<SpriteRenderer*>& out) {
  out.clear();
  for (auto* s : RT().sprites)
    if (!s->dead_ && s->enabledInScene_) out.push_back(s);
  // Stability keeps sprites of equal sortingOrder in list order, so overlapping ones don't swap
  // between frames.
  std::stable_sort(out.begin(), out.end(),
                   [](SpriteRenderer* a, SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
}
}  // namespace Render

}  // namespace engine
