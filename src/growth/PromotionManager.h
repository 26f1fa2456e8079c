// Promotion grades (0..7) won in ten-second trials (challenge kind 1) and the option slots they
// open: three presets of seven slots, each slot a kind 0..9 and grade 0..5 rolled for
// sapphires, lockable; the current preset's totals are what battle reads (PromotionApplyStat).
//
// Lifecycle: the title loader fills the stored texts, the grade (0..7) and the preset (0..2);
// AwakeInit_PromotionData builds the nine lists at play-scene creation. Screen objects are set
// by the promotion screen builder; any may be null headless.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"
#include "ui/HoldButton.h"

class CharacterInfo;
class EnemyContainer;
class MissionManager;
class SkillManager;
class StageManager;
class UIManager;

class PromotionManager : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;
  static constexpr int kGrades = 7;  // the most grades won
  static constexpr int kSlots = 7;   // slots shown per preset
  static constexpr int kListSize = 10;
  static constexpr int kKinds = 10;
  // Local x of the main screen's nickname label once a grade's emblem is shown beside it.
  static constexpr float kNickNameGradeX = 86.8f;

  // ---- Stored state (title loader).
  static inline int iPromotionGradeIndex = 0;
  static inline int iPromotionFreesetIndex = 0;
  static inline std::array<std::string, 3> sPromotion_Option_Stat_Index{}, sPromotion_Option_Stat_Grade{},
      sPromotion_Option_Lock{};
  // Totals by kind over the current preset's open, rolled slots.
  static inline std::array<int, kKinds> iPromotionApplyStat{};

  // ---- Tables.
  static constexpr std::array<int, 8> iPromotionDamageIncrease{0, 2, 4, 8, 14, 22, 32, 44};
  static constexpr std::array<int, kGrades> iPromotionChallengeLevel{30, 100, 250, 600, 1300, 2600, 4700};
  static const std::array<BigInteger, kGrades>& biBossHP();
  static const std::array<BigInteger, kGrades>& biBossDefense();
  static constexpr std::array<std::array<int, 6>, kKinds> iPromotionOptionStat{{
      {2000, 4000, 7000, 11000, 16000, 22000},
      {10, 20, 30, 40, 50, 60},
      {1, 2, 3, 4, 5, 6},
      {1, 2, 3, 4, 5, 6},
      {10, 20, 30, 40, 50, 60},
      {10, 20, 30, 40, 50, 60},
      {1, 2, 3, 4, 5, 6},
      {10, 20, 30, 40, 50, 60},
      {6, 12, 18, 24, 30, 36},
      {15, 30, 45, 60, 75, 90}}};
  static inline const std::array<std::string, kKinds> sPromotionOptionDescription_01{
      "공격력 ", "치명타 공격력 ", "공격속도 ", "이동속도 ", "골드 획득량 ",
      "경험치 획득량 ", "아이템 드랍률 ", "스킬 공격력 ", "보스 피해량 ", "관통력 "};
  static inline const std::array<std::string, kKinds> sPromotionOptionDescription_02{"%", "%", "%", "%", "%",
                                                                                     "%", "%", "%", "%", ""};
  static inline const std::array<std::string, kGrades> spromotiongradename{
      "하급투사", "투사", "혈투사", "용사", "백인대장", "부사령관", "전투사령관"};
  static constexpr std::array<int, 6> iGradeThreshold{30000, 25000, 20000, 14000, 8000, 3000};

  // ---- Lists of the three presets (index = preset 0..2), ten entries each.
  std::array<std::vector<int>, 3> iPromotion_Option_Stat_Index, iPromotion_Option_Stat_Grade, iPromotion_Option_Lock;

  // ---- Links.
  CharacterInfo* _CharacterInfo = nullptr;
  EnemyContainer* _EnemyContainer = nullptr;
  SkillManager* _SkillManager = nullptr;
  StageManager* _StageManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  UIManager* _UIManager = nullptr;

  // ---- Screen (set by the screen builder).
  engine::GameObject* obj_PromotionScreen = nullptr;
  std::array<engine::GameObject*, kGrades> obj_ChallengeBtn{}, obj_ChallengeComplete{}, obj_LevelLock{};
  engine::Image* image_PromotionGrade = nullptr;         // the screen's emblem
  engine::Image* image_ProfilePromotionGrade = nullptr;  // the main screen's emblem
  engine::GameObject* trs_NickName = nullptr;            // the main screen's nickname label
  engine::Text* text_PromotionGradeName = nullptr;
  int iGradeSpriteCount = kGrades;
  engine::GameObject* obj_OptionPopUp = nullptr;
  std::array<engine::GameObject*, 3> obj_FreesetSelect{};
  std::array<engine::GameObject*, 4> obj_Notice{};  // 0 on the option button, 1..3 on the presets
  std::array<engine::GameObject*, kSlots> obj_SlotRow{}, obj_SlotDisable{}, obj_SlotLock{};
  std::array<engine::Text*, kSlots> text_Slot{};
  engine::Text* text_OptionChangePrice = nullptr;

  // ---- Battle's getters.
  static BigInteger bi_BossHP();
  static BigInteger bi_BossDefense();
  static int PromotionApplyStat(int kind);
  static std::string sPromotionGradeName(int index);
  static std::string sprt_PromotionGrade(int index);

  // ---- Operations.
  void AwakeInit_PromotionData();
  void PromotionChallengeBtn(int index);
  // The trial's win and loss (the boss's death routine; the stage's failure). Static entry
  // points for battle: they reach the play scene's manager.
  static void PromotionChallengeSuccese();
  static void PromotionChallengeFailed();
  void ChallengeSuccess();
  void PromotionScreenOpen();
  void PromotionScreenClose();
  void PromotionFreesetBtn(int preset);
  void PromotionOptionPopUpBtn();
  void PromotionLockBtn(int slot);
  void OptionChangeBtnClick();
  void OptionChangeBtnDown();
  void OptionChangeBtnUp();
  // Rerolls the current preset; `skip` passes the top-grade question. Virtual so a test can
  // stand in.
  virtual void PromotionStatChange(bool skip);
  void PromotionOptionStatSet(int preset, int slot, bool open);
  void OptionStatDataSave(int preset);
  void PromotionApplyStatSet();
  int iPromotionOptionChangePrice() const;
  int iPromotionCurrentStatIndex(int slot) const;
  int iPromotionCurrentOptionGradeIndex(int slot) const;
  int iPromotionCurrentOptionLock(int slot) const;
  int iPromotionCurrentOptionStat(int slot) const;
  std::string sPromotionOptionDescriptionTitle(int slot) const;
  engine::Color color_Slot(int slot) const;
  static int iProbabilityStatGrade();
  static int iProbabilityStatIndex();
  static int iProbabilityValue_01() { return iProbabilityStatIndex(); }
  static int iProbabilityValue_02(int grade);
  void PromotionInfoSet();
  void PromotionPopUpInfoSet();

  static inline PromotionManager* instance = nullptr;
  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;

 private:
  void SlotRowSet(int slot);
  void LockListSave(int preset);
  bool bValidPreset(int p) const { return p >= 0 && p < 3; }
  HoldButton hold_;  // the reroll button
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kPromotionManagerStatics{
    "PromotionManager", platform::StaticsScope::Run,
    PromotionManager::iPromotionGradeIndex,
    PromotionManager::iPromotionFreesetIndex,
    PromotionManager::sPromotion_Option_Stat_Index,
    PromotionManager::sPromotion_Option_Stat_Grade,
    PromotionManager::sPromotion_Option_Lock,
    PromotionManager::iPromotionApplyStat};
