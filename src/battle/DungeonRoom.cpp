// The dragon king's room (30 enemies of kind 2 in 30 s, a ladder of stages with sweeps) and the
// training ground (one dummy of boss kind 6 in 15 s per level, no ticket). Formulas, popup,
// battle starts, ends and reward screens; the map switch and the 30 enemies belong to the stage
// loop's switches, tickets and the charge to the shared dungeon rules.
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
#include "growth/UpgradeManager.h"

using platform::BigInteger;
using namespace dungeon_view;

namespace {

// Index into iDungeonTicket, also handed to DungeonAdsEnterTry and DungeonCharge. The two ad
// constants below are a separate numbering that goes to AdsTry, so ticket 2 and ad action 4 both
// belong to the room.
constexpr int kRoomTicket = 2;
constexpr int kRoomBattleAd = 4;
constexpr int kRoomSweepAd = 5;
// The lock numbers pick the label in text_DungeonBestScore and must match the lock column of the
// cards in BuildDungeonTab: 0 for the room, 1 for the training ground.
constexpr int kRoomLock = 0;
constexpr int kTrainingLock = 1;

}  // namespace

// ---- Formulas.

BigInteger DungeonManager::bi_DragonKingsRoomBossHP(int index) {
  // The index is bounded before it reaches the memo. From a start of 80000 each step multiplies by
  // 205/100, so the row goes 80000, 164000, 336200.
  const int n = dungeon_memo::BoundIndex(index, kMaxLadderStage, "room hit points");
  return dungeon_memo::Grow(bi_dragonkingsroombosshp, bi_DragonKingsRoomBossHPreturnval, 80000, n,
                            [](BigInteger& v, int) { v.SetMulDiv(v, 205, 100); });
}

// Defence starts at 3000 and grows by about 1.7 a step: 3000, 5100, 8670.
BigInteger DungeonManager::bi_DragonKingsRoomBossDefence(int index) {
  const int n = dungeon_memo::BoundIndex(index, kMaxLadderStage, "room defence");
  return dungeon_memo::Grow(bi_dragonkingsroombossdefence, bi_DragonKingsRoomBossDefencereturnval, 3000, n,
                            [](BigInteger& v, int) {
                              // The step is done in float on purpose of its rounding: a float
                              // holds about seven significant digits, so large values differ from
                              // an exact 17/10 growth. Using the whole-number branch throughout
                              // would change the defence of the higher stages.
                              const float next = static_cast<float>(v.ToDouble()) * 1.7f;
                              // Past the float range the same growth goes on in whole numbers.
                              if (std::isfinite(next)) Utility::F0Into(next, v);
                              else v.SetMulDiv(v, 17, 10);
                            });
}

// Same scheme with 185/100: 400000000, then 740000000, then 1369000000.
BigInteger DungeonManager::bi_TrainingGroundBossHP(int index) {
  const int n = dungeon_memo::BoundIndex(index, kMaxLadderStage, "training hit points");
  return dungeon_memo::Grow(bi_traininggroundbosshp, bi_TrainingGroundBossHPreturnva, 400000000, n,
                            [](BigInteger& v, int) { v.SetMulDiv(v, 185, 100); });
}

// Linear pay: 500 at stage 0 and 10 more for each stage, so stage 12 gives 620. A negative index
// counts as stage 0.
BigInteger DungeonManager::bi_DragonKingsRoomGetRuby(int index) {
  const long s = std::max(index, 0);
  return BigInteger(10 * s + 500);
}

// The factor grows with the square of the stage: 148 at stage 0, 166 * 2 = 332 at stage 1, 184 * 3
// = 552 at stage 2. It multiplies a value asked from UpgradeManager on each call, so the amount is
// not fixed per stage.
BigInteger DungeonManager::bi_DragonKingsRoomGetGold(int index) {
  const long long s = std::max(index, 0);
  return UpgradeManager::biUpgradeValue(0, 0, 0) * BigInteger((18 * s + 148) * (s + 1));
}

BigInteger DungeonManager::bi_DragonKingsRoomGetExp(int index) {
  const long long s = std::max(index, 0);
  // The cap comes before the + 1, so the stage asked for is at most kMaxStageIndex + 1.
  const int stage = std::min(StageManager::iStageClearIndex, StageManager::kMaxStageIndex) + 1;
  const BigInteger one = _EnemyContainer ? _EnemyContainer->EnemyGetExp(stage) : BigInteger(0);
  // The factor is 341 at stage 0, 2 * 122 + 230 = 474 at stage 1 and 629 at stage 2. Without an
  // enemy container the base is 0, and so is the result.
  return one * BigInteger((s + 1) * (11 * s + 111) + 230);
}

BigInteger DungeonManager::bi_TraniningGroundGetRuby(int index) {
  const long t = std::max(index, 0);
  return BigInteger(100 * t + 600);
}

// ---- Room: stage popup.

void DungeonManager::DragonKingsRoomStagePopUpSet() {
  // A reference, so the clamp below also corrects the stored member. The clear stage counts beaten
  // stages and is at the same time the index of the next one to fight: with c = 3, stages 0 to 2
  // are beaten and 3 shows as "STAGE 4".
  int& s = iDragonKingsRoomSelectStage;
  const int c = iDragonKingsRoomClearStage;
  s = std::clamp(s, 0, c);
  SetText(text_DragonKingsRoomStage, "STAGE " + std::to_string(s + 1));
  const BigInteger amounts[3] = {bi_DragonKingsRoomGetRuby(s), bi_DragonKingsRoomGetGold(s), bi_DragonKingsRoomGetExp(s)};
  for (int i = 0; i < 3; ++i) SetText(info_DragonKingsRoomReward[i].text_amount, Utility::GetUnitText(amounts[i]));
  // Both arrows hide while nothing is beaten. With c = 3, selection 3 shows just the left arrow, 0
  // just the right one, and 1 or 2 show both.
  SetActive(obj_DragonKingsRoomStageBtn[0], c > 0 && s > 0);
  SetActive(obj_DragonKingsRoomStageBtn[1], c > 0 && s != c);
  SetActive(obj_DragonKingsRoomStagePopUp, true);
}

void DungeonManager::DragonKingsRoomStageBtn(int val) {
  // The arrows' visibility keeps s in 0..c; the bound also holds for a stray call.
  iDragonKingsRoomSelectStage = std::clamp(iDragonKingsRoomSelectStage + std::clamp(val, -1, 1), 0, iDragonKingsRoomClearStage);
  // Stored at once, because LoadDungeonsTwoData restores the selection from here.
  DataManager::DRAGONKINGSROOM_SELECT_STAGE = iDragonKingsRoomSelectStage;
  DragonKingsRoomStagePopUpSet();
}

// ---- Room: battle.

void DungeonManager::DragonKingsRoomBattleBtn() {
  // A running challenge refuses first, a ticket goes before an ad, and the ad is offered when
  // tickets are out. DragonKingsBattle takes no ticket; the charge comes with the pay in
  // DragonKingsRoomGetRewardPopUpSet.
  if (StageManager::bDungeonChallengeFlag()) Toast(6);
  else if (iDungeonTicket[kRoomTicket] >= 1) DragonKingsBattle();
  else if (DungeonAdsEnterTry(kRoomTicket)) AdsTry(kRoomBattleAd);
  else Toast(8);
}

void DungeonManager::DragonKingsBattle() {
  StageManager* sm = _StageManager;
  // The challenge check is repeated so that a second start cannot reset the kill count and clock
  // of a fight in progress.
  if (!sm || StageManager::bDungeonChallengeFlag()) return;
  // The bar starts full and the label reads total/total, as no enemy has fallen yet.
  if (sm->image_StageClearFill) sm->image_StageClearFill->fillAmount = 1;
  SetText(sm->text_StageClearPer, std::to_string(iDragonKingsRoomEnemyCount) + "/" + std::to_string(iDragonKingsRoomEnemyCount));
  iDragonKingsRoomEnemyKillCnt = 0;
  StageManager::iBossChallengeType = BossKind::kDragonKingsRoom;
  StageManager::bDragonKingsRommChallengeFlag = true;
  StageManager::bDragonKingsRommEscape = true;
  // Besides running the clock, this flag marks the fight as undecided: DragonKingsRoomBattleFailed
  // returns when it is off.
  StageManager::bBossChallengeTimerFlag[BossKind::kDragonKingsRoom] = true;
  StageManager::fBossClearTimer[BossKind::kDragonKingsRoom] = 0;
  sm->DragonKingsRoomMapSet(true, false);
  if (_EnemyContainer) {
    // The old enemies go first and the counters are zeroed after, so whatever the clearing does to
    // them does not leak into the new fight.
    _EnemyContainer->EnemyClear();
    _EnemyContainer->iEnemyKillCnt(0);
    _EnemyContainer->iEnemyCreateCnt = 0;
  }
  if (_SkillManager) _SkillManager->SkillAllStopClear();
}

// 2 is the number the room's card passes to DungeonEnterBtn; the training ground uses 4 in both
// places.
void DungeonManager::DragonKingsRoomSuccess() { BattleClear(2, true); }

void DungeonManager::DragonKingsRoomBattleFailed() {
  // After the 30th kill the success hook has stopped the clock and ends the fight as won; a
  // give-up in its 0.2 s (or a second end) must not end it again.
  if (!StageManager::bDragonKingsRommChallengeFlag || !StageManager::bBossChallengeTimerFlag[BossKind::kDragonKingsRoom])
    return;
  BattleClear(2, false);
}

// Filling the popup is also the payout: each call adds the rewards and charges a ticket, so it
// must run once per win. It pays for the selected stage, so DragonKingsRoomStageAdvance has to
// come after it; the other way round a win on the top stage would pay for the next one.
void DungeonManager::DragonKingsRoomGetRewardPopUpSet() {
  const int s = std::clamp(iDragonKingsRoomSelectStage, 0, iDragonKingsRoomClearStage);
  // Each slot is moved to the front in turn, so this order shows ruby (5), gold (3), experience
  // (6).
  ShowRewardSlots({6, 3, 5});
  RewardPopUpButtons(false);
  SetText(text_AdventureRewardPopUpTitle, "용왕의 방");
  CharacterInfo* player = CharacterInfo::instance;
  const BigInteger ruby = bi_DragonKingsRoomGetRuby(s);
  SetText(info_GetAdventureReward[5].text_amount, Utility::GetUnitText(ruby));
  // With no player instance the amounts are still shown but not added.
  if (player) player->CurrentRuby(player->CurrentRuby() + ruby);
  const BigInteger gold = bi_DragonKingsRoomGetGold(s);
  SetText(info_GetAdventureReward[3].text_amount, Utility::GetUnitText(gold));
  if (player) player->CurrentGold(player->CurrentGold() + gold);
  const BigInteger exp = bi_DragonKingsRoomGetExp(s);
  SetText(info_GetAdventureReward[6].text_amount, Utility::GetUnitText(exp));
  if (player) player->CurrentExp(player->CurrentExp() + exp);
  iDragonKingsRoomEnemyKillCnt = 0;
  DungeonCharge(kRoomTicket, 1);
  SetActive(obj_AdventureRewardPopUp, true);
}

void DungeonManager::DragonKingsRoomStageAdvance() {
  // Winning a beaten stage again leaves the ladder alone. With clear stage 4, a win on selection 4
  // moves both to 5, and a win on selection 2 changes nothing.
  if (iDragonKingsRoomSelectStage != iDragonKingsRoomClearStage) return;
  if (iDragonKingsRoomClearStage >= kMaxLadderStage) return;
  iDragonKingsRoomClearStage += 1;
  iDragonKingsRoomSelectStage = iDragonKingsRoomClearStage;
  DataManager::DRAGONKINGSROOM_CLEAR_STAGE = iDragonKingsRoomClearStage;
  // The selection read at the next start is the stored one: store the advance too.
  DataManager::DRAGONKINGSROOM_SELECT_STAGE = iDragonKingsRoomSelectStage;
  BestScoreLabel(kRoomLock, iDragonKingsRoomClearStage);
}

// ---- Room: sweep.

void DungeonManager::DragonKingsRoomSweepBtn() {
  // The beaten-stage check comes before tickets and ads, so no ad is spent on a sweep that
  // DragonKingsRoomSweepTry would turn down. A normal boss challenge does not block sweeping.
  if (iDragonKingsRoomSelectStage >= iDragonKingsRoomClearStage) Toast(10);
  else if (StageManager::bDungeonChallengeFlag() && !StageManager::bNormalBossChallengeFlag) Toast(6);
  else if (iDungeonTicket[kRoomTicket] >= 1) DragonKingsRoomSweepTry(1);
  else if (DungeonAdsEnterTry(kRoomTicket)) AdsTry(kRoomSweepAd);
  else Toast(8);
}

void DungeonManager::DragonKingsRoomSweepTry(int _sweapcount) {
  const int s = std::clamp(iDragonKingsRoomSelectStage, 0, iDragonKingsRoomClearStage);
  if (s >= iDragonKingsRoomClearStage) return;  // only a beaten stage is paid without a fight
  const int n = std::max(_sweapcount, 1);
  if (_RewardManager)
    _RewardManager->RewardPopUpSet({102, 101, 100},
                                   {bi_DragonKingsRoomGetRuby(s).ToString(), bi_DragonKingsRoomGetGold(s).ToString(),
                                    bi_DragonKingsRoomGetExp(s).ToString()},
                                   0);
  DungeonCharge(kRoomTicket, n);
}

// ---- Training ground.

void DungeonManager::TrainingGroundBattleBtn() {
  if (StageManager::bDungeonChallengeFlag()) {
    Toast(6);
    return;
  }
  StageManager* sm = _StageManager;
  if (!sm) return;
  // The level indexes both the dummy's hit points and the reward, so it is bounded before use.
  iTrainingGroundClearStage = std::clamp(iTrainingGroundClearStage, 0, kMaxLadderStage);
  if (sm->image_StageClearFill) sm->image_StageClearFill->fillAmount = 1;
  SetText(sm->text_StageClearPer, Utility::GetUnitText(bi_TrainingGroundBossHP(iTrainingGroundClearStage)));
  StageManager::iBossChallengeType = BossKind::kTrainingGround;
  sm->BossHPFillStepReset();
  // Both end handlers return while this flag is off, so it has to be set for the fight to be able
  // to end.
  StageManager::bTrainingGroundChallengeFlag = true;
  StageManager::bBossChallengeTimerFlag[BossKind::kTrainingGround] = true;
  StageManager::fBossClearTimer[BossKind::kTrainingGround] = 0;
  sm->TrainingGroundMapSet(true, false);
  if (_EnemyContainer) {
    _EnemyContainer->EnemyClear();
    _EnemyContainer->iEnemyKillCnt(0);
    _EnemyContainer->iEnemyCreateCnt = 0;
  }
  if (_SkillManager) _SkillManager->SkillAllStopClear();
}

void DungeonManager::TrainingGroundBattleSuccess() {
  if (!StageManager::bTrainingGroundChallengeFlag) return;
  BattleClear(4, true);
}

void DungeonManager::TrainingGroundBattleFailed() {
  if (!StageManager::bTrainingGroundChallengeFlag) return;
  // A dummy killed in time is dying: its death routine ends the fight as won.
  BossController* boss = _EnemyContainer ? _EnemyContainer->BossController_ : nullptr;
  if (boss && boss->bKilledInTime()) return;
  if (!StageManager::bBossChallengeTimerFlag[BossKind::kTrainingGround]) return;  // already ending
  // On a loss the dummy is still standing and is taken away before the battle is closed.
  if (_EnemyContainer) _EnemyContainer->BossClear(false);
  BattleClear(4, false);
}

// Pays and advances in one go. Title and ruby use the level just beaten, so the increase comes
// after them: with t = 4 the title ends in 5, the ruby is 1000, and 5 is stored and shown as best.
// At the top level t stays and the same reward is paid again.
void DungeonManager::TrainingGroundGetRewardPopUpSet() {
  int& t = iTrainingGroundClearStage;
  t = std::clamp(t, 0, kMaxLadderStage);
  ShowRewardSlots({5});
  // The next-stage button starts TrainingGroundBattleBtn, which picks up the level raised below.
  RewardPopUpButtons(true);
  SetText(text_AdventureRewardPopUpTitle, "수련장 - " + std::to_string(t + 1));
  const BigInteger ruby = bi_TraniningGroundGetRuby(t);
  SetText(info_GetAdventureReward[5].text_amount, Utility::GetUnitText(ruby));
  if (CharacterInfo* player = CharacterInfo::instance) player->CurrentRuby(player->CurrentRuby() + ruby);
  if (t < kMaxLadderStage) t += 1;
  DataManager::TRAININGGROUND_DUNGEON_CLEAR_STAGE = t;
  BestScoreLabel(kTrainingLock, t);
  SetActive(obj_AdventureRewardPopUp, true);
}

// ---- Shared reward popup steps and the stored values.

// Slots 3..7 of the shared reward popup: gold, dragon crystal, ruby, experience, sapphire.
void DungeonManager::ShowRewardSlots(std::initializer_list<int> slots) {
  static const char* const kIcons[8] = {"", "", "", "icon_gold", "icon_dragoncrystal", "icon_ruby", "icon_exp", "icon_sapphire"};
  // The popup is shared between dungeons, so slots left from an earlier result are hidden first.
  for (const StageGetItemInfo& info : info_GetAdventureReward) SetActive(SlotObject(info), false);
  // Each shown slot moves to the front, so the last one named reads first.
  for (int i : slots) {
    StageGetItemInfo& info = info_GetAdventureReward[static_cast<size_t>(i)];
    if (info.image_icon && info.image_icon->sprite != kIcons[i]) info.image_icon->sprite = kIcons[i];
    if (info.image_icon_02) SetActive(info.image_icon_02->gameObject, false);
    engine::GameObject* o = SlotObject(info);
    SetActive(o, true);
    if (o) o->SetAsFirstSibling();
  }
}

// The retry button is hidden in both cases here; ResultButtons then places the confirm button by
// what is still shown.
void DungeonManager::RewardPopUpButtons(bool nextStage) {
  SetActive(obj_AdventureRewardRetryBtn, false);
  SetActive(obj_TrainingNextStageBtn, nextStage);
}

void DungeonManager::BestScoreLabel(int lock, int value) {
  SetText(text_DungeonBestScore[static_cast<size_t>(lock)], "최고 단계 : " + std::to_string(value));
}

namespace {

// The key serves the log line alone. An out-of-range value is logged and pulled to the nearer end,
// so -3 becomes 0; the stored value itself is not rewritten here.
int Bounded(const char* key, int v, int hi) {
  if (v >= 0 && v <= hi) return v;
  platform::LogWarn(std::string("Stored ") + key + " = " + std::to_string(v) + " outside 0.." + std::to_string(hi) +
                    ", bounded");
  return std::clamp(v, 0, hi);
}

}  // namespace

void DungeonManager::LoadDungeonsTwoData() {
  iDragonKingsRoomClearStage = Bounded("DRAONGKINGSROOM_CLEAR_STAGE", DataManager::DRAGONKINGSROOM_CLEAR_STAGE, kMaxLadderStage);
  // The clear stage must be loaded first, as it is the upper bound here: a stored clear stage of 4
  // with selection 9 gives selection 4.
  iDragonKingsRoomSelectStage =
      Bounded("DRAONGKINGSROOM_SELECT_STAGE", DataManager::DRAGONKINGSROOM_SELECT_STAGE, iDragonKingsRoomClearStage);
  iTrainingGroundClearStage =
      Bounded("TRAININGGROUND_DUNGEON_CLEAR_STAGE", DataManager::TRAININGGROUND_DUNGEON_CLEAR_STAGE, kMaxLadderStage);
  iDragonDungeonClearStage = Bounded("DRAGON_DUNGEON_CLEAR_STAGE", DataManager::DRAGON_DUNGEON_CLEAR_STAGE, kMaxDragonLevel);
  iMountainDestroydClearStage =
      Bounded("MOUNTAINDESTROYD_CLEAR_STAGE", DataManager::MOUNTAINDESTROYD_CLEAR_STAGE, kMaxLadderStage);
  iMountainRewardGetIndex = Bounded("MOUNTAINDESTROYD_GET_REWARD", DataManager::MOUNTAINDESTROYD_GET_REWARD, kMaxLadderStage);
  // Counters of a single fight are not stored and start from zero.
  iDragonKingsRoomEnemyKillCnt = 0;
  iMountainDestroydKillCnt = 0;
  iMountainDestroydCreateCnt = 0;
  iDragonAttackCount = 0;
}
