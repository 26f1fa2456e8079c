// Overlap module: circle and box trigger colliders on script-moved objects, begin/end contact
// callbacks in frame phase 2 (a sweep along x finds the candidate pairs), and raycasts.
// Deterministic: callbacks in collider creation order.
//
// Rays see each collider where the last contact step (or SyncTransforms) found it, as a
// physics world synced once a step would: moving an object in Update moves its collider for
// rays at the next step, so rays cast in one Update do not depend on which object moved
// first. A collider enabled or made a ray target since then is seen where it is now.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Object.h"

namespace engine {

enum class ColliderShape { Circle, Box };

class Collider2D : public Component {
 public:
  ColliderShape shape = ColliderShape::Circle;
  Vec2 offset{};
  float radius = 0.5f;   // circle
  Vec2 size{1, 1};       // box
  bool isTrigger = true;
  // Colliders sharing a nonzero group make no contacts with each other (a crowd of enemies, the
  // skills' own colliders): their pairs are never tested.
  int ignoreGroup = 0;
  // False: raycasts pass through it (its contacts still count). Rays walk only the colliders
  // live in the scene that are targets, so hidden ones and the others cost a ray nothing.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);
  uint32_t id_ = 0;      // internal
  int rayCache_ = -1;    // internal: its entry in the rays' synced list, or -1
  uint32_t raySync_ = 0; // internal: the sync that entry belongs to
  uint32_t stepStamp_ = 0;  // internal: the last step that took its shape
  Vec2 WorldCenter() const;
  bool Overlaps(const Collider2D& o) const;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void JoinRays(bool on);
  void JoinLive(bool on);
  bool raycastTarget_ = true;
  bool inRays_ = false;  // live and a ray target
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{};
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
// First active collider hit by the ray, skipping colliders on `ignore`; an empty tag matches all.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, const GameObject* ignore = nullptr,
                     std::string_view tag = {});
// Runs the contact step (frame phase 2); it also syncs the colliders rays see.
void Step();
// Syncs the colliders rays see with where their objects are now (after moving many at once).
void SyncTransforms();
// Changes whenever what rays see may have changed (a sync that found a change, a ray target
// joining or leaving); 0 while a target that joined since the last sync is seen where it is
// now. While it holds one value, a ray with the same arguments gives the same hit, as long as
// that hit's collider is still enabled and no tag a ray filters by changed.
uint64_t RayVersion();
void Reset();
}  // namespace Physics2D

}  // namespace engine
