// Builds the battle world of the play scene: ground tiles and clouds per map, the hero with
// his weapon and costume parts, the enemy pool, the boss (with the dragon and the training
// set), the camera group; then wires them to the managers given in BattleWorldLinks.
// Called by the Game scene builder inside its BuildScope, after the managers exist.
#pragma once
#include <vector>

class CharacterController;
class CharacterInfo;
class BossController;
class CameraController;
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

// The managers the world talks to; any may be null (tests build only what they need). A null
// container is created on the world root.
struct BattleWorldLinks {
  EnemyContainer* container = nullptr;
  StageManager* stage = nullptr;
  CharacterInfo* player = nullptr;
  SkillManager* skills = nullptr;
  InventoryManager* inventory = nullptr;
  DungeonManager* dungeon = nullptr;
  QuestManager* quests = nullptr;
  MissionManager* missions = nullptr;
  UIManager* ui = nullptr;
  PassSystemManager* passes = nullptr;
  PromotionManager* promotion = nullptr;
  UISkillManager* skillScreen = nullptr;
  int poolSize = 20;
};

struct BattleWorld {
  engine::GameObject* root = nullptr;
  CharacterController* hero = nullptr;
  BossController* boss = nullptr;
  EnemyContainer* container = nullptr;
  CameraController* camera = nullptr;
  std::vector<EnemyController*> enemies;
};

BattleWorld BuildBattleWorldScreen(const BattleWorldLinks& links);
// The play scene's form: the links taken from the scene's managers.
struct GameSceneManagers;
BattleWorld BuildBattleWorldScreen(const GameSceneManagers& managers);
