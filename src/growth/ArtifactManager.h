// Artifacts: fourteen artifacts, each raising one stat by a fixed amount per level. Copies
// arrive from the artifact summon and reward codes 500+i; each copy raises its artifact by one
// level up to the artifact's cap.
//
// Levels and copies are statics (battle reads fArtifactAbilityStat without an instance),
// filled by the title loader and written back at every change through the two setters.
// The screen (ArtifactScreen.cpp) builds the 14 rows; any screen field may be null headless.
//
// Lifecycle: AwakeInit_ArtifactData runs once per play scene (numbers the rows, draws them,
// restarts the lit-row count); Update advances the hold-to-repeat of a held row.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/UI.h"
#include "platform/Statics.h"
#include "ui/HoldButton.h"

class ArtifactManager;
class SkillManager;
class UIManager;

// One artifact row of the artifact screen.
class ArtifactList : public engine::Component {
 public:
  int index = 0;
  engine::Text* text_Title = nullptr;
  engine::Text* text_detail = nullptr;
  engine::Text* text_amount = nullptr;
  engine::GameObject* obj_notice = nullptr;
  engine::GameObject* trs_EffectParent = nullptr;
  // 0 white, 1 red (the ruby red: a darker red did not read on the row).
  static inline const std::array<engine::Color, 2> color_Active{engine::Color(1, 1, 1),
                                                                engine::Color::Hex(0xFF4D6D)};
  ArtifactManager* _artifactManager = nullptr;

  // Redraws the row; virtual so a test can stand in.
  virtual void SetList();
};

class ArtifactManager : public engine::Component {
 public:
  static constexpr int kCount = 14;
  static inline const std::array<std::string, 14> sArtifactName{
      "용맹의 증표", "일격의 망토",   "가벼운 깃털",   "날렵한 신발",   "황금 복 돼지", "경험의 부적",   "기술의 고서",
      "고대의 뿔피리", "금은보화", "황금보물상자", "행운클로버", "저주의 포션", "요괴의 두개골", "용왕의 투구"};
  static inline const std::array<std::string, 14> sArtifactAbilityName{
      "공격력 증가",       "치명타 공격력 증가", "공격속도 증가",   "이동속도 증가",   "골드 획득량 증가",
      "경험치 획득량 증가", "스킬 쿨타임 감소",  "스킬 공격력 증가", "골드 강화 비용 감소", "오프라인 보상 증가",
      "아이템 드랍률 증가", "몬스터 HP 감소",    "보스 피해량 증가", "관통력 증가"};
  // The unit shown after a value.
  static inline const std::array<std::string, 14> sArtifactAbillityValue{"%", "%", "%", "%", "%", "%", "%",
                                                                         "%", "%", "%", "%", "%", "%", ""};
  static constexpr std::array<float, 14> fArtifactAbilityIncrese{300, 4, 0.3f, 0.3f, 3, 3, 0.1f,
                                                                 3,   0.1f, 1, 1, 0.1f, 2, 5};
  static constexpr std::array<int, 14> iArtifactMaxLevel{3000, 1000, 400, 400, 600, 600, 200,
                                                         800,  200,  300, 300, 300, 500, 500};

  // Player state (kept across scene loads).
  static inline std::array<int, 14> m_iSetArtifactLevel{};
  static inline std::array<int, 14> m_iSetArtifactCount{};
  // Rows whose level-up mark is lit.
  static inline int iNoticeFlag = 0;

  // Screen parts (set by the screen builder; null headless).
  std::vector<ArtifactList*> artifactLists;
  engine::GameObject* obj_EnchantEffect = nullptr;
  engine::GameObject* obj_Artifact = nullptr;  // the page, for its close step
  ArtifactList* _artifactList_Touch = nullptr;
  float fTouchTimer = -0.5f;
  static constexpr float fStartTouchTime = -0.5f;
  static constexpr float fLoopTime = 0.025f;
  HoldButton hold_;  // the rule of the held row's button (the repeat is timed above)
  UIManager* _UIManager = nullptr;
  SkillManager* _SkillManager = nullptr;

  // Picture of artifact `index` (also for summon and reward cards).
  static std::string sprt_Artifact(int index);

  static float fArtifactAbilityStat(int index);
  static float fArtifactAbilityStat(int index, int level);
  static int GetArtifactLevel(int index);
  static int GetArtifactTotalCount(int index);
  // Max level - (level + copies), in 64 bits: how many copies a summon may still give.
  static int64_t ArtifactRoom(int index);
  // Set and store ("ARTIFACT_LEVEL_01".. / "ARTIFACT_COUNT_01"..); nothing while the current
  // value is negative.
  static void SetArtifactLevel(int index, int level);
  static void SetArtifactCount(int index, int count);
  static int TempGetArtifactLevel(int index);
  static int TempGetArtifactCount(int index);
  // Whether any copy can still be drawn (toast when none); `index` is not used.
  static bool bSummonPossibleFlag(int index);
  // Artifacts drawn: index 0 one draw, 1 eleven draws; changes no state.
  static std::vector<int> GetSummonGetIndex(int index);

  void AwakeInit_ArtifactData();
  void ButtonDown(ArtifactList* row);
  void ButtonUp();
  void ButtonClick(ArtifactList* row);
  void SetArtifactLevelUp(ArtifactList* row);
  void NoticeSet(bool active);
  // The artifact page closes: the level-up effect goes.
  void CloseArtifact();
  void Update() override;

  static void ResetStatics();
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kArtifactManagerStatics{
    "ArtifactManager", platform::StaticsScope::Run,
    ArtifactManager::m_iSetArtifactLevel,
    ArtifactManager::m_iSetArtifactCount,
    ArtifactManager::iNoticeFlag};
