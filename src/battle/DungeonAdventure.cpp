// The adventure dungeon "검은숲": ten maps at four difficulties, 40 enemies in 20 s; a win pays
// skill books of the map's skill, enchant stones and gold, and the first win of the next map
// moves progress on. The next map on EASY is free.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/RewardManager.h"
#include "growth/UISkillManager.h"
#include "platform/Random.h"
#include "ui/GlobalToast.h"
#include "ui/LayoutCheck.h"
#include "ui/Style.h"
#include "ui/ViewSteps.h"

using platform::BigInteger;

namespace {

using view::Show;

using view::SetText;

using view::Toast;

// The selection held to its tables' range (stored values are clamped at load; this keeps a
// value set in between from indexing past them).
int Map() { return std::clamp(DungeonManager::iAdventureSelectStage, 0, DungeonManager::kMaps - 1); }
int Difficulty() { return std::clamp(DungeonManager::iAdventureSelectChapter, 0, DungeonManager::kDifficulties - 1); }

// Falls back to the saved level while no hero object exists.
int HeroLevel() { return CharacterInfo::instance ? CharacterInfo::instance->CurrentLevel() : DataManager::PLAYER_LEVEL.get(); }

// An empty `skill` hides the second icon, which is how the enchant stone and gold slots show a
// single picture.
void SlotSprites(StageGetItemInfo& slot, const std::string& book, const std::string& skill) {
  if (slot.image_icon) slot.image_icon->sprite = book;
  if (slot.image_icon_02) {
    slot.image_icon_02->sprite = skill;
    Show(slot.image_icon_02->gameObject, !skill.empty());
  }
}

}  // namespace

// ---- Formulas.

int DungeonManager::iAdventureRewardVal_02(int difficulty, int map) {
  // The map index plus an offset for the difficulty gives one step number. Gold, enchant stones,
  // enemy health and enemy defence all grow from it, so a change to the offsets moves rewards and
  // enemy strength together.
  const int d = std::clamp(difficulty, 0, kDifficulties - 1);
  return std::clamp(map, 0, kMaps - 1) + iAdventureRewardVal_02_1[static_cast<size_t>(d)];
}

// With a step of 4 and a difficulty multiplier of 2 this pays 2 x (24000 + 5000) = 58000. The step
// is widened first, so the product is formed in 64 bits.
int64_t DungeonManager::lAdventureClearGold(int difficulty, int map) {
  const int d = std::clamp(difficulty, 0, kDifficulties - 1);
  const int64_t x = iAdventureRewardVal_02(d, map);
  return static_cast<int64_t>(iAdventureRewardVal_01[static_cast<size_t>(d)]) * (x * 6000 + 5000);
}

// The same step and multiplier as the gold: step 4 with multiplier 2 gives 2 x 24 = 48.
int DungeonManager::iAdventureClearEnchantStone(int difficulty, int map) {
  const int d = std::clamp(difficulty, 0, kDifficulties - 1);
  return iAdventureRewardVal_01[static_cast<size_t>(d)] * (iAdventureRewardVal_02(d, map) + 20);
}

// Reads the current selection instead of taking arguments, so it must be asked while the fought
// map is still selected. A step of 5 gives 50 to the power 4.5, about 44 million.
BigInteger DungeonManager::bi_AdventureEnemyHP() {
  const float x = static_cast<float>(iAdventureRewardVal_02(Difficulty(), Map()));
  bi_AdventureEnemyHPreturnval = Utility::F0(Utility::Powf(x * (x + 5.0f), 4.5f));
  return bi_AdventureEnemyHPreturnval;
}

// The same base as the health with a smaller exponent, so defence falls ever further behind health
// as the step rises. A step of 5 gives about 1.3 million.
BigInteger DungeonManager::bi_AdventureEnemyDefense() {
  const float x = static_cast<float>(iAdventureRewardVal_02(Difficulty(), Map()));
  bi_AdventureEnemyDefensereturnval = Utility::F0(Utility::Powf(x * (x + 5.0f), 3.6f));
  return bi_AdventureEnemyDefensereturnval;
}

// Also true for maps beyond the next one, and blind to the selected difficulty. AdventureBattleBtn
// refuses locked maps and difficulties before it relies on this answer.
bool DungeonManager::bAdventureFreeEntry() { return iAdventureClearChapter == 0 && Map() >= iAdventureClearStage; }

// ---- Map flags, locks and selection.

void DungeonManager::AdventureUISet() {
  const int sel = Map();
  for (int i = 0; i < kMaps; ++i) Show(obj_AdventureStageSelectImage[static_cast<size_t>(i)], i == sel);
  const int chapter = std::clamp(iAdventureClearChapter, 0, kDifficulties - 1);
  // Runs up to kMaps, not kMaps - 1, because that is the value stored once the last map of the
  // last difficulty is won.
  const int cleared = std::clamp(iAdventureClearStage, 0, kMaps);
  for (int i = 0; i < kMaps; ++i) {
    const auto k = static_cast<size_t>(i);
    // With clear chapter 2 and clear stage 4, maps 0 to 3 show flag 2 and the rest keep flag 1
    // from the round before. In chapter 0 the maps not yet cleared have no earlier flag and show
    // none.
    int flag = -1;  // the difficulty whose flag the map shows
    if (chapter == 0) flag = i < cleared ? 0 : -1;
    else flag = i < cleared ? chapter : chapter - 1;
    Show(obj_AdventureMapFlag[k], flag >= 0);
    if (flag >= 0 && image_AdventureFlag[k]) {
      image_AdventureFlag[k]->sprite = sprt_Flag[static_cast<size_t>(flag)];
      image_AdventureFlag[k]->color = color_AdventureDifficulty[static_cast<size_t>(flag)];
    }
  }
}

// Only takes lock images away; a map whose limit is not reached keeps its image as it is.
void DungeonManager::AdventureLevelLockSet() {
  const int level = HeroLevel();
  for (int i = 0; i < kMaps; ++i)
    if (level >= iAdventureEnterLevelLimit[static_cast<size_t>(i)])
      Show(obj_AdventureLevelLockImage[static_cast<size_t>(i)], false);
}

void DungeonManager::AdventureMapStageBtn(int index) {
  if (index < 0 || index >= kMaps) return;
  // The old outline has to go before the selection changes, because Map() reads the selection.
  Show(obj_AdventureStageSelectImage[static_cast<size_t>(Map())], false);
  iAdventureSelectStage = index;
  DataManager::ADVENTURE_DUNGEON_SELECT_STAGE = iAdventureSelectStage;
  Show(obj_AdventureStageSelectImage[static_cast<size_t>(index)], true);
  AdventureStagePopUpSet();
}

// Steps by `val` maps and ignores a step past either end, with no wrapping round.
void DungeonManager::AdventureStageBtn(int val) {
  const int next = Map() + val;
  if (next < 0 || next >= kMaps) return;
  AdventureMapStageBtn(next);
}

// A difficulty that is still locked can be selected and looked at here; AdventureBattleBtn and
// AdventureSweepBtn do the refusing.
void DungeonManager::AdventureDifficultyBtn(int index) {
  if (index < 0 || index >= kDifficulties) return;
  iAdventureSelectChapter = index;
  DataManager::ADVENTURE_DUNGEON_SELECT_CHAPTER = iAdventureSelectChapter;
  AdventureStagePopUpSet();
}

// ---- Stage popup.

void DungeonManager::AdventureStagePopUpSet() {
  // Redraws the popup from the stored selection and progress, so callers change those first and
  // then call this. It also opens the popup.
  const int m = Map(), d = Difficulty();
  TutorialHandPointDisable();
  for (int i = 0; i < kDifficulties; ++i) Show(obj_AdventureDifficultyBtnOutLine[static_cast<size_t>(i)], i == d);
  SetText(text_AdventureStageTitle, "검은숲 " + std::to_string(m + 1));
  SetText(text_AdventureStageDifficulty, "[" + sAdventureDifficultyName[static_cast<size_t>(d)] + "]");
  // The difficulty's own colour, lightened where it would not read on the popup (HARD's violet).
  if (text_AdventureStageDifficulty)
    text_AdventureStageDifficulty->color =
        LayoutCheck::ReadableOn(color_AdventureDifficulty[static_cast<size_t>(d)], Style::kPanel, Style::kContrastLarge);
  // Uncovers the difficulties reached so far and never covers one again.
  for (int i = 0; i <= std::clamp(iAdventureClearChapter, 0, kDifficulties - 1); ++i)
    Show(obj_AdventureDifficultyDisableBtn[static_cast<size_t>(i)], false);
  // Two neighbouring maps share a book picture: maps 0 and 1 use book 1, maps 8 and 9 book 5.
  // Skills are numbered from 1, so each map has its own at m + 1.
  SlotSprites(info_AdventureReward[0], UISkillManager::sprt_ActiveSkillBook(m / 2 + 1), UISkillManager::sprt_ActiveSkill(m + 1));
  SlotSprites(info_AdventureReward[1], UISkillManager::sprt_PassiveSkillBook(m / 2 + 1), UISkillManager::sprt_PassiveSkill(m + 1));
  const int books = iAdventureRewardSkillBookAmount[static_cast<size_t>(d)];
  // How the books split between active and passive is drawn at payout, so higher difficulties can
  // promise only a range.
  const std::string bookText = d == 0 ? std::string("1") : "1~" + std::to_string(books);
  SetText(info_AdventureReward[0].text_amount, bookText);
  SetText(info_AdventureReward[1].text_amount, bookText);
  SetText(info_AdventureReward[2].text_amount, Utility::GetUnitText(BigInteger(iAdventureClearEnchantStone(d, m))));
  SetText(info_AdventureReward[3].text_amount,
          Utility::GetUnitText(BigInteger(static_cast<long long>(lAdventureClearGold(d, m)))));
  // The arrows disappear at the first and last map, where AdventureStageBtn would ignore the step
  // anyway.
  Show(obj_AdventureStageBtn[0], m != 0);
  Show(obj_AdventureStageBtn[1], m != kMaps - 1);
  Show(obj_AdventureBattleFreeText, bAdventureFreeEntry());
  Show(obj_AdventurePopUp, true);
}

// ---- Battle.

void DungeonManager::AdventureBattleBtn() {
  const int m = Map(), d = Difficulty();
  const int level = HeroLevel();
  const int need = iAdventureEnterLevelLimit[static_cast<size_t>(m)];
  // A hero at the last limit's level passes for every map without a look at the map's own limit.
  if (level < iAdventureEnterLevelLimit.back() && level < need) {
    Toast(std::to_string(need) + "레벨 달성 시 입장 가능");
    return;
  }
  Show(obj_AdventureBattleFreeText, bAdventureFreeEntry());
  // With clear chapter 1 and clear stage 3, all of difficulty 0 and maps 0 to 3 of difficulty 1
  // are open. Map 3 is the next one to win.
  if (d > iAdventureClearChapter || (d == iAdventureClearChapter && m > iAdventureClearStage)) {
    Toast(std::string("이전 스테이지를 클리어해야 합니다"));
    return;
  }
  if (StageManager::bDungeonChallengeFlag()) {
    Toast(6);
    return;
  }
  // Having a ticket is enough to start; none is taken here. AdventureBattleSuccess makes the
  // charge after a win.
  if (iDungeonTicket[0] >= 1) {
    AdventureBattle();
    return;
  }
  if (bAdventureFreeEntry()) {
    AdventureBattle();
    return;
  }
  // The last way in, tried only without a ticket and without free entry. AdsTry gets 0 for a
  // battle here and 1 for a sweep in AdventureSweepBtn.
  if (DungeonAdsEnterTry(0)) {
    AdsTry(0);
    return;
  }
  Toast(8);
}

// Switches the stage to the adventure map, then empties the field and zeroes both enemy counters,
// so that nothing left from the stage before counts towards this fight. Without a StageManager it
// does nothing.
void DungeonManager::AdventureBattle() {
  StageManager* sm = _StageManager ? _StageManager : StageManager::instance;
  if (!sm) return;
  StageManager::iBossChallengeType = BossKind::kAdventure;
  sm->AdventureMapSet(true, false);
  EnemyContainer* c = _EnemyContainer ? _EnemyContainer : EnemyContainer::instance;
  if (c) {
    c->EnemyClear();
    c->iEnemyKillCnt(0);
    c->iEnemyCreateCnt = 0;
  }
  if (_SkillManager) _SkillManager->SkillAllStopClear();
}

void DungeonManager::AdventureBattleSuccess() {
  const int m = Map(), d = Difficulty();
  // Must be worked out before the progress step below: once iAdventureClearStage moves on, the map
  // just won no longer equals it and the free win would be charged.
  const bool free = iAdventureClearChapter == 0 && m == iAdventureClearStage;
  // 1. Charge: an ad entry of this dungeon, else a ticket unless it was the free first clear.
  if ((bAdsEnterFlag && iAdsEnterTicket == 0) || !free) DungeonCharge(0, 1, false, false);
  // 2. Progress, only for the next uncleared map.
  if (d == iAdventureClearChapter && m == iAdventureClearStage) {
    // Winning map 4 at clear stage 4 makes it 5. Winning the last map opens the next difficulty
    // and starts its count again at 0.
    if (m <= kMaps - 2) {
      iAdventureClearStage += 1;
      DataManager::ADVENTURE_DUNGEON_CLEAR_STAGE = iAdventureClearStage;
    } else if (d < kDifficulties - 1) {
      iAdventureClearChapter += 1;
      iAdventureClearStage = 0;
      DataManager::ADVENTURE_DUNGEON_CLEAR_CHAPTER = iAdventureClearChapter;
      DataManager::ADVENTURE_DUNGEON_CLEAR_STAGE = iAdventureClearStage;
    } else {
      // No map index equals kMaps, so progress stops here for good, while the sweep's m <
      // iAdventureClearStage test holds for all ten maps.
      iAdventureClearStage = kMaps;
      DataManager::ADVENTURE_DUNGEON_CLEAR_STAGE = iAdventureClearStage;
    }
  }
  // 3. Guide step.
  if (m == 0 && d == 0 && MissionManager::iTutorialIndex <= 3 && _MissionManager)
    _MissionManager->MissionCondtionApply(0, 3, 1);
  // 4. The popup and flags.
  AdventureStagePopUpSet();
  // Comes after the progress step, so the new flag shows at once.
  AdventureUISet();
  // 5. The common end.
  BattleClear(0, true);
}

void DungeonManager::AdventureBattleFailed() {
  // A fight ends once: nothing after its last kill or once its leaving switch began.
  if (!StageManager::bAdventureChallengeFlag || StageManager::bChallengeDecided[BossKind::kAdventure]) return;
  BattleClear(0, false);
}

void DungeonManager::AdventureRewardRetryBtn() {
  Show(obj_AdventureRewardPopUp, false);
  if (iBattleClear == 0) AdventureStagePopUpSet();
}

// ---- Reward popup.

void DungeonManager::AdventureGetRewardPopUpSet() {
  // This pays the rewards as well as showing them, so a second call after the same win would pay
  // again. After a loss it only brings the dungeon screen back.
  if (bBattleClearSuccess) {
    const int m = Map(), d = Difficulty();
    for (StageGetItemInfo& slot : info_GetAdventureReward)
      if (slot.image_icon) Show(slot.image_icon->gameObject->parent(), false);
    // Each cell is moved to the front in turn, so the last one visited ends up first. The order on
    // screen becomes 3, 0, 1, 2: gold, active book, passive book, enchant stones.
    for (int i : {2, 1, 0, 3}) {
      StageGetItemInfo& slot = info_GetAdventureReward[static_cast<size_t>(i)];
      if (!slot.image_icon) continue;
      engine::GameObject* cell = slot.image_icon->gameObject->parent();
      Show(cell, true);
      cell->SetAsFirstSibling();
    }
    Show(obj_AdventureRewardRetryBtn, true);
    Show(obj_TrainingNextStageBtn, false);
    if (text_AdventureRewardPopUpTitle) {
      text_AdventureRewardPopUpTitle->richText = true;  // the game's own text
      SetText(text_AdventureRewardPopUpTitle, "검은숲 " + std::to_string(m + 1) + " <color=#" +
                                                  sAdventureDifficultyColorHex[static_cast<size_t>(d)] + ">[" +
                                                  sAdventureDifficultyName[static_cast<size_t>(d)] + "]</color>");
    }
    int active = 0, passive = 0;
    const int books = iAdventureRewardSkillBookAmount[static_cast<size_t>(d)];
    const auto s = static_cast<size_t>(m + 1);
    for (int i = 0; i < books; ++i) {
      // While the player has neither copies nor a level of the map's active skill, every book goes
      // to it. The books are credited after the loop, so this answer is the same in each round:
      // three books for a new skill are three active ones.
      const bool none = UISkillManager::iActiveSkill_Amount[s] + UISkillManager::iActiveSkill_Level[s] < 1;
      if (none || platform::Random::Range(0, 2) == 0) ++active;
      else ++passive;
    }
    StageGetItemInfo& a = info_GetAdventureReward[0];
    StageGetItemInfo& p = info_GetAdventureReward[1];
    if (active > 0) {
      SlotSprites(a, UISkillManager::sprt_ActiveSkillBook(m / 2 + 1), UISkillManager::sprt_ActiveSkill(m + 1));
      SetText(a.text_amount, std::to_string(active));
      UISkillManager::GetSkillAmount(0, m + 1, active);
    } else if (a.image_icon) {
      // With no book of this kind drawn, the cell shown above is hidden again.
      Show(a.image_icon->gameObject->parent(), false);
    }
    if (passive > 0) {
      SlotSprites(p, UISkillManager::sprt_PassiveSkillBook(m / 2 + 1), UISkillManager::sprt_PassiveSkill(m + 1));
      SetText(p.text_amount, std::to_string(passive));
      UISkillManager::GetSkillAmount(1, m + 1, passive);
    } else if (p.image_icon) {
      Show(p.image_icon->gameObject->parent(), false);
    }
    const BigInteger stones(iAdventureClearEnchantStone(d, m));
    const BigInteger gold = BigInteger(static_cast<long long>(lAdventureClearGold(d, m)));
    SlotSprites(info_GetAdventureReward[2], "icon_enchantstone", "");
    SetText(info_GetAdventureReward[2].text_amount, Utility::GetUnitText(stones));
    SlotSprites(info_GetAdventureReward[3], "icon_gold", "");
    SetText(info_GetAdventureReward[3].text_amount, Utility::GetUnitText(gold));
    // The same name reads without an argument and stores with one, so each line adds the reward to
    // the current balance.
    if (CharacterInfo* info = CharacterInfo::instance) {
      info->CurrentEnchantStone(info->CurrentEnchantStone() + stones);
      info->CurrentGold(info->CurrentGold() + gold);
    }
    SetText(text_DungeonTicket[0], std::to_string(iDungeonTicket[0]) + "/" + std::to_string(iDungeonMaxTicket[0]));
    Show(obj_AdventureRewardPopUp, true);
  }
  Show(obj_DungeonScreen, true);
}

// ---- Sweep.

void DungeonManager::AdventureSweepBtn() {
  const int m = Map(), d = Difficulty();
  // Stricter than the test for a battle: with clear chapter 1 and clear stage 3, maps 0 to 2 of
  // difficulty 1 can be swept, but map 3 has to be won first.
  const bool cleared = d < iAdventureClearChapter || (d == iAdventureClearChapter && m < iAdventureClearStage);
  if (!cleared) {
    Toast(10);
    return;
  }
  // A running normal boss challenge does not block a sweep, though bDungeonChallengeFlag alone
  // turns a battle away.
  if (StageManager::bDungeonChallengeFlag() && !StageManager::bNormalBossChallengeFlag) {
    Toast(6);
    return;
  }
  if (iDungeonTicket[0] >= 1) AdventureSweepTry(1);
  else if (DungeonAdsEnterTry(0)) AdsTry(1);
  else Toast(8);
}

void DungeonManager::AdventureSweepTry(int _sweapcount) {
  const int count = std::max(1, _sweapcount);
  const int m = Map(), d = Difficulty();
  int active = 0, passive = 0;
  // The split is an even draw for each book, without the rule for skills not yet owned that
  // AdventureGetRewardPopUpSet applies.
  const int books = iAdventureRewardSkillBookAmount[static_cast<size_t>(d)];
  for (int i = 0; i < books; ++i) {
    if (platform::Random::Range(0, 2) == 0) ++active;
    else ++passive;
  }
  std::vector<int> codes;
  std::vector<std::string> amounts;
  if (active > 0) {
    // Each map owns a pair of codes, even for the active book and odd for the passive one: map 3
    // uses 606 and 607. Codes and amounts are matched by position, so each push to one list needs
    // its push to the other.
    codes.push_back(600 + 2 * m);
    amounts.push_back(std::to_string(active));
  }
  if (passive > 0) {
    codes.push_back(601 + 2 * m);
    amounts.push_back(std::to_string(passive));
  }
  // Enchant stones and gold are added without a condition, so the lists are never empty.
  codes.push_back(105);
  amounts.push_back(std::to_string(iAdventureClearEnchantStone(d, m)));
  codes.push_back(101);
  amounts.push_back(std::to_string(lAdventureClearGold(d, m)));
  if (_RewardManager) _RewardManager->RewardPopUpSet(codes, amounts, 1);
  DungeonCharge(0, count);
}
