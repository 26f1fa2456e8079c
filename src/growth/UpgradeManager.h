// Upgrade tracks: the gold track (7 kinds bought with gold) and the stat track (8 kinds, one
// stat point a level), and the player's unspent stat points.
//
// Every value, price and cap uses the shown level L = stored level + 1, so a new player
// stands at L = 1 on every kind. Battle reads UpgradeValue(slot) and UpgradeDamage(index),
// plain reads of caches: a kind's cache is refreshed whenever its value is evaluated at its
// current level (a row drawn, a level added, start-up), so the caches hold real values from
// the first frame also without any row.
//
// Levels, points and caches are statics (filled by the title loader); the rows and other
// screen parts are set by UpgradeScreen.cpp and may be null headless.
//
// Lifecycle: AwakeInit_UpgradeData once per play scene; Update advances a held row's repeat.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/UI.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"
#include "ui/HoldButton.h"

class UpgradeManager;
class MissionManager;
class QuestManager;
class SkillManager;
class UIManager;
class CommonPopUpManager;

// One upgrade row: gold (`_type` 0) or stat (`_type` 1) kind `_index`.
class UpgradeList : public engine::Component {
 public:
  int _type = 0;
  int _index = 0;
  engine::Text* text_Title = nullptr;
  engine::Text* text_Detail = nullptr;
  engine::Text* text_Price = nullptr;
  engine::GameObject* trs_Icon = nullptr;
  engine::GameObject* obj_LockImage = nullptr;  // gold rows 5 and 6
  engine::GameObject* obj_allUpBtn = nullptr;   // stat rows
  UpgradeManager* _UpgradeManager = nullptr;

  void SetList();
  void InitList(int index);
};

class UpgradeManager : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  // The fifteen kinds.
  struct Kind {
    const char* key;
    const char* title;
    float factor;  // value per shown level
    int cap;       // highest shown level
    int slot;      // cache slot of UpgradeValue (-1: a flat-attack kind)
    bool percent;  // "%" after the value
  };
  static const std::array<Kind, 7> kGoldKinds;
  static const std::array<Kind, 8> kStatKinds;
  static const Kind* FindKind(int type, int index);

  // Player state (kept across scene loads).
  static inline std::array<int, 7> m_iEnchantUpgradeLevel{};
  static inline std::array<int, 8> m_iStatUpgradeLevel{};
  static inline int iStatPoint = 0;  // "UPGRADE_STAT_POINT"
  static inline int iEnchantAmountIndex = 0;  // 0 x1, 1 x10, 2 x100; not stored

  // Caches read by battle: slot = gold kind 1..6 or 10 + stat kind 1..7; flat attack 0 gold, 1 stat.
  static inline std::array<float, 30> fTempUpgradeValue{};
  static inline std::array<BigInteger, 2> biTempUpgradeDamage{};

  // Screen parts (null headless).
  std::vector<UpgradeList*> list_Enchant;  // 7
  std::vector<UpgradeList*> list_Stat;     // 8
  engine::Text* text_StatPoint = nullptr;
  engine::GameObject* obj_UpgradeEffect = nullptr;
  engine::Vec2 v3_UpgradeEffectPos{0, 0};  // (0, 0, -10): the depth only orders the effect
  std::array<std::string, 2> sprt_EnchantAmountBtn{"btn_secondary", "btn_primary"};
  std::array<engine::Image*, 3> image_EnchantAmountBtn{};
  UpgradeList* _upgradeList_Touch = nullptr;
  float fTouchTimer = -0.5f;
  static constexpr float fStartTouchTime = -0.5f;
  static constexpr float fLoopTime = 0.025f;
  HoldButton hold_;  // the rule of the held row's button (the repeat is timed above)

  MissionManager* _MissionManager = nullptr;
  QuestManager* _QuestManager = nullptr;
  SkillManager* _SkillManager = nullptr;
  UIManager* _UIManager = nullptr;
  CommonPopUpManager* _CommonPopUpManager = nullptr;

  // ---- Queries.
  static int GetUpgradeLevel(int type, int index);
  static int iUpgradeMaxLevel(int type, int index);
  static int iEnchantAmountIndexValue(int type, int index);
  static BigInteger biUpgradePrice(int type, int index, int amount);
  static BigInteger biUpgradeValue(int type, int index, int addlevel);
  static float fUpgradeValue(int type, int index, int addlevel);
  static float UpgradeValue(int slot);
  // A reference into the cache: the per-hit read copies nothing.
  static const BigInteger& UpgradeDamage(int index);
  static int TempGetUpgradeLevel(int type, int index);
  static std::string GetUpgradeTitle(int type, int index);
  static std::string GetUpgradeDetail(int type, int index);
  // The title loader's read of every kind: stored levels outside 0..cap-1 are clamped and
  // logged (a negative level would price at NaN, which reads as 0 gold).
  static void LoadStoredLevels();
  // One kind's cache, and every kind's, from the current level.
  static void RefreshCache(int type, int index);
  static void RefreshCaches();

  // ---- Actions.
  void AwakeInit_UpgradeData();
  void SetLevelUp(UpgradeList* row);
  void SetUpgradeLevel(int type, int index, int level);
  static void InitUpgradeLevel(int type, int index, int level);
  void AllStatLevelUp(UpgradeList* row);
  void StatInitBtn();
  // Stat reset for 3000 rubies, run by the confirmation popup. Virtual so a test can stand in.
  virtual void StatInit();
  void EnchantAmountIndexBtn(int index);
  void ButtonDown(UpgradeList* row);
  void ButtonUp();
  void ButtonClick(UpgradeList* row);
  void InitUpgradeList();
  void SetUpgradeList();
  // The character panel's growth pages open and close.
  void OpenUpgrade();
  void CloseUpgrade();
  void Update() override;

  static void ResetStatics();

 private:
  void PlayEffect(UpgradeList* row);
  void CountMissions(int index, int n);
  void DrawStatPoint();
  bool open_ = false;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kUpgradeManagerStatics{
    "UpgradeManager", platform::StaticsScope::Run,
    UpgradeManager::iStatPoint,
    UpgradeManager::m_iEnchantUpgradeLevel,
    UpgradeManager::m_iStatUpgradeLevel,
    UpgradeManager::iEnchantAmountIndex,
    UpgradeManager::fTempUpgradeValue,
    UpgradeManager::biTempUpgradeDamage};
