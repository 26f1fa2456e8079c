/*
 * Makes a broken mountain's fragments fly off, and puts its pieces back for the next use.
 * MountainDie arms each DropInfo, Update steps the armed ones by the frame time until they end by
 * themselves or RockPieceDropRelease stops them. Restoring rests on what RecordPieces stored, so
 * that has to run while the pieces still stand in place. OnEnable stops no flight: release first,
 * or the next step moves a restored piece again.
 */
#include "battle/RockPieceController.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = 3.14159265f;  // single precision, as the arc uses it
constexpr float kShrink = 0.8f;
constexpr float kFall = 2.0f;
constexpr float kSpinPerFrame = 30.0f;

float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// ---- DropInfo.

void DropInfo::DropSet() {
  DropRelease();
  if (!trs_DropItem) return;
  // Shrinks from the current scale, so without a restore between two calls it compounds: 1, 0.8,
  // 0.64.
  trs_DropItem->SetLocalScale(trs_DropItem->localScale() * kShrink);
  start = trs_DropItem->localPosition();
  targetX = start.x + platform::Random::Range(4.0f, 8.0f);
  height = platform::Random::Range(1.5f, 2.0f);
  durX = platform::Random::Range(0.5f, 0.9f);
  durY = platform::Random::Range(0.5f, 0.9f);
  px = py = pf = 0;
  y1 = 0;
  landed_ = false;
  framesAfterLanding_ = 0;
  running_ = true;
}

void DropInfo::DropRelease() { running_ = false; }

bool DropInfo::Step(float dt) {
  if (!running_) return false;
  if (landed_) {
    // The flight ends two frames after landing.
    if (++framesAfterLanding_ >= 2) running_ = false;
    return running_;
  }
  engine::Vec2 p = trs_DropItem ? trs_DropItem->localPosition() : start;
  // The two axes run on separate clocks. With durX 0.9 and durY 0.5 the arc is over at about 0.5 s
  // and the piece sinks for the other 0.4 s, about 1.6 units, until x arrives too. Lerp01 clamps,
  // so an overshooting px still ends exactly on targetX.
  if (px < 1) {
    px += dt / durX;
    p.x = Lerp01(start.x, targetX, px);
  }
  if (py < 1) {
    py += dt / durY;
    p.y = height * std::sin(py * kPi);
    y1 = p.y;
  } else {
    pf += dt / durY;
    p.y = Lerp01(y1, y1 - kFall, pf);
  }
  if (trs_RotItem) trs_RotItem->SetLocalRotation(trs_RotItem->localRotation() + kSpinPerFrame);
  if (trs_DropItem) trs_DropItem->SetLocalPosition(p);
  if (px >= 1 && py >= 1) {
    landed_ = true;
    if (trs_DropItem) {
      engine::Vec2 p = trs_DropItem->localPosition();
      p.y -= kFall;
      trs_DropItem->SetLocalPosition(p);
    }
  }
  return true;
}

// ---- RockPieceController.

void RockPieceController::RecordPieces() {
  v3_RockPieceOrgPos.clear();
  v3_RockPieceOrgScale.clear();
  for (engine::Transform* t : trs_RockPiece) {
    // A null entry still gets a placeholder, which keeps every index in step with trs_RockPiece.
    v3_RockPieceOrgPos.push_back(t ? t->localPosition() : engine::Vec2{});
    v3_RockPieceOrgScale.push_back(t ? t->localScale() : engine::Vec2{1, 1});
  }
  orgOrder_.clear();
  for (engine::SpriteRenderer* r : render_RockPiece) orgOrder_.push_back(r ? r->sortingOrder : 0);
}

void RockPieceController::PicturesInFront(bool front) {
  // Orders are computed from the recorded value, not raised in place: 5 becomes 6 however often
  // this is called with true.
  const size_t n = std::min(render_RockPiece.size(), orgOrder_.size());
  for (size_t i = 0; i < n; ++i)
    if (engine::SpriteRenderer* r = render_RockPiece[i]) r->sortingOrder = orgOrder_[i] + (front ? 1 : 0);
}

void RockPieceController::Awake() { RecordPieces(); }

void RockPieceController::OnEnable() {
  bMountainDie = false;
  PicturesInFront(false);
  const size_t n = std::min(trs_RockPiece.size(), v3_RockPieceOrgPos.size());
  for (size_t i = 0; i < n; ++i) {
    engine::Transform* t = trs_RockPiece[i];
    // An unmoved piece counts as untouched, so its scale and rotation are not written either.
    if (!t || t->localPosition() == v3_RockPieceOrgPos[i]) continue;
    t->SetLocalPosition(v3_RockPieceOrgPos[i]);
    t->SetLocalScale(v3_RockPieceOrgScale[i]);
    if (i < trs_RockPieceRot.size() && trs_RockPieceRot[i]) trs_RockPieceRot[i]->SetLocalRotation(0);
  }
}

void RockPieceController::OnDisable() { bMountainDie = false; }

void RockPieceController::Update() {
  const float dt = engine::Time::deltaTime;
  for (DropInfo& d : _DropInfo)
    if (d.running()) d.Step(dt);
}

void RockPieceController::MountainDie() {
  bMountainDie = true;
  PicturesInFront(true);
  for (DropInfo& d : _DropInfo) d.DropSet();
}

void RockPieceController::RockPieceDropRelease() {
  bMountainDie = false;
  for (DropInfo& d : _DropInfo) d.DropRelease();
}
