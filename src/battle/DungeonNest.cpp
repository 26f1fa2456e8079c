// The dragon's nest: one dragon that never dies, 30 s, scored by the levels its hit points pass
// through. Level formula, popup, battle start, both ends (always won), reward screen and sweep.
// The bar that counts the levels is the stage loop's (StageDragonBar.cpp).
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BossController.h"
#include "battle/DungeonManager.h"
#include "battle/DungeonMemo.h"
#include "battle/DungeonView.h"
#include "battle/EnemyContainer.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "mainscreen/UIManager.h"

using platform::BigInteger;
using namespace dungeon_view;

namespace {

constexpr int kNestTicket = 1;
constexpr int kNestBattleAd = 2;
constexpr int kNestSweepAd = 3;
constexpr int kNestLock = 3;
constexpr int kAltarNotice = 4;
const char* const kNestSweepRefused = "용의 둥지 클리어 후 가능합니다.";

// The walk past the memo list's cap: one level and its hit points, moved forward one term at a
// time (exact, constant memory). A request below it starts again from the list's last entry.
int walkLevel = -1;
BigInteger walkHP, walkTerm;

}  // namespace

void DungeonManager::DragonLevelTermInto(int i, BigInteger& out) {
  const double x = std::pow(390.0 * (static_cast<double>(i) + 1.0), static_cast<double>(2.58f));
  Utility::F0Into(x, out);
}

BigInteger DungeonManager::bi_DragonBossHP(int index) {
  const int n = dungeon_memo::BoundIndex(index, kMaxDragonLevel, "nest levels");
  const int cap = dragonMemoCap;
  if (n < cap)
    return dungeon_memo::Grow(bi_dragonbosshp, bi_DragonBossHPreturnval, 30000000, n, [](BigInteger& v, int i) {
      DragonLevelTermInto(i, walkTerm);
      v += walkTerm;
    });
  if (walkLevel < cap - 1 || walkLevel > n) {
    walkHP = bi_DragonBossHP(cap - 1);
    walkLevel = cap - 1;
  }
  while (walkLevel < n) {
    ++walkLevel;
    DragonLevelTermInto(walkLevel, walkTerm);
    walkHP += walkTerm;
  }
  return walkHP;
}

BigInteger DungeonManager::bi_DragonBossDefense() { return BigInteger(0); }

BigInteger DungeonManager::bi_DragonBossReward(int index) {
  return BigInteger(static_cast<long long>(std::max(index, 0)) * 8 + 120);
}

// ---- Popup.

void DungeonManager::DragonPopUpBtn() {
  DragonPopUpSet();
  SetActive(obj_DragonStagePopUp, true);
}

void DungeonManager::DragonPopUpSet() {
  const int b = iDragonDungeonClearStage;
  SetText(text_DragonPopUp_BestScore, b < 1 ? std::string() : "최고기록 LV." + std::to_string(b));
  if (b != 0) {
    SetActive(obj_DragonStagePopUpBestText, true);
    SetText(text_DragonPopUp_Reward_Amount, Utility::GetUnitText(bi_DragonBossReward(b)));
  } else {
    SetText(text_DragonPopUp_Reward_Amount, "용의결정");
    SetActive(obj_DragonStagePopUpBestText, false);
  }
}

// ---- Battle.

void DungeonManager::DragonBattleBtn() {
  if (StageManager::bDungeonChallengeFlag()) Toast(6);
  else if (iDungeonTicket[kNestTicket] >= 1) DragonBattle();
  else if (DungeonAdsEnterTry(kNestTicket)) AdsTry(kNestBattleAd);
  else Toast(8);
}

void DungeonManager::DragonBattle() {
  StageManager* sm = _StageManager;
  if (!sm || StageManager::bDungeonChallengeFlag()) return;
  // A bar left running by the last fight must not carry into this one.
  sm->DragonFillSetStop();
  if (dragonSettle_) StopCoroutine(dragonSettle_);
  dragonSettle_ = 0;
  iDragonAttackCount = 0;
  StageManager::iBossChallengeType = BossKind::kDragonNest;
  StageManager::bDragonChallengeFlag = true;
  StageManager::bBossChallengeTimerFlag[BossKind::kDragonNest] = true;
  StageManager::fBossClearTimer[BossKind::kDragonNest] = 0;
  // The popup belongs to the dungeon screen, which the entering switch hides.
  SetActive(obj_DragonStagePopUp, false);
  sm->DragonMapSet(true, false);
  if (_EnemyContainer) {
    _EnemyContainer->EnemyClear();
    _EnemyContainer->iEnemyKillCnt(0);
    _EnemyContainer->iEnemyCreateCnt = 0;
  }
  if (_SkillManager) _SkillManager->SkillAllStopClear();
}

// The time-out and the give-up end the fight the same way, once: the leaving switch stops the
// clock first, so a give-up pressed during it is not a second end.
void DungeonManager::DragonBattleSuccess() {
  if (!StageManager::bDragonChallengeFlag || !StageManager::bBossChallengeTimerFlag[BossKind::kDragonNest]) return;
  StageManager::bBossChallengeTimerFlag[BossKind::kDragonNest] = false;
  if (_EnemyContainer) _EnemyContainer->BossClear(true);
  BattleClear(1, true);
}

void DungeonManager::DragonBattleFailed() { DragonBattleSuccess(); }

// ---- Reward screen.

void DungeonManager::DragonGetRewardPopUpSet() {
  StageManager* sm = _StageManager;
  BossController* boss = _EnemyContainer ? _EnemyContainer->BossController_ : nullptr;
  if (sm) sm->DragonFillSetStop();
  // Every level the damage has used up counts, also those the bar had not shown yet. A huge
  // remainder is walked on over the next frames, a bounded number of levels each, then paid.
  if (sm && boss && !sm->DragonLevelsSettle(boss, kDragonLevelsPerStep)) {
    if (dragonSettle_) StopCoroutine(dragonSettle_);
    dragonSettle_ = StartCoroutine(Cou_DragonSettleThenPay());
    return;
  }
  DragonPay();
}

engine::Routine DungeonManager::Cou_DragonSettleThenPay() {
  for (;;) {
    co_await engine::NextFrame();
    StageManager* sm = _StageManager;
    BossController* boss = _EnemyContainer ? _EnemyContainer->BossController_ : nullptr;
    if (!sm || !boss || sm->DragonLevelsSettle(boss, kDragonLevelsPerStep)) break;
  }
  dragonSettle_ = 0;
  DragonPay();
}

void DungeonManager::DragonPay() {
  int& n = iDragonAttackCount;
  ShowRewardSlots({4});
  RewardPopUpButtons(false);
  SetText(text_AdventureRewardPopUpTitle, "용의 둥지");
  if (n <= 0) {
    SetText(info_GetAdventureReward[4].text_amount, "0");
  } else {
    if (iDragonDungeonClearStage == 0) ObjPoolIndexSort(kAltarNotice);
    if (iDragonDungeonClearStage < n) {
      iDragonDungeonClearStage = n;
      DataManager::DRAGON_DUNGEON_CLEAR_STAGE = n;
      BestScoreLabel(kNestLock, n);
      DragonPopUpSet();
    }
    if (_UIManager && _UIManager->obj_DragonAtlarMenuBtnLock) SetActive(_UIManager->obj_DragonAtlarMenuBtnLock, false);
    const BigInteger crystals = bi_DragonBossReward(n);
    SetText(info_GetAdventureReward[4].text_amount, Utility::GetUnitText(crystals));
    if (CharacterInfo* player = CharacterInfo::instance) player->CurrentDragonCrystal(player->CurrentDragonCrystal() + crystals);
    n = 0;
  }
  DungeonCharge(kNestTicket, 1);
  SetActive(obj_AdventureRewardPopUp, true);
}

// ---- Sweep.

void DungeonManager::DragonSweepSweepBtn() {
  if (iDragonDungeonClearStage <= 0) Toast(kNestSweepRefused);
  else if (iDungeonTicket[kNestTicket] >= 1) DragonSweepTry(1);
  else if (DungeonAdsEnterTry(kNestTicket)) AdsTry(kNestSweepAd);
  else Toast(8);
}

void DungeonManager::DragonSweepTry(int _sweapcount) {
  if (iDragonDungeonClearStage <= 0) {
    Toast(kNestSweepRefused);
    return;
  }
  if (_RewardManager) _RewardManager->RewardPopUpSet(103, bi_DragonBossReward(iDragonDungeonClearStage).ToString(), 0);
  DungeonCharge(kNestTicket, std::max(_sweapcount, 1));
}
