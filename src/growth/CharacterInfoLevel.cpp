// The record's experience and level: a level gained tells the growth, battle, economy and
// main-screen owners (compiled with them; the record itself only holds the values).
#include <algorithm>
#include <climits>

#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "engine/UI.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/UpgradeManager.h"
#include "mainscreen/UIManager.h"

using platform::BigInteger;

void CharacterInfo::CurrentExp(const BigInteger& v) {
  if (current_level >= iCharacterMaxLevel) {
    // At the cap the value is stored but the shown experience stays.
    DataManager::PLAYER_EXP.setAmount(v);
    return;
  }
  current_exp = v;
  while (current_level < iCharacterMaxLevel) {
    BigInteger need = LevelUpExp(current_level);
    if (current_exp < need) break;
    current_exp -= need;
    CurrentLevel(current_level + 1);
  }
  DataManager::PLAYER_EXP.setAmount(current_exp);
  onExpApply.Invoke();
}

void CharacterInfo::CurrentLevel(int n) {
  int old = current_level;
  if (n > old) ApplyLevelGain(old, n);
  current_level = n;
  DataManager::PLAYER_LEVEL = n;
  if (_LevelRewardManager) _LevelRewardManager->LevelRewardStatApply(n);
  if (_PassSystemManager) _PassSystemManager->LevelPassNotice();
  onLevelApply.Invoke();
}

void CharacterInfo::ApplyLevelGain(int old, int n) {
  if (MissionManager::iTutorialIndex <= 2 && _MissionManager) _MissionManager->MissionCondtionApply(0, 2, n);
  int map = DungeonManager::iAdventureEnterLevel(n);
  if (map > 0 && _DungeonManager) _DungeonManager->ObjPoolIndexSort(map + 4);
  if (_StageManager) _StageManager->LevelUpNotice();

  // In 64 bits and saturating: a reward may have raised the points near the top of the range.
  const long long points = static_cast<long long>(UpgradeManager::iStatPoint) + 3LL * (static_cast<long long>(n) - old);
  UpgradeManager::iStatPoint = static_cast<int>(std::clamp<long long>(points, 0, INT_MAX));
  DataManager::UPGRADE_STAT_POINT = UpgradeManager::iStatPoint;
  if (_UpgradeManager && _UpgradeManager->text_StatPoint)
    _UpgradeManager->text_StatPoint->SetText(Utility::SetComma(UpgradeManager::iStatPoint));

  if (n <= 10000 && _UIManager) _UIManager->NoticeSet(RedDot::kStatPoint, true);
  if (_QuestManager) _QuestManager->IncreaseCount(1, 1, 1);

  if (QuickSlotSkillManager::iQuickSlotOpenIndex <= 4 && n >= QuickSlotSkillManager::iCurrenSlotOpenLevel()) {
    QuickSlotSkillManager::iQuickSlotOpenIndex = QuickSlotSkillManager::iSkillQuickSlotOpenLevelIndex(n);
    DataManager::QUICK_SKILL_OPEN_INDEX = QuickSlotSkillManager::iQuickSlotOpenIndex;
    if (_UIQuickSlotManager) _UIQuickSlotManager->SkillQuickSlotInit();
  }
}
