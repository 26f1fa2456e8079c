// The skill book and the skill values: ten active skills (type 0) and their ten passives
// (type 1), numbered 1..10 (entry 0 of every table belongs to no skill). Levels 0 (not
// learned) .. 50 and the books held per skill, stored as four comma lists; learning and
// raising with books and material weapons; the auto-skill switch and the quick-slot presets;
// each skill's abilities, cooldown and description.
//
// Skill state is static (battle reads it without an instance). A stored list that is absent
// or empty starts as zeros and is stored; one that fails its check or holds a non-number
// loads as zeros, is logged and is never saved over in this run.
//
// Screen parts (cells, popup, marks) are set by SkillScreen.cpp; any may be null headless.
// Lifecycle: AwakeInit_UISkillManagerData once per play scene; OpenSkill/CloseSkill with the
// screen.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/UI.h"
#include "platform/Statics.h"

class UISkillManager;
class InventoryManager;
class InventoryItemInfo;
class RewardManager;
class MissionManager;
class QuickSlotSkillManager;
class SkillManager;

// One skill cell, or the detail popup's parts.
class UISkillInfo : public engine::Component {
 public:
  int iSkillType = 0;
  int iSkillIndex = 0;
  engine::Text* text_SkillLevel = nullptr;
  engine::Text* text_SkillAmount = nullptr;
  engine::Text* text_SkillName = nullptr;
  engine::Text* text_Grade = nullptr;
  engine::Image* image_Skill = nullptr;
  engine::Image* image_Grade = nullptr;
  engine::Image* image_SkillAmountFill = nullptr;
  engine::GameObject* obj_BlockImage = nullptr;
  engine::GameObject* obj_Equiped = nullptr;
  engine::GameObject* obj_Selected = nullptr;
  engine::GameObject* obj_Notice = nullptr;
  engine::GameObject* obj_PassiveBG = nullptr;
  engine::GameObject* obj_EquipBtn = nullptr;
  engine::GameObject* obj_ReleaseBtn = nullptr;
  engine::GameObject* obj_UpgradeBtn = nullptr;
  engine::GameObject* obj_LearnBtn = nullptr;
  UISkillManager* _UiSkillManager = nullptr;

  void SkillBtn();
};

class UISkillManager : public engine::Component {
 public:
  using Table = std::array<int, 11>;
  static constexpr int kMaxLevel = 50;

  // ---- Tables.
  static inline const std::array<std::array<std::string, 11>, 2> sSkillName{
      {{"", "천뢰격참", "뇌전", "경공술", "친파천월", "다중뇌격", "분신술", "거대화", "혈풍광무", "사자후", "자전폭멸"},
       {"", "천뢰격참 강화", "뇌전 강화", "경공술 강화", "친파천월 강화", "다중뇌격 강화", "분신술 강화", "거대화 강화",
        "혈풍광무 강화", "사자후 강화", "자전폭멸 강화"}}};
  static constexpr Table iAtiveSkillMaxLevel{0, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
  static constexpr Table iPassiveSkillMaxLevel{0, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
  static constexpr Table iActiveSkillEnchantMaterial_itemindex{0, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22};
  static constexpr Table iPassiveSkillEnchantMaterial_itemindex{0, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
  static constexpr Table iSkillGrade{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  static constexpr std::array<float, 11> fSkillAbilityDamage{0, 140, 180, 130, 170, 190, 60, 0, 90, 180, 190};
  static constexpr std::array<float, 11> fSkillAbilityDamageIncrease{0, 14, 18, 13, 17, 19, 6, 0, 9, 18, 19};
  static constexpr std::array<float, 11> fskillcooltime{0, 9, 10, 7, 13, 16, 19, 23, 26, 30, 37};

  // ---- Skill state.
  static inline Table iActiveSkill_Level{};
  static inline Table iPassiveSkill_Level{};
  static inline Table iActiveSkill_Amount{};
  static inline Table iPassiveSkill_Amount{};
  static inline std::array<Table, 3> iActiveSkill_Equiped{};  // [set][skill] 1 = in a slot of that set
  static inline int iCurrentSelectSkillType = 0;
  static inline int iCurrentSelectSkillIndex = 1;
  static inline bool bSKillAutoEnable = false;
  static inline bool bQuickSkillEquipFlag = false;
  static inline int iSkillEnchantNoticeFlag = 0;
  // The stored texts of the four lists (the cloud save reads them).
  static inline std::string sActiveSkill_LevelData, sActiveSkill_AmountData, sPassiveSkill_LevelData,
      sPassiveSkill_AmountData;
  // Per list (active level, active books, passive level, passive books): read this run, and
  // damaged at load (never saved over).
  static inline std::array<bool, 4> bListLoaded{};
  static inline std::array<bool, 4> bListDamaged{};
  static inline std::string sSkillDescriptionreturnval;

  // ---- Screen parts (null headless).
  std::array<UISkillInfo*, 11> SkillInfo_Active{};
  std::array<UISkillInfo*, 11> SkillInfo_Passive{};
  UISkillInfo* SkillInfo_DetailPopUp = nullptr;
  engine::GameObject* obj_SkillScreen = nullptr;
  engine::GameObject* obj_DetailPopUp = nullptr;
  engine::Text* text_DetailSkillDescription = nullptr;
  std::array<InventoryItemInfo*, 2> iteminfo_EnchantMaterial{};  // 0 material weapon, 1 book
  std::array<engine::GameObject*, 3> obj_SkillFreeSetBtnEnableImage{};
  engine::GameObject* obj_SkillAutoEnable = nullptr;
  engine::GameObject* obj_Notice = nullptr;
  engine::GameObject* obj_SkillEnchantEffect = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  RewardManager* _RewardManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  QuickSlotSkillManager* _QuickSlotSkillManager = nullptr;
  SkillManager* _SkillManager = nullptr;

  // ---- Pictures.
  static std::string sprt_SkillIcon(int skilltype, int skillindex);
  static std::string sprt_ActiveSkill(int skillindex);
  static std::string sprt_PassiveSkill(int skillindex);
  static std::string sprt_ActiveSkillBook(int grade);
  static std::string sprt_PassiveSkillBook(int grade);

  // ---- Values.
  static float fSkillAbilityStat(int type, int skill, int ability);
  static int iSkillDamageStatAbillityIndex(int skill);
  static float fSkillCoolTime(int index);
  static float fQuickSlotSkillCoolTime(int slot);
  static std::string sSkillDescription(int type, int index);

  // ---- Needs and books.
  static int iSkillUpgradeNeedAmount(int type, int skilltype, int skillindex);
  static int iEnchantMaterialAmount(int skilltype, int skillindex);
  // Adds books to a skill and stores that type's book list; false (nothing added) for another
  // skill, or when the stored book list was damaged.
  static bool GetSkillAmount(int skilltype, int skillindex, int amount);
  static int Level(int skilltype, int skillindex);
  static int Books(int skilltype, int skillindex);

  // ---- Lists.
  static void DataLoad_ActiveSkillLevel();
  static void DataLoad_ActiveSkillAmount();
  static void DataLoad_PassiveSkillLevel();
  static void DataLoad_PassiveSkillAmount();
  void DataSave_ActiveSkillLevel();
  void DataSave_ActiveSkillAmount();
  void DataSave_PassiveSkillLevel();
  void DataSave_PassiveSkillAmount();

  // ---- Screen.
  void AwakeInit_UISkillManagerData();
  void SkillUpgrade(bool learnflag);
  void SkillLearnBtn();
  void SkillUpgradeBtn();
  void SkillInfoSet(int type, int skillindex);
  void SkillDetailPopUpSet(int skilltype, int skillindex, bool quickset);
  void SkillEquipBtn();
  void SkillReleaseBtn();
  void SkillFreeSet(int index, bool init);
  void SkillFreeSetBtn(int index);
  void SkillAutoEnableBtn();
  void OpenSkill();
  void CloseSkill();
  void CloseDetailPopUp();

  static void ResetStatics();

  // The one instance of the play scene (GetSkillAmount redraws its cells).
  static inline UISkillManager* instance = nullptr;
  void Awake() override;
  void OnDestroy() override;

 private:
  void GuideStep4();
  void RedrawType(int type);
  bool open_ = false;
};

// Back to a new start with the other statics (platform/Statics.h); the selection, the equip
// mode and the dot count also each time the title scene starts.
inline const platform::StaticsRegistration kUISkillManagerStatics{
    "UISkillManager", platform::StaticsScope::Run,
    UISkillManager::iActiveSkill_Level,
    UISkillManager::iPassiveSkill_Level,
    UISkillManager::iActiveSkill_Amount,
    UISkillManager::iPassiveSkill_Amount,
    UISkillManager::iActiveSkill_Equiped,
    UISkillManager::bSKillAutoEnable,
    UISkillManager::sActiveSkill_LevelData,
    UISkillManager::sActiveSkill_AmountData,
    UISkillManager::sPassiveSkill_LevelData,
    UISkillManager::sPassiveSkill_AmountData,
    UISkillManager::bListLoaded,
    UISkillManager::bListDamaged};
inline const platform::StaticsRegistration kUISkillManagerVisitStatics{
    "UISkillManager", platform::StaticsScope::Visit,
    UISkillManager::iCurrentSelectSkillType,
    UISkillManager::iCurrentSelectSkillIndex,
    UISkillManager::bQuickSkillEquipFlag,
    UISkillManager::iSkillEnchantNoticeFlag,
    UISkillManager::sSkillDescriptionreturnval};
