/*
 * Tracks which level milestones have been claimed, pays their rubies and works out the attack
 * bonus they add up to. The flags are parsed from stored text at start, changed by a claim and
 * written back as text at once. Bonus and red dot are recomputed from the flags and the level
 * after a claim, and when a new level is applied. Rows are numbered from 0 and milestones from 1,
 * so milestone k uses flag k - 1.
 */
#include "growth/CharacterLevelRewardManager.h"

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Serialization.h"
#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Log.h"

int CharacterLevelRewardManager::iRewardLevelStatValue(int index) {
  if (index < 1 || index > kRows) return 0;
  // Milestone 3 at level 200 gives 10 * 3 * 200 = 6000 percent.
  return 10 * index * iRewardLevelValue[static_cast<size_t>(index)];
}

int CharacterLevelRewardManager::iRewardLevelRubyValue(int index) {
  if (index < 1 || index > kRows) return 0;
  return iRewardLevelValue[static_cast<size_t>(index)] + 900;
}

int CharacterLevelRewardManager::CurrentLevel() const {
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  // Without a record the level is 0, below the first milestone at 100, so nothing counts as
  // reached.
  return info ? info->current_level : 0;
}

void CharacterLevelRewardManager::AwakeInit_LevelRewardData() {
  iRewardGet.clear();
  if (!sLevelRewardGet.empty()) {
    Serialization<int> s;
    if (Serialization<int>::Parse(sLevelRewardGet, s)) iRewardGet = std::move(s.t);
    else platform::LogWarn("Stored LEVEL_REWARD_GET does not parse; nothing counts as claimed");
  }
  // A shorter stored list keeps its flags and the added rows start unclaimed; text that fails to
  // parse leaves all forty at 0.
  if (iRewardGet.size() < static_cast<size_t>(kRows)) iRewardGet.resize(kRows, 0);
  for (size_t i = 0; i < _LevelRewarInfo.size(); ++i)
    if (CharacterLevelRewardInfo* row = _LevelRewarInfo[i]) {
      row->iRewardIndex = static_cast<int>(i);
      row->_LevelRewardManager = this;
    }
}

void CharacterLevelRewardManager::LevelRewardStatApply(int level) {
  iRewardLevelStat = 0;
  for (int k = 1; k <= kRows; ++k) {
    const int l = iRewardLevelValue[static_cast<size_t>(k)];
    if (l > level) break;
    // A gap holds back everything behind it: at level 200 with milestones 1 and 3 claimed but not
    // 2, only 10 * 1 * 100 = 1000 counts. Claiming 2 then adds its 3000 and the waiting 6000.
    if (static_cast<size_t>(k - 1) >= iRewardGet.size() || iRewardGet[static_cast<size_t>(k - 1)] != 1) break;
    iRewardLevelStat += 10 * k * l;
  }
  NoticeSet();
}

void CharacterLevelRewardManager::NoticeSet() {
  const int level = CurrentLevel();
  bool pending = false;
  for (int k = 1; k <= kRows && !pending; ++k) {
    // The milestone levels rise through the table, so the first one out of reach ends the search.
    if (iRewardLevelValue[static_cast<size_t>(k)] > level) break;
    pending = static_cast<size_t>(k - 1) >= iRewardGet.size() || iRewardGet[static_cast<size_t>(k - 1)] == 0;
  }
  if (_UIManager) _UIManager->NoticeSet(RedDot::kLevelReward, pending);
}

void CharacterLevelRewardManager::RewardGetDataSave() {
  sLevelRewardGet = Serialization<int>(iRewardGet).ToJson();
  DataManager::LEVEL_REWARD_GET = sLevelRewardGet;
}

std::string CharacterLevelRewardManager::sAllBonusText() const {
  return "최종 공격력 " + Utility::SetComma(iRewardLevelStat) + "%증가";
}

void CharacterLevelRewardManager::RewardInfoSet() {
  if (text_AllBonusStat) text_AllBonusStat->SetText(sAllBonusText());
  for (CharacterLevelRewardInfo* row : _LevelRewarInfo)
    if (row) row->RewardInfoSet();
}

void CharacterLevelRewardManager::RewardClaim(int row) {
  const int k = row + 1;
  if (k < 1 || k > kRows || static_cast<size_t>(row) >= iRewardGet.size()) return;
  const int l = iRewardLevelValue[static_cast<size_t>(k)];
  if (CurrentLevel() < l || iRewardGet[static_cast<size_t>(row)] == 1) return;
  // The flag is set and stored before the rubies are paid, so another click on the same row is
  // turned away by the test above.
  iRewardGet[static_cast<size_t>(row)] = 1;
  RewardGetDataSave();
  LevelRewardStatApply(CurrentLevel());
  if (text_AllBonusStat) text_AllBonusStat->SetText(sAllBonusText());
  if (static_cast<size_t>(row) < _LevelRewarInfo.size() && _LevelRewarInfo[static_cast<size_t>(row)])
    _LevelRewarInfo[static_cast<size_t>(row)]->RewardInfoSet();
  NoticeSet();
  if (_RewardManager) _RewardManager->RewardPopUpSet(102, std::to_string(iRewardLevelRubyValue(k)), 0);
}

void CharacterLevelRewardManager::LevelRewardScreenOpen() {
  RewardInfoSet();
  if (obj_LevelRewardScreen) obj_LevelRewardScreen->SetActive(true);
}

void CharacterLevelRewardManager::LevelRewardScreenClose() {
  if (obj_LevelRewardScreen) obj_LevelRewardScreen->SetActive(false);
}

// ---- Row.

void CharacterLevelRewardInfo::RewardBtn() {
  if (_LevelRewardManager) _LevelRewardManager->RewardClaim(iRewardIndex);
}

void CharacterLevelRewardInfo::RewardInfoIInit() {
  const int k = iRewardIndex + 1;
  // This runs before RewardInfoSet checks the range, so the clamp keeps a stray index inside the
  // 41-entry table.
  const int l = CharacterLevelRewardManager::iRewardLevelValue[static_cast<size_t>(std::clamp(k, 0, 40))];
  if (text_RewardLevel) text_RewardLevel->SetText("LV." + std::to_string(l));
  if (text_BonusStat) text_BonusStat->SetText("공격력 " + Utility::SetComma(CharacterLevelRewardManager::iRewardLevelStatValue(k)) + "% 증가");
  if (text_RewardAmount) text_RewardAmount->SetText(Utility::SetComma(CharacterLevelRewardManager::iRewardLevelRubyValue(k)));
  bAwake = true;
}

void CharacterLevelRewardInfo::RewardInfoSet() {
  // Level, bonus and ruby texts are fixed per milestone and written once. iRewardIndex must be set
  // by then, as a later change would not redraw them.
  if (!bAwake) RewardInfoIInit();
  if (!_LevelRewardManager) return;
  const int k = iRewardIndex + 1;
  if (k < 1 || k > CharacterLevelRewardManager::kRows) return;
  // Rows above the player's level return here and keep the colours they already had.
  if (_LevelRewardManager->CurrentLevel() < CharacterLevelRewardManager::iRewardLevelValue[static_cast<size_t>(k)]) return;
  if (text_RewardLevel) text_RewardLevel->color = engine::Color::White();
  if (text_BonusStat) text_BonusStat->color = engine::Color::White();
  const auto& get = _LevelRewardManager->iRewardGet;
  const bool claimed = static_cast<size_t>(iRewardIndex) < get.size() && get[static_cast<size_t>(iRewardIndex)] == 1;
  // The claimed colour is black at about 80 percent opacity, the other fully transparent, so a
  // claimed row's button image turns dark.
  if (image_RewardBtn) image_RewardBtn->color = claimed ? color_BtnDisable : color_BtnEnable;
}
