// Costumes 1..7: every owned costume adds its normal ability (attack) and a special ability that
// grows with its enchant level (0..49, rubies); wearing one only changes the hero's look. The
// owned flags and their attack sum live in CollectionManager; this manager holds the values,
// the enchant levels and the costume screen.
//
// Lifecycle: the title loader fills the enchant levels (held to 0..49) and the worn costume;
// there is no initialiser. Screen objects are set by the costume screen builder; any may be
// null headless.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Statics.h"

class CharacterController;
class CharacterInfo;
class UIManager;

class CostumeManager : public engine::Component {
 public:
  static constexpr int kCostumes = 7;
  static constexpr int iCostumeEnchantMaxLevel = 49;

  // ---- Tables (entry n = costume n; entry 0 belongs to none).
  static inline const std::array<std::string, kCostumes> sCostumeName{"썩루단", "돌원숭이", "태권숭이", "장수루단",
                                                                      "하여단", "장군루단", "제천대성"};
  static constexpr std::array<int, 8> iNormalAbilityStat{0, 1000, 1000, 1000, 1000, 1000, 10000, 100000};
  static constexpr std::array<float, 8> fSpecialAbilityStat{0, 70, 5000, 50, 70, 7, 8, 500000};
  static constexpr std::array<float, 8> fSpecialAbilityEnchantStat{0, 5, 100, 4, 5, 0.4f, 0.5f, 10000};
  static inline const std::array<std::string, kCostumes> sGetConditionNotice{
      "[ STAGE 100 돌파 시 획득 가능 ]", "[ 컬렉션 상점에서 구매 가능 ]", "[ 컬렉션 상점에서 구매 가능 ]",
      "[ 컬렉션 상점에서 구매 가능 ]",  "[ 컬렉션 상점에서 구매 가능 ]", "[ 컬렉션 상점에서 구매 가능 ]",
      "[ 컬렉션 상점에서 구매 가능 ]"};

  // ---- State.
  static inline std::array<int, 8> iCostumeEnchantStat{};
  static inline int iCostumeBasicAbilityStat = 0;
  static inline std::vector<int> iCostume_02_Increase_list, iCostume_07_Increase_list;
  int iCostumeSelectIndex = 0;

  // ---- Links.
  CharacterInfo* _CharacterInfo = nullptr;
  CharacterController* _CharacterController = nullptr;
  UIManager* _UIManager = nullptr;

  // ---- Screen (set by the screen builder).
  engine::GameObject* obj_CostumeScreen = nullptr;
  std::array<engine::GameObject*, kCostumes> obj_CostumeSelectFrame{}, obj_CostumeEquipedFrame{}, obj_CostumeDisableFrame{};
  std::array<engine::Text*, kCostumes> text_CostumeEnchantLevel{};
  std::array<std::string, kCostumes> sprt_Costume{"hero_1", "hero_2", "hero_3", "hero_4", "hero_5", "hero_6", "hero_7"};
  engine::GameObject* obj_DetailPopUp = nullptr;
  engine::GameObject* obj_DetailBtnGroup = nullptr;
  engine::GameObject* obj_Detail_EquipBtn = nullptr;
  engine::GameObject* obj_Detail_ReleaseBtn = nullptr;
  engine::GameObject* obj_Detail_EnchantBtn = nullptr;
  engine::GameObject* obj_Detail_EnchantEffect = nullptr;
  engine::Image* image_Detail_Icon = nullptr;
  engine::Text* text_Detail_EnchantLevel = nullptr;
  engine::Text* text_Detail_Name = nullptr;
  engine::Text* text_Detail_GetAbility = nullptr;
  engine::Text* text_Detail_GetSpecialAbility = nullptr;
  engine::Text* text_Detail_EnchantPrice = nullptr;
  engine::Text* text_Detail_GetConditionNotice = nullptr;

  // ---- Battle's getters (percent). Index 0..6 = costume 1..7.
  static float iCostumeSpecialAbilityStat(int index);
  static int iCostume_02_Increase(int index);
  static int iCostume_07_Increase(int index);

  // ---- Operations.
  int iCostumeEnchantPrice(int index) const;
  std::string sCostumeAbilityText(int type, int index) const;
  void CostumeScreenOpen();
  void CostumeScreenClose();
  void CostumeDetailSelectBtn(int index);
  void CostumeDetailInfoSet();
  void CostumeEquipBtn();
  void CostumeReleaseBtn();
  void CostumeEnchantBtn();

 private:
  static int Level(int n);
  static float SpecialValue(int n, int lv);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCostumeManagerStatics{
    "CostumeManager", platform::StaticsScope::Run,
    CostumeManager::iCostumeBasicAbilityStat,
    CostumeManager::iCostumeEnchantStat,
    CostumeManager::iCostume_02_Increase_list,
    CostumeManager::iCostume_07_Increase_list};
