// IntroRankManager: the stage board's top three on the title as three hero figures. Each figure
// starts at its start point (scale 0); RankSet dresses it with the entry's weapon and costume and
// names it, then brings the figures in one after another (position and scale tweens, a swing).
//
// Names come from other players: their labels never read markup. Weapon and costume indexes are
// range-checked by the caller's reader and again here.
#pragma once
#include <array>
#include <string>

#include "battle/HeroFigure.h"
#include "engine/Engine.h"

class IntroRankManager : public engine::Component {
 public:
  static constexpr int kFigures = 3;
  static constexpr float kEntryWait = 0.5f;
  // Start points (x, y; the third value of each is the depth, unused in 2D).
  static constexpr std::array<engine::Vec2, kFigures> kStartPos{engine::Vec2{-753, 767}, {-400, 815}, {-1108, 816}};
  // Landing points; the tweens land there.
  static constexpr std::array<engine::Vec2, kFigures> kLandPos{engine::Vec2{15.8f, -98.5f}, {369, -50}, {-339, -50}};

  struct Figure {
    engine::Transform* root = nullptr;
    HeroFigure look;
    engine::Tween* tweenPos = nullptr;
    engine::Tween* tweenScale = nullptr;
    engine::Text* name = nullptr;
  };
  std::array<Figure, kFigures> figures{};

  void Awake() override;  // each figure at its start point
  void RankSet(const std::array<std::string, 3>& names, const std::array<int, 3>& weapons,
               const std::array<int, 3>& costumes);
  engine::Routine Cou_RankShow();
};
