// Builds the battle world of the play scene: ground tiles and clouds per map, the hero with
// his weapon and costume parts, the enemy pool, the boss (with the dragon and the training
// set), the camera group; the play scene's composition links them to the managers.
#pragma once
#include <vector>

class CharacterController;
class CharacterInfo;
class BossController;
class CameraController;
class CharacterCloneManager;
class DungeonManager;
class EnemyContainer;
class EnemyController;
class InventoryManager;
class MissionManager;
class PassSystemManager;
class PromotionManager;
class QuestManager;
class SkillManager;
class StageManager;
class UIManager;
class UISkillManager;
namespace engine {
class GameObject;
}

// Contact groups of the world's colliders (engine::Collider2D::ignoreGroup).
inline constexpr int kContactGroupEnemies = 1;
inline constexpr int kContactGroupSkills = 2;

struct BattleWorld {
  engine::GameObject* root = nullptr;
  CharacterController* hero = nullptr;
  BossController* boss = nullptr;
  EnemyContainer* container = nullptr;
  CameraController* camera = nullptr;
  std::vector<EnemyController*> enemies;
  std::vector<CharacterCloneManager*> clones;  // the skill-6 clones (battle/SkillEffectScreen.h)
};

// The pool's enemies are made for `container` (created on the world root when null); the
// ground and clouds are drawn for `stage`.
BattleWorld BuildBattleWorldScreen(EnemyContainer* container, StageManager* stage, int poolSize = 20);
