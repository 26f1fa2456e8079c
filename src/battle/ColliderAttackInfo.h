// The skill hit collider on an effect object. Indexes 1, 3, 4 open a hit window each time the
// object is enabled (0.1 s closed, 0.1 s open); 5 and 6 hit whatever they touch while enabled;
// 10 is skill 10's field: what enters joins its lists and a tick hits the whole list every
// 0.1 s and one frame while the field is open.
#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "platform/Statics.h"

class EnemyController;
class BossController;
class SkillManager;

enum class ATTACK_TYPE { NONE = 0, SKILL = 1 };

class ColliderAttackInfo : public engine::Component {
 public:
  ATTACK_TYPE _attack_type = ATTACK_TYPE::SKILL;
  int iAttackIndex = 0;
  engine::Collider2D* coll_Attack = nullptr;
  std::vector<EnemyController*> _EnemyController;
  BossController* _BossController = nullptr;
  EnemyController* EnemyController_Temp = nullptr;
  engine::RoutineHandle cou_CollAttackSet = 0;
  engine::RoutineHandle cou_skill_10 = 0;
  SkillManager* _SkillManager = nullptr;
  static inline bool skill_10_flag = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  engine::Routine Cou_CollAttackSet();
  engine::Routine cou_Skill_10();

 private:
  bool Windowed() const { return iAttackIndex == 1 || iAttackIndex == 3 || iAttackIndex == 4; }
  void RestartTick();
  std::vector<EnemyController*> tickSnapshot_;  // reused: kills remove from the list mid-tick
};

inline const platform::StaticsRegistration kColliderAttackInfoStatics{
    "ColliderAttackInfo", platform::StaticsScope::Visit, ColliderAttackInfo::skill_10_flag};
