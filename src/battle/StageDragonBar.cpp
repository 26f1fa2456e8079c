// The dragon's hit-point bar of the nest: the gauge shows the share of the current level left,
// the label "LV." and the level. A hit that uses a level up starts the bar routine, which
// clears the used-up levels one flash each, carrying the overflow, then slides the bar to the
// share left of the new level.
//
// Unlike a routine that reads the hit points once, this one works on the dragon's live hit
// points: clearing level n adds the next level's hit points to them, so hits that land during
// the flashes count. The walk is bounded: at most DungeonManager::kDragonLevelsPerStep levels
// are counted or cleared per frame (a hit that spans more clears that many per flash), the
// level list keeps its cap and walks past it in constant memory, and n stops at
// kMaxDragonLevel, so a late-game hit freezes no frame, grows no memory and overflows nothing.
#include <algorithm>
#include <string>

#include "battle/BossController.h"
#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/Kinds.h"
#include "platform/Log.h"

using platform::BigInteger;

namespace {

void LevelLabel(engine::Text* label) {
  if (!label) return;
  std::string s = "LV." + std::to_string(static_cast<long long>(DungeonManager::iDragonAttackCount) + 1);
  label->SetText(s);
}

}  // namespace

void StageManager::DragonLevelHP(int n, BigInteger& out) { out = DungeonManager::bi_DragonBossHP(n); }

// Clears one level: n + 1, its hit points added to the dragon's, the full hit points and P
// those of the new level. False at the level cap (the rest of the overflow is dropped).
static bool ClearOneLevel(StageManager& sm, BossController& boss) {
  int& n = DungeonManager::iDragonAttackCount;
  if (n >= DungeonManager::kMaxDragonLevel) {
    platform::LogWarn("Dragon's nest: level cap reached, the rest of the hit is dropped");
    boss.biBossHP = 0;
    return false;
  }
  n += 1;
  sm.DragonLevelHP(n, sm.bi_DragonBosssHPorg);
  boss.biBossHPorg = sm.bi_DragonBosssHPorg;
  boss.biBossHP += sm.bi_DragonBosssHPorg;
  boss.biBossDefense = DungeonManager::bi_DragonBossDefense();
  return true;
}

bool StageManager::DragonLevelsSettle(BossController* boss, int budget) {
  if (!boss) return true;
  for (int i = 0; i < budget && boss->biBossHP.Sign() < 0; ++i)
    if (!ClearOneLevel(*this, *boss)) break;
  return boss->biBossHP.Sign() >= 0;
}

engine::Routine StageManager::Cou_DragonHPFillSet(BossController* _bosscon) {
  bDragonHPFillSetFlag = true;
  BossController& boss = *_bosscon;
  BigInteger scratch, level;
  const int budget = DungeonManager::kDragonLevelsPerStep;
  for (;;) {
    if (boss.biBossHP.Sign() >= 0) {
      // The bar slides to the share left, at most 5 % and at least 1 % of the bar per frame.
      const float target = BossController::HPFraction(boss.biBossHP, boss.biBossHPorg, scratch);
      LevelLabel(text_StageClearPer);
      if (!image_StageClearFill) break;
      float& bar = image_StageClearFill->fillAmount;
      if (bar > target) {
        bar -= std::clamp((bar - target) * 0.1f, 0.01f, 0.05f);
      } else {
        bar = target;
        break;
      }
      co_await engine::NextFrame();
      continue;
    }
    // The levels this overflow uses up, counted ahead (at most `budget`): timecount is one more.
    Cou_DragonHPFillSettempdistance = boss.biBossHP;
    int m = 0;
    for (int k = DungeonManager::iDragonAttackCount; m < budget && Cou_DragonHPFillSettempdistance.Sign() < 0 &&
                                                     k < DungeonManager::kMaxDragonLevel;) {
      ++k;
      ++m;
      DragonLevelHP(k, level);
      Cou_DragonHPFillSettempdistance += level;
    }
    const int timecount = m + 1;
    const int batch = m >= budget ? budget : 1;
    while (boss.biBossHP.Sign() < 0) {
      if (image_StageClearFill) image_StageClearFill->fillAmount = 0;
      bool more = true;
      for (int i = 0; i < batch && more && boss.biBossHP.Sign() < 0; ++i) more = ClearOneLevel(*this, boss);
      co_await engine::WaitForSeconds(0.05f / static_cast<float>(timecount));
      if (image_StageClearFill) image_StageClearFill->fillAmount = 1;
      LevelLabel(text_StageClearPer);
      co_await engine::NextFrame();
      if (!more) break;
    }
  }
  bDragonHPFillSetFlag = false;
  cou_DragonHPFillSet = 0;
}
