// The crumbling rocks of one mountain look. A destroyed mountain that the hero walks into
// calls MountainDie: every fragment (DropInfo) jumps off in its own arc, spinning; 2 s later
// the mountain's death routine calls RockPieceDropRelease and hides the mountain; the next
// enabling puts every piece back where and as large as it was first met.
//
// Lifecycle: Awake records the pieces' local positions and scales (and their pictures' draw
// order); OnEnable clears the crumble and restores moved pieces and that order; Update steps
// the running flights once per frame; OnDisable clears the crumble. A flight is a per-frame
// step over fixed fields, so a crumble allocates nothing.
#pragma once
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"

// One flying fragment: trs_DropItem moves (position, scale), trs_RotItem spins.
class DropInfo {
 public:
  engine::Transform* trs_DropItem = nullptr;
  engine::Transform* trs_RotItem = nullptr;

  // Stops a running flight and starts a new one from the fragment's current place.
  void DropSet();
  // Stops the flight where it stands.
  void DropRelease();
  // One frame of the flight; false once it has ended.
  bool Step(float dt);
  bool running() const { return running_; }
  bool landed() const { return landed_; }

  // The flight's state, readable by tests.
  engine::Vec2 start{};
  float targetX = 0, height = 0, durX = 0, durY = 0;
  float px = 0, py = 0, pf = 0, y1 = 0;

 private:
  bool running_ = false;
  bool landed_ = false;
  int framesAfterLanding_ = 0;
};

class RockPieceController : public engine::Component {
 public:
  std::vector<DropInfo> _DropInfo;
  std::vector<engine::Transform*> trs_RockPiece;
  std::vector<engine::Transform*> trs_RockPieceRot;  // same length as trs_RockPiece
  std::vector<engine::Vec2> v3_RockPieceOrgPos, v3_RockPieceOrgScale;
  bool bMountainDie = false;
  // The pieces' pictures (optional): flying fragments draw one order above the mountains that
  // still stand, so the next mountain in the line does not hide them.
  std::vector<engine::SpriteRenderer*> render_RockPiece;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  virtual void MountainDie();
  virtual void RockPieceDropRelease();
  // Records the pieces' places as first met (Awake does it; a builder that adds pieces later
  // calls it again).
  void RecordPieces();

 private:
  std::vector<int> orgOrder_;
  void PicturesInFront(bool front);
};
