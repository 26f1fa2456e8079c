/*
 * Keeps the level and spare copies of each artifact, spends copies on levels, and picks what a
 * summon draws. The numbers live in static arrays that the setters also write to DataManager; rows
 * hold no numbers of their own and redraw from the arrays. A press marks a row as held, Update
 * then repeats the level-up while it stays held, and a plain click levels once. Each row reports
 * when its mark turns on or off, and the count of lit rows drives one shared red dot.
 */
#include "growth/ArtifactManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "battle/SkillManager.h"
#include "data/DataManager.h"
#include "engine/SpriteNames.h"
#include "engine/Time.h"
#include "growth/GrowthCommon.h"
#include "platform/Random.h"
#include "mainscreen/UIManager.h"

namespace {

bool Valid(int i) { return i >= 0 && i < ArtifactManager::kCount; }
// Stored keys count from 1: index 0 gives "ARTIFACT_LEVEL_01" and index 13 gives
// "ARTIFACT_LEVEL_14". Changing this would lose touch with values already stored.
std::string Key(const char* prefix, int index) { return fmt::format("{}{:02d}", prefix, index + 1); }

constexpr int kNoticeDot = 15;

}  // namespace

// ---- State.

std::string ArtifactManager::sprt_Artifact(int index) {
  return Valid(index) ? engine::sprites::ArtifactName(index) : std::string();
}

float ArtifactManager::fArtifactAbilityStat(int index) {
  if (!Valid(index)) return 0;
  return fArtifactAbilityIncrese[static_cast<size_t>(index)] * static_cast<float>(m_iSetArtifactLevel[static_cast<size_t>(index)]);
}

float ArtifactManager::fArtifactAbilityStat(int index, int level) {
  if (!Valid(index)) return 0;
  // Here `level` is an offset from the current level, not a level itself: with artifact 0 at level
  // 10, passing 1 gives 300 * 11 = 3300. The sum is made in 64 bits so that an extreme stored
  // level cannot overflow.
  return fArtifactAbilityIncrese[static_cast<size_t>(index)] *
         static_cast<float>(static_cast<int64_t>(m_iSetArtifactLevel[static_cast<size_t>(index)]) + level);
}

int ArtifactManager::GetArtifactLevel(int index) { return Valid(index) ? m_iSetArtifactLevel[static_cast<size_t>(index)] : 0; }

int ArtifactManager::GetArtifactTotalCount(int index) {
  if (!Valid(index)) return 0;
  // Restored values are not clamped: the sum saturates instead of wrapping.
  const int64_t total = static_cast<int64_t>(m_iSetArtifactLevel[static_cast<size_t>(index)]) +
                        m_iSetArtifactCount[static_cast<size_t>(index)];
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int64_t ArtifactManager::ArtifactRoom(int index) {
  if (!Valid(index)) return 0;
  // Unspent copies use up room as well: with a cap of 200, level 150 and 20 copies, 30 more may be
  // drawn. The result is negative when the total is past the cap, so callers test for > 0.
  return static_cast<int64_t>(iArtifactMaxLevel[static_cast<size_t>(index)]) - GetArtifactTotalCount(index);
}

void ArtifactManager::SetArtifactLevel(int index, int level) {
  // Only the value already held is tested; the new one is stored as given, so keeping it under the
  // cap is up to the caller.
  if (!Valid(index) || m_iSetArtifactLevel[static_cast<size_t>(index)] < 0) return;
  m_iSetArtifactLevel[static_cast<size_t>(index)] = level;
  DataManager::SetInt(Key("ARTIFACT_LEVEL_", index), level);
}

void ArtifactManager::SetArtifactCount(int index, int count) {
  if (!Valid(index) || m_iSetArtifactCount[static_cast<size_t>(index)] < 0) return;
  m_iSetArtifactCount[static_cast<size_t>(index)] = count;
  DataManager::SetInt(Key("ARTIFACT_COUNT_", index), count);
}

// Reads the stored value straight from DataManager, not the array that the rest of the class works
// on.
int ArtifactManager::TempGetArtifactLevel(int index) {
  return Valid(index) ? DataManager::GetInt(Key("ARTIFACT_LEVEL_", index)) : 0;
}

int ArtifactManager::TempGetArtifactCount(int index) {
  return Valid(index) ? DataManager::GetInt(Key("ARTIFACT_COUNT_", index)) : 0;
}

// ---- Summon picker.

namespace {

// `room` is a working copy that the picker counts down, so drawing leaves the real levels and
// copies alone.
struct Candidate {
  int index;
  int64_t room;
};

std::vector<Candidate> Candidates() {
  std::vector<Candidate> out;
  for (int i = 0; i < ArtifactManager::kCount; ++i) {
    const int64_t room = ArtifactManager::ArtifactRoom(i);
    if (room > 0) out.push_back({i, room});
  }
  return out;
}

}  // namespace

bool ArtifactManager::bSummonPossibleFlag(int) {
  long long room = 0;
  for (const Candidate& c : Candidates()) room += c.room;
  if (room > 0) return true;
  growth::Toast(std::string("더 이상 뽑을 유물이 없습니다"));
  return false;
}

std::vector<int> ArtifactManager::GetSummonGetIndex(int index) {
  std::vector<Candidate> c = Candidates();
  std::vector<int> out;
  if (c.empty() || (index != 0 && index != 1)) return out;
  const int steps = index == 0 ? 1 : 11;
  for (int s = 0; s < steps && !c.empty(); ++s) {
    // The pick is among artifacts, not among free copies: one with room 1 has the same chance as
    // one with room 900.
    const size_t k = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(c.size())));
    out.push_back(c[k].index);
    // Counting down within the batch keeps one summon from passing a cap: an artifact with room 2
    // leaves the list after its second draw. If all rooms together come to 4, an eleven-draw
    // returns just 4 entries, so callers must go by the size of the result.
    if (--c[k].room <= 0) c.erase(c.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return out;
}

// ---- Rows.

void ArtifactList::SetList() {
  if (!Valid(index)) return;
  const int L = ArtifactManager::GetArtifactLevel(index);
  const int M = ArtifactManager::iArtifactMaxLevel[static_cast<size_t>(index)];
  const int C = ArtifactManager::m_iSetArtifactCount[static_cast<size_t>(index)];
  const std::string& unit = ArtifactManager::sArtifactAbillityValue[static_cast<size_t>(index)];
  // At level 0 the title is not touched and keeps the plain name given by the screen builder.
  if (text_Title && L > 0) text_Title->SetText("Lv." + std::to_string(L) + " " + ArtifactManager::sArtifactName[static_cast<size_t>(index)]);
  if (text_detail) {
    // Below the cap the text shows the present value and the next one, for example 3 and 3.3 for
    // artifact 2 at level 10; at the cap there is no next value.
    if (L < M)
      text_detail->SetText(growth::Shortest(ArtifactManager::fArtifactAbilityStat(index, 0), 1) + unit + " ▶ " +
                          growth::Shortest(ArtifactManager::fArtifactAbilityStat(index, 1), 1) + unit);
    else
      text_detail->SetText(growth::Shortest(ArtifactManager::fArtifactAbilityStat(index, 0), 1) + unit);
  }
  const bool lit = C > 0 && L < M;
  // The mark's own active flag serves as the previous state. NoticeSet is called only on a change,
  // so redrawing a row many times still counts it once.
  if (obj_notice && lit != obj_notice->activeSelf()) {
    if (_artifactManager) _artifactManager->NoticeSet(lit);
    obj_notice->SetActive(lit);
    if (text_amount) text_amount->color = color_Active[lit ? 0 : 1];
  }
  if (text_amount) {
    if (L < M) {
      text_amount->SetText(std::to_string(C) + "/1");
      text_amount->color = color_Active[C > 0 ? 0 : 1];
    } else {
      text_amount->SetText("MAX");
      text_amount->color = color_Active[0];
    }
  }
}

// Counts lit rows so that the shared dot goes out with the last one: with two rows lit, the first
// to go dark leaves the count at 1 and the dot on.
void ArtifactManager::NoticeSet(bool active) {
  if (active) {
    ++iNoticeFlag;
    if (_UIManager) _UIManager->NoticeSet(kNoticeDot, true);
  } else {
    --iNoticeFlag;
    if (iNoticeFlag <= 0 && _UIManager) _UIManager->NoticeSet(kNoticeDot, false);
  }
}

void ArtifactManager::AwakeInit_ArtifactData() {
  // The rows are rebuilt with each play scene; the count of lit marks restarts with them.
  iNoticeFlag = 0;
  for (size_t i = 0; i < artifactLists.size(); ++i) {
    if (!artifactLists[i]) continue;
    // Index and manager are set before SetList, which picks its numbers by the index and reports
    // its mark through the manager.
    artifactLists[i]->index = static_cast<int>(i);
    artifactLists[i]->_artifactManager = this;
    artifactLists[i]->SetList();
  }
}

// ---- Level-up and hold.

void ArtifactManager::SetArtifactLevelUp(ArtifactList* row) {
  if (!row || !Valid(row->index)) return;
  const int i = row->index;
  const int level = m_iSetArtifactLevel[static_cast<size_t>(i)];
  const int copies = m_iSetArtifactCount[static_cast<size_t>(i)];
  // The cap is tested before the copies, so a finished artifact without copies gets message 12,
  // not message 7.
  if (level >= iArtifactMaxLevel[static_cast<size_t>(i)]) {
    growth::Toast(12);
    return;
  }
  if (copies <= 0) {
    growth::Toast(7);
    return;
  }
  // Both numbers change before the row redraws, because SetList reads them back from the arrays.
  SetArtifactCount(i, copies - 1);
  SetArtifactLevel(i, level + 1);
  row->SetList();
  if (obj_EnchantEffect) {
    // There is one effect object for all rows. It may still be active from the last level-up, so
    // it is switched off, moved to this row and switched on again.
    obj_EnchantEffect->SetActive(false);
    if (row->trs_EffectParent) {
      obj_EnchantEffect->SetParent(row->trs_EffectParent, false);
      obj_EnchantEffect->transform.SetLocalPosition({0, 0});
    }
    obj_EnchantEffect->SetActive(true);
  }
  // Artifact 6 shortens skill cooldowns, so the skill manager is told as soon as its level
  // changes.
  if (i == 6 && _SkillManager) _SkillManager->SkillDelayTimerSet(false, true);
  growth::Cue(&SoundManager::Upgrade03);
}

void ArtifactManager::ButtonDown(ArtifactList* row) {
  // Reported before the early returns, so that hold_ knows of each press when ButtonClick asks it
  // later.
  hold_.Press();
  if (!row || !Valid(row->index)) return;
  if (m_iSetArtifactCount[static_cast<size_t>(row->index)] <= 0) {
    growth::Toast(m_iSetArtifactLevel[static_cast<size_t>(row->index)] >= iArtifactMaxLevel[static_cast<size_t>(row->index)] ? 12 : 7);
    return;
  }
  _artifactList_Touch = row;
  fTouchTimer = fStartTouchTime;
}

void ArtifactManager::ButtonUp() {
  _artifactList_Touch = nullptr;
  fTouchTimer = fStartTouchTime;
}

void ArtifactManager::ButtonClick(ArtifactList* row) {
  fTouchTimer = fStartTouchTime;
  if (!hold_.Click()) return;
  // Without copies the click stays silent, since ButtonDown has already shown the message for this
  // press.
  if (row && Valid(row->index) && m_iSetArtifactCount[static_cast<size_t>(row->index)] > 0) SetArtifactLevelUp(row);
}

void ArtifactManager::Update() {
  if (!_artifactList_Touch) return;
  // The hold belongs to the screen: it advances only while the page is shown.
  if (obj_Artifact && !obj_Artifact->activeInHierarchy()) {
    ButtonUp();
    return;
  }
  fTouchTimer += engine::Time::deltaTime;
  // The timer starts at -0.5, so the first repeat comes about 0.525 s after the press and later
  // ones at least 0.025 s apart. At most one level is gained per frame, however long the frame
  // was.
  if (fTouchTimer >= fLoopTime) {
    fTouchTimer = 0;
    hold_.Repeated();
    SetArtifactLevelUp(_artifactList_Touch);
  }
}

void ArtifactManager::CloseArtifact() {
  growth::SetActive(obj_EnchantEffect, false);
  // Ends the hold too, so a row still pressed at closing stops levelling.
  ButtonUp();
}

// Clears the values in memory only; what DataManager has stored is not touched.
void ArtifactManager::ResetStatics() {
  m_iSetArtifactLevel = {};
  m_iSetArtifactCount = {};
  iNoticeFlag = 0;
}
