// Overlap module: circle and box trigger colliders on script-moved objects, begin/end contact
// callbacks in frame phase 2 (a sweep along x finds the candidate pairs), and raycasts.
// Deterministic: callbacks in collider creation order.
//
// Rays see each collider where the last contact step (or SyncTransforms) found it, as a
// physics world synced once a step would: moving an object in Update moves its collider for
// rays at the next step, so rays cast in one Update do not depend on which object moved
// first. A collider enabled or made a ray target since then is seen where it is now.
#pragma once
#include <bit>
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
  // live in the scene, so hidden ones cost a ray nothing.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);
  uint32_t id_ = 0;         // internal
  uint32_t stepStamp_ = 0;  // internal: the last gather that took its shape
  bool inRays_ = false;     // internal: live and a ray target
  // internal: what its span in the contact step was made from; the same values make the same
  // shape. The transform's stamp stands for its world values while it is clean; a marked
  // root object still has the same world values when its local position and scale are.
  struct SpanInputs {
    Vec2 offset{}, size{};
    float radius = 0;
    ColliderShape shape = ColliderShape::Circle;
    int group = 0;
    bool root = false;
    Vec2 localPos{}, localScale{};
    uint64_t stamp = 0;
  } spanInputs_;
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
// Changes whenever what rays see may have changed (a sync that moved a ray target, a ray
// target joining or leaving); 0 while a target that joined since the last sync is seen where
// it is now. While it holds one value, a ray with the same arguments gives the same hit, as
// long as no tag a ray filters by changed.
namespace detail {
inline uint64_t rayVersion = 1;  // what RayVersion() answers, kept current by the module
}
inline uint64_t RayVersion() { return detail::rayVersion; }
void Reset();

// One ray's last answer, filled and read only by the Raycast below; callers just keep it.
struct RayMemo {
  Vec2 origin{}, direction{};
  float distance = 0;
  const GameObject* ignore = nullptr;
  uint64_t version = 0;  // what rays saw when it was last cast or checked; 0: nothing kept
  float loX = 0, hiX = 0, loY = 0, hiY = 0;  // the ray's bounds
  RaycastHit2D hit;
};
RaycastHit2D RaycastUnlessKept(RayMemo& memo, Vec2 origin, Vec2 direction, float distance, const GameObject* ignore);
// The same ray as the one `memo` holds is answered from it, testing no shape, while nothing
// rays see changed within the ray's bounds (the ignored object's colliders aside): the same
// hit, bit for bit, as casting it again. Any other ray is cast and kept.
inline RaycastHit2D Raycast(RayMemo& memo, Vec2 origin, Vec2 direction, float distance, const GameObject* ignore = nullptr) {
  // Most casts find nothing changed anywhere since the memo was last checked: answered here.
  auto same = [](Vec2 a, Vec2 b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
  if (memo.version != 0 && memo.version == RayVersion() && same(memo.origin, origin) && same(memo.direction, direction) &&
      std::bit_cast<uint32_t>(memo.distance) == std::bit_cast<uint32_t>(distance) && memo.ignore == ignore)
    return memo.hit;
  return RaycastUnlessKept(memo, origin, direction, distance, ignore);
}
}  // namespace Physics2D

}  // namespace engine
