// The five-elements mountain: a line of mountains against a 6 s clock restarted by each kill,
// scored by the mountains destroyed, with ruby milestones claimed from the popup. Formula,
// popup and milestones, battle start, both ends (always won), reward screen and sweep. The
// mountains themselves are enemies of kind 3; their crumble is RockPieceController's.
#include <algorithm>
#include <cmath>
#include <string>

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

using platform::BigInteger;
using namespace dungeon_view;

namespace {

constexpr int kMountainTicket = 3;
constexpr int kMountainBattleAd = 6;
constexpr int kMountainSweepAd = 7;
constexpr int kMountainLock = 2;
constexpr int kMilestoneRubyCap = 9800;
const char* const kMountainSweepRefused = "오행산 파괴 클리어 후 가능합니다.";

}  // namespace

BigInteger DungeonManager::bi_MontainDestroyHP(int index) {
  const int n = dungeon_memo::BoundIndex(index, kMaxLadderStage, "mountain hit points");
  return dungeon_memo::Grow(bi_mountaindestroydhp, bi_MontainDestroyHPreturnval, 380000, n, [](BigInteger& v, int) {
    const float next = static_cast<float>(v.ToDouble()) * 1.39f;
    // Past the float range the same growth goes on in whole numbers.
    if (std::isfinite(next)) Utility::F0Into(next, v);
    else v.SetMulDiv(v, 139, 100);
  });
}

BigInteger DungeonManager::bi_MountainDestroydGetSapphire(int index) {
  return BigInteger(static_cast<long long>(std::max(index, 0)) * 4 + 10);
}

int DungeonManager::iMountainRewardGetLevel() { return 5 * std::clamp(iMountainRewardGetIndex, 0, kMaxLadderStage) + 5; }

int DungeonManager::iMountainRewardGetAmout() {
  return std::min(300 * std::clamp(iMountainRewardGetIndex, 0, kMaxLadderStage) + 800, kMilestoneRubyCap);
}

// ---- Popup and milestones.

void DungeonManager::MountainPopUpBtn() {
  MountainPopUpSet();
  SetActive(obj_MountainStagePopUp, true);
}

void DungeonManager::MountainPopUpSet() {
  const int b = iMountainDestroydClearStage;
  SetText(text_MountainPopUp_BestScore, b <= 0 ? std::string() : "최고기록 LV." + std::to_string(b));
  if (b != 0) {
    SetActive(obj_MountainStagePopUpBestText, true);
    SetText(text_MountainPopUp_Reward_01_Amount, Utility::GetUnitText(bi_MountainDestroydGetSapphire(b)));
  } else {
    SetText(text_MountainPopUp_Reward_01_Amount, "청옥");
    SetActive(obj_MountainStagePopUpBestText, false);
  }
  const int level = iMountainRewardGetLevel();
  SetText(text_MountainPopUp_Reward_02_Text, std::to_string(level) + "레벨 달성하기");
  SetText(text_MountainPopUp_Reward_02_Amount, Utility::GetUnitText(BigInteger(iMountainRewardGetAmout())));
  if (engine::Image* btn = image_MountainPopUp_Reward_02_GetBtn) {
    const engine::Color& want = color_RewardBtn[b < level ? 0 : 1];
    if (!(btn->color == want)) btn->color = want;
  }
}

void DungeonManager::MountainSuccessRewardBtn() {
  if (iMountainDestroydClearStage < iMountainRewardGetLevel()) return;
  if (iMountainRewardGetIndex >= kMaxLadderStage) return;
  if (_RewardManager) _RewardManager->RewardPopUpSet(102, std::to_string(iMountainRewardGetAmout()), 0);
  iMountainRewardGetIndex += 1;
  DataManager::MOUNTAINDESTROYD_GET_REWARD = iMountainRewardGetIndex;
  MountainPopUpSet();
}

// ---- Battle.

void DungeonManager::MountainDestroydBattleBtn() {
  if (StageManager::bDungeonChallengeFlag()) Toast(6);
  else if (iDungeonTicket[kMountainTicket] >= 1) MountainDestryedBattle();
  else if (DungeonAdsEnterTry(kMountainTicket)) AdsTry(kMountainBattleAd);
  else Toast(8);
}

void DungeonManager::MountainDestryedBattle() {
  StageManager* sm = _StageManager;
  if (!sm || StageManager::bDungeonChallengeFlag()) return;
  // Both counts start at 0 with every fight: a fight that destroyed nothing skips the reward
  // screen's reset, and the next line of mountains would start out of reach.
  iMountainDestroydKillCnt = 0;
  iMountainDestroydCreateCnt = 0;
  if (sm->image_StageClearFill) sm->image_StageClearFill->fillAmount = 1;
  SetText(sm->text_StageClearPer, "Lv. " + Utility::GetUnitText(BigInteger(iMountainDestroydKillCnt)));
  StageManager::iBossChallengeType = BossKind::kMountain;
  sm->BossHPFillStepReset();
  StageManager::bMountainDestroydChallengeFlag = true;
  StageManager::bMountainDestroydEscape = true;
  StageManager::bBossChallengeTimerFlag[BossKind::kMountain] = true;
  StageManager::fBossClearTimer[BossKind::kMountain] = 0;
  // The popup belongs to the dungeon screen, which the entering switch hides.
  SetActive(obj_MountainStagePopUp, false);
  sm->MountainDestroydMapSet(true, false);
  if (_EnemyContainer) {
    _EnemyContainer->EnemyClear();
    _EnemyContainer->iEnemyKillCnt(0);
    _EnemyContainer->iEnemyCreateCnt = 0;
  }
  if (_SkillManager) _SkillManager->SkillAllStopClear();
}

// The time-out and the give-up end the fight the same way, once: a give-up pressed during the
// leaving switch finds the clock stopped and is not a second end.
void DungeonManager::MountainDestroydSuccess() {
  if (!StageManager::bMountainDestroydChallengeFlag || !StageManager::bBossChallengeTimerFlag[BossKind::kMountain]) return;
  StageManager::bBossChallengeTimerFlag[BossKind::kMountain] = false;
  if (_EnemyContainer) _EnemyContainer->BossClear(false);
  BattleClear(3, true);
}

void DungeonManager::MountainDestroydFailed() { MountainDestroydSuccess(); }

// ---- Reward screen.

void DungeonManager::MountainDestroydGetRewardPopUpSet() {
  int& k = iMountainDestroydKillCnt;
  ShowRewardSlots({7});
  RewardPopUpButtons(false);
  SetText(text_AdventureRewardPopUpTitle, "오행산 파괴");
  if (k <= 0) {
    SetText(info_GetAdventureReward[7].text_amount, "0");
  } else {
    k = std::min(k, kMaxLadderStage);
    if (iMountainDestroydClearStage < k) {
      iMountainDestroydClearStage = k;
      DataManager::MOUNTAINDESTROYD_CLEAR_STAGE = k;
      BestScoreLabel(kMountainLock, k);
      MountainPopUpSet();
    }
    const BigInteger sapphires = bi_MountainDestroydGetSapphire(k);
    SetText(info_GetAdventureReward[7].text_amount, Utility::GetUnitText(sapphires));
    if (CharacterInfo* player = CharacterInfo::instance) player->CurrentSappahire(player->CurrentSappahire() + sapphires);
    k = 0;
    iMountainDestroydCreateCnt = 0;
    if (_StageManager) _StageManager->BossHPFillStepReset();
  }
  DungeonCharge(kMountainTicket, 1);
  SetActive(obj_AdventureRewardPopUp, true);
}

// ---- Sweep.

void DungeonManager::MountainSweepBtn() {
  if (iMountainDestroydClearStage <= 0) Toast(kMountainSweepRefused);
  else if (iDungeonTicket[kMountainTicket] >= 1) MountainSweepTry(1);
  else if (DungeonAdsEnterTry(kMountainTicket)) AdsTry(kMountainSweepAd);
  else Toast(8);
}

void DungeonManager::MountainSweepTry(int _sweapcount) {
  if (iMountainDestroydClearStage <= 0) return;
  if (_RewardManager)
    _RewardManager->RewardPopUpSet(104, bi_MountainDestroydGetSapphire(iMountainDestroydClearStage).ToString(), 0);
  DungeonCharge(kMountainTicket, std::max(_sweapcount, 1));
}
