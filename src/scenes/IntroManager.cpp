#include "scenes/IntroManager.h"

#include <fmt/format.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/BossController.h"
#include "battle/BuffManager.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/Currency.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "growth/ArtifactManager.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"
#include "platform/BigInteger.h"
#include "online/RankManager.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Statics.h"
#include "ui/OptionManager.h"
#include "ui/SoundManager.h"

namespace {

// Stored values by key through the property table, so a misspelt key shows in the log.
const StoredPropertyInfo* Property(const std::string& key) {
  const StoredPropertyInfo* p = DataManager::FindByKey(key);
  if (!p) platform::LogWarn("Title loader: no stored property " + key);
  return p;
}
int Int(const std::string& key) {
  const StoredPropertyInfo* p = Property(key);
  return p ? DataManager::GetInt(*p) : 0;
}
// "PREFIX01".."PREFIXnn" into a fresh table.
template <size_t N>
std::array<int, N> Ints(const std::string& prefix, size_t first = 0) {
  std::array<int, N> out{};
  for (size_t i = first; i < N; ++i) out[i] = Int(fmt::format("{}{:02d}", prefix, i + 1 - first));
  return out;
}

// A stored int used in arithmetic, held to the range that arithmetic allows; logged when not.
int Clamped(std::string_view key, int v, int lo, int hi) { return Utility::StoredInRange(key, v, lo, hi); }
// A stored count: never below 0 (a negative count would let a limit be passed without end).
int Count(const std::string& key) { return Clamped(key, Int(key), 0, INT_MAX); }
template <size_t N>
std::array<int, N> Counts(const std::string& prefix) {
  std::array<int, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = Count(fmt::format("{}{:02d}", prefix, i + 1));
  return out;
}

}  // namespace

void IntroManager::Start() {
  AwakeInit_All();
  StaticInit();
  if (SoundManager* sound = SoundManager::instance) {
    sound->ApplyStoredVolumes();
    sound->PlayBgm(0, 0.98f);
  }
}

void IntroManager::IntroDataSet() {
  AwakeInit_All();
  StaticInit();
}

void IntroManager::AwakeInit_All() {
  // Every stored key is read here: one scan of the store serves them all.
  platform::PrefReadScope scan(platform::Prefs());
  AwakeInit_PlayerData();
  AwakeInit_ShopData();
  AwakeInit_ArtifactData();
  AwakeInit_UpgradeData();
  AwakeInit_InventoryData();
  AwakeInit_BuffData();
  AwakeInit_SummonData();
  AwakeInit_PromotionData();
  AwakeInit_DragonAltarData();
  AwakeInit_DungeonData();
  AwakeInit_PassSystemData();
  AwakeInit_StageData();
  AwakeInit_CollectionData();
  AwakeInit_MissionData();
  AwakeInit_CharacterLevelRewardData();
  AwakeInit_CostumeData();
}

// ---- 1. Player: options, empty amounts, the new player, the nickname.

void IntroManager::AwakeInit_PlayerData() {
  OptionManager::bgm_volume = Clamped("BGM_VOLUME", DataManager::BGM_VOLUME, 0, 10);
  OptionManager::sfx_volume = Clamped("SFX_VOLUME", DataManager::SFX_VOLUME, 0, 10);
  OptionManager::effect_chk = DataManager::EFFECT_CHK;
  OptionManager::damage_chk = DataManager::DAMAGE_CHK;
  OptionManager::push_chk = DataManager::PUSH_CHK;
  OptionManager::shake_chk = DataManager::SHAKE_CHK;
  OptionManager::safe_time = DataManager::SAFE_TIME;

  std::vector<const TextProperty*> amounts;
  for (const CurrencyInfo& c : Currencies()) amounts.push_back(c.stored);
  amounts.push_back(&DataManager::PLAYER_EXP);
  // Repairs go out with the new player's set-up in one transaction. When the store holds its
  // writes (the check keys changed), nothing is written back: the log says so once.
  platform::PrefGroup repairs(platform::Prefs());
  const bool held = platform::Prefs().WritesHeld();
  int failing = 0;
  for (const TextProperty* p : amounts) {
    std::string v = p->get();
    if (!v.empty()) {
      // A checked amount that is no whole number reads as 0 everywhere; say which one.
      platform::BigInteger parsed;
      if (!platform::BigInteger::TryParse(v, parsed)) platform::LogWarn(std::string("Stored ") + p->key + " is not a whole number; it reads as 0");
      continue;
    }
    if (const auto* info = DataManager::FindByKey(p->key); info && DataManager::FailsCheck(*info)) {
      ++failing;
      if (!held) platform::LogWarn(std::string("Stored ") + p->key + " failed its check; set to 0");
    }
    *p = "0";
  }
  if (held && failing > 0)
    platform::LogWarn(std::to_string(failing) + " stored amounts fail their checks under these keys; nothing is rewritten");

  // Only a store that never held "NEW_PLAYER" is a new player. A damaged entry must not
  // rerun the branch: it would overwrite the level, the currencies and the items.
  const StoredPropertyInfo* newPlayer = DataManager::FindByKey(DataManager::NEW_PLAYER.key);
  if (newPlayer && !DataManager::HasKey(*newPlayer)) {
    // One transaction: a kill inside leaves no "NEW_PLAYER" either, so the next start redoes it.
    platform::PrefGroup group(platform::Prefs());
    NewPlayerSet();
  } else if (newPlayer && DataManager::FailsCheck(*newPlayer)) {
    platform::LogWarn("Stored NEW_PLAYER failed its check; keeping the save as it is");
  }

  DataManager::TempPlayerName = DataManager::PLAYER_NAME.get();
}

void IntroManager::NewPlayerSet() {
  platform::LogDebug("New Player");
  DataManager::NEW_PLAYER = 1;
  DataManager::PLAYER_LEVEL = 1;
  DataManager::EQUIP_WEAPON_INDEX = 0;
  DataManager::EQUIP_RING_INDEX = 0;
  DataManager::EQUIP_NECKLASE_INDEX = 0;
  for (const CurrencyInfo& c : Currencies()) *c.stored = "0";
  DataManager::weapon_data = kStartItemText;
  DataManager::WEAPON_DATA = kStartItemText;
  DataManager::ring_data = kStartItemText;
  DataManager::RING_DATA = kStartItemText;
  DataManager::necklase_data = kStartItemText;
  DataManager::NECKLASE_DATA = kStartItemText;
}

// ---- 2-16. The managers' statics (only those the managers define so far).

void IntroManager::AwakeInit_ShopData() {
  ShopManager::sRubyTime = {DataManager::SHOP_RUBY_FREE_TIME.get(), DataManager::SHOP_RUBY_ADS_TIME.get()};
  ShopManager::iBuyMonths = Ints<12>("SHOP_BUY_MONTH_");
  ShopManager::iBuyDays = Ints<12>("SHOP_BUY_DAY_");
  // Packages 1-4 and the ruby offers are daily counts: the shop's day check reads them. Until
  // then they are 0, also after a return to the title from play.
  ShopManager::iPackageBuyCount = {};
  ShopManager::iPackageBuyCount[0] = Count("SHOP_PACKAGE_BUY_COUNT_01");
  ShopManager::iPackageBuyCount[5] = Count("SHOP_PACKAGE_BUY_COUNT_06");
  ShopManager::iPackageBuyCount[6] = Count("SHOP_PACKAGE_BUY_COUNT_07");
  ShopManager::iPassBuyCount = Counts<8>("SHOP_PASS_BUY_COUNT_");
  ShopManager::iMileageBuyCount = Counts<6>("SHOP_MILEAGE_BUY_COUNT_");
}

void IntroManager::AwakeInit_ArtifactData() {
  // Levels stay at or below the max; copies may pass the room (a reward adds them unchecked) but
  // not so far that level + copies leaves the int range. A value below 0 stays: it is the frozen
  // state the setters keep (they change nothing below 0).
  for (int i = 0; i < ArtifactManager::kCount; ++i) {
    const size_t n = static_cast<size_t>(i);
    const int maxLevel = ArtifactManager::iArtifactMaxLevel[n];
    ArtifactManager::m_iSetArtifactLevel[n] = Clamped(fmt::format("ARTIFACT_LEVEL_{:02d}", i + 1).c_str(),
                                                      ArtifactManager::TempGetArtifactLevel(i), INT_MIN, maxLevel);
    ArtifactManager::m_iSetArtifactCount[n] = Clamped(fmt::format("ARTIFACT_COUNT_{:02d}", i + 1).c_str(),
                                                      ArtifactManager::TempGetArtifactCount(i), INT_MIN, INT_MAX - maxLevel);
  }
}

void IntroManager::AwakeInit_UpgradeData() {
  UpgradeManager::LoadStoredLevels();
}

void IntroManager::AwakeInit_InventoryData() {
  DataManager::weapon_data = DataManager::WEAPON_DATA.get();
  DataManager::ring_data = DataManager::RING_DATA.get();
  DataManager::necklase_data = DataManager::NECKLASE_DATA.get();
  DataManager::equip_weapon_index = DataManager::EQUIP_WEAPON_INDEX;
  DataManager::equip_ring_index = DataManager::EQUIP_RING_INDEX;
  DataManager::equip_necklase_index = DataManager::EQUIP_NECKLASE_INDEX;
}

void IntroManager::AwakeInit_BuffData() {
  BuffManager::iBuffAdsBuy = Count("SHOP_PACKAGE_BUY_COUNT_01");
  BuffManager::iAdsBuff = Ints<3>("ADS_BUFF_");
  for (int i = 0; i < 3; ++i) {
    const std::string key = fmt::format("ADS_BUFF_TIME_{:02d}", i + 1);
    BuffManager::fAdsBuffTime[static_cast<size_t>(i)] = BuffManager::ClampedBuffTime(key, DataManager::GetFloat(key));
  }
  BuffManager::sAdsLimitTime = {};
}

void IntroManager::AwakeInit_SummonData() {
  SummonManager::sSummonAdsGachaTime = {DataManager::SUMMON_ADS_GACHA_TIME_01.get(), DataManager::SUMMON_ADS_GACHA_TIME_02.get(),
                                        DataManager::SUMMON_ADS_GACHA_TIME_03.get()};
  SummonManager::iSummonAdsGachaCount = {Count("SUMMON_ADS_GACHA_COUNT_1"), Count("SUMMON_ADS_GACHA_COUNT_2"),
                                         Count("SUMMON_ADS_GACHA_COUNT_3")};
  SummonManager::iSummonAdsMonths = {DataManager::SUMMON_ADS_GACHA_MONTH_1, DataManager::SUMMON_ADS_GACHA_MONTH_2,
                                     DataManager::SUMMON_ADS_GACHA_MONTH_3};
  SummonManager::iSummonAdsDays = {DataManager::SUMMON_ADS_GACHA_DAY_1, DataManager::SUMMON_ADS_GACHA_DAY_2,
                                   DataManager::SUMMON_ADS_GACHA_DAY_3};
  SummonManager::iGacha_24_Flag = {DataManager::WEAPON_GACHA_24_FLAG, DataManager::RING_GACHA_24_FLAG,
                                   DataManager::NECK_GACHA_24_FLAG};
}

void IntroManager::AwakeInit_PassSystemData() {
  PassSystemManager::iAttendanceStep = DataManager::ATTENDANCE_STEP;
  PassSystemManager::sAttendance_reward_paid_get = DataManager::ATTENDANCE_REWARD_PAID_GET;
  PassSystemManager::sAttendance_reward_free_get = DataManager::ATTENDANCE_REWARD_FREE_GET;
  PassSystemManager::iLevelStep = DataManager::LEVEL_STEP;
  PassSystemManager::sLevel_reward_paid_get = DataManager::LEVEL_REWARD_PAID_GET;
  PassSystemManager::sLevel_reward_free_get = DataManager::LEVEL_REWARD_FREE_GET;
  PassSystemManager::iStageStep = DataManager::STAGE_STEP;
  PassSystemManager::sStage_reward_paid_get = DataManager::STAGE_REWARD_PAID_GET;
  PassSystemManager::sStage_reward_free_get = DataManager::STAGE_REWARD_FREE_GET;
}

// Stored texts of an option list, logged when their check fails (they then read as empty).
static std::string CheckedText(const TextProperty& p) {
  if (const StoredPropertyInfo* info = DataManager::FindByKey(p.key); info && DataManager::FailsCheck(*info))
    platform::LogWarn(std::string("Stored ") + p.key + " failed its check; read as empty");
  return p.get();
}

void IntroManager::AwakeInit_PromotionData() {
  PromotionManager::iPromotionGradeIndex = Clamped("PROMOTION_GRADE_INDEX", DataManager::PROMOTION_GRADE_INDEX, 0, 7);
  PromotionManager::iPromotionFreesetIndex = Clamped("PROMOTION_FREESET_INDEX", DataManager::PROMOTION_FREESET_INDEX, 0, 2);
  PromotionManager::sPromotion_Option_Stat_Index = {CheckedText(DataManager::PROMOTION_OPTION_STAT_INDEX_01),
                                                    CheckedText(DataManager::PROMOTION_OPTION_STAT_INDEX_02),
                                                    CheckedText(DataManager::PROMOTION_OPTION_STAT_INDEX_03)};
  PromotionManager::sPromotion_Option_Stat_Grade = {CheckedText(DataManager::PROMOTION_OPTION_STAT_GRADE_01),
                                                    CheckedText(DataManager::PROMOTION_OPTION_STAT_GRADE_02),
                                                    CheckedText(DataManager::PROMOTION_OPTION_STAT_GRADE_03)};
  PromotionManager::sPromotion_Option_Lock = {CheckedText(DataManager::PROMOTION_OPTION_LOCK_01),
                                              CheckedText(DataManager::PROMOTION_OPTION_LOCK_02),
                                              CheckedText(DataManager::PROMOTION_OPTION_LOCK_03)};
}

void IntroManager::AwakeInit_DragonAltarData() {
  DragonAltarManager::sDragonAltar_Option_Index = CheckedText(DataManager::DRAGON_ALTAR_OPTION_INDEX);
  DragonAltarManager::sDragonAltar_Option_Grade = CheckedText(DataManager::DRAGON_ALTAR_OPTION_GRADE);
  DragonAltarManager::sDragonAltar_Option_Lock = CheckedText(DataManager::DRAGON_ALTAR_OPTION_LOCK);
}

void IntroManager::AwakeInit_DungeonData() {
  DungeonManager::iDungeonTicketDay = DataManager::DUNGEON_TICKET_DAY;
  DungeonManager::iDungeonAdsEnter = {DataManager::ADVENTURE_DUNGEON_ADS_ENTER.get(), DataManager::DRAGON_DUNGEON_ADS_ENTER.get(),
                                      DataManager::DRAGONKINGSROOM_ADS_ENTER.get(),
                                      DataManager::MOUNTAINDESTROYD_ADS_ENTER.get()};
  DungeonManager::iDungeonTicket = {DataManager::ADVENTURE_DUNGEON_TICKET.get(), DataManager::DRAGON_DUNGEON_TICKET.get(),
                                    DataManager::DRAGONKINGSROOM_TICKET.get(), DataManager::MOUNTAINDESTROYD_TICKET.get()};
  DungeonManager::iAdventureSelectStage = DataManager::ADVENTURE_DUNGEON_SELECT_STAGE;
  DungeonManager::iAdventureClearStage = DataManager::ADVENTURE_DUNGEON_CLEAR_STAGE;
  DungeonManager::iAdventureSelectChapter = DataManager::ADVENTURE_DUNGEON_SELECT_CHAPTER;
  DungeonManager::iAdventureClearChapter = DataManager::ADVENTURE_DUNGEON_CLEAR_CHAPTER;
  DungeonManager::iDragonDungeonClearStage = DataManager::DRAGON_DUNGEON_CLEAR_STAGE;
  DungeonManager::iDragonKingsRoomSelectStage = DataManager::DRAGONKINGSROOM_SELECT_STAGE;
  DungeonManager::iDragonKingsRoomClearStage = DataManager::DRAGONKINGSROOM_CLEAR_STAGE;
  DungeonManager::iMountainDestroydClearStage = DataManager::MOUNTAINDESTROYD_CLEAR_STAGE;
  DungeonManager::iMountainRewardGetIndex = DataManager::MOUNTAINDESTROYD_GET_REWARD;
  DungeonManager::iTrainingGroundClearStage = DataManager::TRAININGGROUND_DUNGEON_CLEAR_STAGE;
  // A damaged store or a restore must not index past the dungeons' tables.
  DungeonManager::ClampStoredDungeonValues();
  DungeonManager::LoadDungeonsTwoData();
}

void IntroManager::AwakeInit_StageData() {
  StageManager::iStageIndex = Clamped("NORMAL_STAGE_INDEX", DataManager::NORMAL_STAGE_INDEX, 0, StageManager::kMaxStageIndex);
  StageManager::iStageClearIndex =
      Clamped("NORMAL_STAGE_CLEAR_INDEX", DataManager::NORMAL_STAGE_CLEAR_INDEX, 0, StageManager::kMaxStageIndex);
}

void IntroManager::AwakeInit_CollectionData() {
  CollectionManager::iCollectionLevel =
      Clamped("COLLECTION_LEVEL", DataManager::COLLECTION_LEVEL, 0, CollectionManager::iCollectionLevelMax);
  CollectionManager::iCollectionExp = Count("COLLECTION_EXP");
  CollectionManager::iCollectionCostumeGet = Ints<7>("COLLECTION_COSTUME_GET_");
  CollectionManager::iCollectionRewardStep = Ints<24>("COLLECTION_REWARD_STEP_");
  for (size_t i = 0; i < CollectionManager::iCollectionRewardStep.size(); ++i) {
    int& step = CollectionManager::iCollectionRewardStep[i];
    step = Clamped(fmt::format("COLLECTION_REWARD_STEP_{:02d}", i + 1).c_str(), step, 0,
                   CollectionManager::iCollectionRewardStepMaxLevel);
  }
  CollectionManager::iShopBuyCount = Counts<4>("COLLECTION_TICKET_BUY_COUNT_");
  CollectionManager::iBuyMonth = Ints<4>("COLLECTION_TICKET_BUY_MONTH_");
  CollectionManager::iBuyDay = Ints<4>("COLLECTION_TICKET_BUY_DAY_");
  CollectionManager::iCollectionWeaponAmount = Counts<24>("COLLECTION_WEAPON_AMOUNT_");
  CollectionManager::iCollectionRingAmount = Counts<24>("COLLECTION_RING_AMOUNT_");
  CollectionManager::iCollectionNeckAmount = Counts<24>("COLLECTION_NECK_AMOUNT_");
  // A player past stage 99 owns the first costume.
  if (StageManager::iStageClearIndex >= 99 && CollectionManager::iCollectionCostumeGet[0] == 0) {
    CollectionManager::iCollectionCostumeGet[0] = 1;
    DataManager::COLLECTION_COSTUME_GET_01 = 1;
  }
}

void IntroManager::AwakeInit_MissionData() {
  MissionManager::iTutorialCount = std::vector<int>(14, 0);
  MissionManager::sTutorialCount = DataManager::TUTORIAL_COUNT.get();
  // Out-of-range positions read as the start; the stored value is rewritten at the next claim.
  auto checked = [](const IntProperty& key, int v, bool ok) {
    if (ok) return v;
    platform::LogWarn(std::string(key.key) + " holds " + std::to_string(v) + ", read as 0");
    return 0;
  };
  const int step = DataManager::TUTORIAL_INDEX, cycles = DataManager::MISSION_STEP, index = DataManager::MISSION_INDEX;
  MissionManager::iTutorialIndex = checked(DataManager::TUTORIAL_INDEX, step, step >= 0);
  MissionManager::iMissionStepIndex = checked(DataManager::MISSION_STEP, cycles, cycles >= 0);
  MissionManager::iMissionIndex = checked(DataManager::MISSION_INDEX, index, index >= 0 && index < MissionManager::kCycleMissions);
  std::array<int, 7> counts = Counts<7>("MISSION_COUNT_");
  MissionManager::iMissionCount.assign(counts.begin(), counts.end());
  MissionManager::iTutorialGachaGet = {DataManager::TUTORIAL_GACHA_GET_01, DataManager::TUTORIAL_GACHA_GET_02,
                                       DataManager::TUTORIAL_GACHA_GET_03, DataManager::TUTORIAL_GACHA_GET_04};
}

void IntroManager::AwakeInit_CharacterLevelRewardData() {
  CharacterLevelRewardManager::sLevelRewardGet = DataManager::LEVEL_REWARD_GET.get();
}

void IntroManager::AwakeInit_CostumeData() {
  // 0 wears none, k wears costume k.
  CharacterController::iCharacterCostumeIndex =
      Clamped("COSTUME_EQUIP_INDEX", DataManager::COSTUME_EQUIP_INDEX, 0, CostumeManager::kCostumes);
  // Entry k holds costume k's enchant level; entry 0 is unused.
  CostumeManager::iCostumeEnchantStat = Ints<8>("COSTUME_ENCHANT_", 1);
  // A damaged level far past the last would grow the memo lists without bound.
  for (size_t n = 1; n < CostumeManager::iCostumeEnchantStat.size(); ++n) {
    int& lv = CostumeManager::iCostumeEnchantStat[n];
    lv = Clamped(fmt::format("COSTUME_ENCHANT_{:02d}", n).c_str(), lv, 0, CostumeManager::iCostumeEnchantMaxLevel);
  }
}

// ---- Transient flags an earlier visit to the play scene may have left set.

void IntroManager::StaticInit() {
  // The fight and skill flags and the shop's selection, each registered by its owner as a
  // visit's state (platform/Statics.h).
  platform::ResetTransientStatics();
  RankManager::iRankTabIndex = 1;  // the stage board
}
