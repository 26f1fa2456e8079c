/*
 * Turns the player's progress into the two save texts, LoginData and PlayerData, and checks such
 * texts when they are read back. Two position tables, expanded once into slot lists, drive both
 * directions: a value is known by its list and index, not by a name in the text. A build takes
 * each slot from a manager's memory or from the store and writes lists of texts, the int lists
 * being packed as JSON inside the first text. A parse unwraps the same layers, checks lengths
 * before it indexes, and reports the first failure as a reason. The login values must be parsed
 * first, since the player row takes its level and experience from them.
 */
#include "online/CloudSaveFormat.h"

#include <fmt/format.h>

#include <charconv>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "growth/ArtifactManager.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "online/LoginManager.h"
#include "online/PostManager.h"
#include "ui/OptionManager.h"
#include "platform/BigInteger.h"
#include "platform/Format.h"
#include "platform/Json.h"

namespace cloudsave {
namespace {

// I[0]: one value per entry. A null key is a slot the restore does not store under a key.
struct Single {
  const char* key;
  // Decides how the slot is read and checked: ordinary slots go to a mirror or the store, while
  // amounts, level, rank, name, code and floats each have their own path.
  Use use;
};
// The position in this table is the slot number in the saved text and also the case number in
// LiveFirst. PLAYER_LEVEL is at 7, for example, which is the position ParsePlayerData tests.
// Inserting or moving a row would shift every later value in texts already saved.
constexpr Single kFirstList[89] = {
    {"UPGRADE_STAT_POINT", Use::Store}, {"TUTORIAL_INDEX", Use::Store}, {"MISSION_STEP", Use::Store},
    {"MISSION_INDEX", Use::Store}, {"NORMAL_STAGE_INDEX", Use::Store}, {"NORMAL_STAGE_CLEAR_INDEX", Use::Store},
    {"BOSS_AUTO", Use::Store}, {"PLAYER_LEVEL", Use::PendingLevel}, {"NEW_PLAYER", Use::Store},
    {"", Use::RankOnly}, {"COSTUME_EQUIP_INDEX", Use::Store},
    {"COSTUME_ENCHANT_01", Use::Store}, {"COSTUME_ENCHANT_02", Use::Store}, {"COSTUME_ENCHANT_03", Use::Store},
    {"COSTUME_ENCHANT_04", Use::Store}, {"COSTUME_ENCHANT_05", Use::Store}, {"COSTUME_ENCHANT_06", Use::Store},
    {"COSTUME_ENCHANT_07", Use::Store}, {"NEWBIE_POST_REWARD_GET", Use::Store}, {"LOGIN_INDEX", Use::DeviceKind},
    {"BGM_VOLUME", Use::Store}, {"SFX_VOLUME", Use::Store}, {"EFFECT_CHK", Use::Store}, {"DAMAGE_CHK", Use::Store},
    {"PUSH_CHK", Use::Store}, {"SHAKE_CHK", Use::Store}, {"DUNGEON_TICKET_DAY", Use::Store},
    {"ADVENTURE_DUNGEON_SELECT_STAGE", Use::Store}, {"ADVENTURE_DUNGEON_CLEAR_STAGE", Use::Store},
    {"ADVENTURE_DUNGEON_SELECT_CHAPTER", Use::Store}, {"ADVENTURE_DUNGEON_CLEAR_CHAPTER", Use::Store},
    {"ADVENTURE_DUNGEON_TICKET", Use::Store}, {"DRAGON_DUNGEON_CLEAR_STAGE", Use::Store},
    {"DRAGON_DUNGEON_TICKET", Use::Store}, {"DRAONGKINGSROOM_SELECT_STAGE", Use::Store},
    {"DRAONGKINGSROOM_CLEAR_STAGE", Use::Store}, {"DRAONGKINGSROOM_TICKET", Use::Store},
    {"TRAININGGROUND_DUNGEON_CLEAR_STAGE", Use::Store}, {"MOUNTAINDESTROYD_TICKET", Use::Store},
    {"MOUNTAINDESTROYD_CLEAR_STAGE", Use::Store}, {"MOUNTAINDESTROYD_GET_REWARD", Use::Store},
    {"ADVENTURE_DUNGEON_ADS_ENTER", Use::Store}, {"DRAGON_DUNGEON_ADS_ENTER", Use::Store},
    {"DRAGONKINGSROOM_ADS_ENTER", Use::Store}, {"MOUNTAINDESTROYD_ADS_ENTER", Use::Store},
    {"COLLECTION_LEVEL", Use::Store}, {"COLLECTION_EXP", Use::Store},
    {"SUMMON_ADS_GACHA_COUNT_1", Use::Store}, {"SUMMON_ADS_GACHA_COUNT_2", Use::Store},
    {"SUMMON_ADS_GACHA_COUNT_3", Use::Store}, {"SUMMON_ADS_GACHA_MONTH_1", Use::Store},
    {"SUMMON_ADS_GACHA_MONTH_2", Use::Store}, {"SUMMON_ADS_GACHA_MONTH_3", Use::Store},
    {"SUMMON_ADS_GACHA_DAY_1", Use::Store}, {"SUMMON_ADS_GACHA_DAY_2", Use::Store},
    {"SUMMON_ADS_GACHA_DAY_3", Use::Store}, {"WEAPON_SUMMON_EXP", Use::Store}, {"RING_SUMMON_EXP", Use::Store},
    {"NECKLASE_SUMMON_EXP", Use::Store}, {"EQUIP_WEAPON_INDEX", Use::Store}, {"EQUIP_RING_INDEX", Use::Store},
    {"EQUIP_NECKLASE_INDEX", Use::Store}, {"PROMOTION_GRADE_INDEX", Use::Store},
    {"PROMOTION_FREESET_INDEX", Use::Store}, {"ATTENDANCE_STEP", Use::Store}, {"LEVEL_STEP", Use::Store},
    {"STAGE_STEP", Use::Store}, {"SKILL_AUTO", Use::Store}, {"QUICK_SKILL_OPEN_INDEX", Use::Store},
    {"SKILL_FREE_SET_INDEX", Use::Store},
    {"QUICK_SKILL_INDEX_01_01", Use::Store}, {"QUICK_SKILL_INDEX_01_02", Use::Store},
    {"QUICK_SKILL_INDEX_01_03", Use::Store}, {"QUICK_SKILL_INDEX_01_04", Use::Store},
    {"QUICK_SKILL_INDEX_01_05", Use::Store}, {"QUICK_SKILL_INDEX_01_06", Use::Store},
    {"QUICK_SKILL_INDEX_02_01", Use::Store}, {"QUICK_SKILL_INDEX_02_02", Use::Store},
    {"QUICK_SKILL_INDEX_02_03", Use::Store}, {"QUICK_SKILL_INDEX_02_04", Use::Store},
    {"QUICK_SKILL_INDEX_02_05", Use::Store}, {"QUICK_SKILL_INDEX_02_06", Use::Store},
    {"QUICK_SKILL_INDEX_03_01", Use::Store}, {"QUICK_SKILL_INDEX_03_02", Use::Store},
    {"QUICK_SKILL_INDEX_03_03", Use::Store}, {"QUICK_SKILL_INDEX_03_04", Use::Store},
    {"QUICK_SKILL_INDEX_03_05", Use::Store}, {"QUICK_SKILL_INDEX_03_06", Use::Store},
    {"DRAGON_ALTAR_DRAGON_STONE_EXP", Use::Store},
};

// I[1]..I[23]: whole tables under a numbered key (two digits from 01).
constexpr const char* kListPrefix[24] = {
    nullptr, "UPGRADE_ENCHANT_LEVEL_", "UPGRADE_STAT_LEVEL_", "MISSION_COUNT_", "TUTORIAL_GACHA_GET_",
    "QUEST_DAILY_COUNT_", "QUEST_REPEAT_COUNT_", "SHOP_BUY_MONTH_", "SHOP_BUY_DAY_", "SHOP_PACKAGE_BUY_COUNT_",
    "SHOP_RUBY_BUY_COUNT_", "SHOP_PASS_BUY_COUNT_", "SHOP_MILEAGE_BUY_COUNT_", "ADS_BUFF_0", "ARTIFACT_LEVEL_",
    "ARTIFACT_COUNT_", "COLLECTION_REWARD_STEP_", "COLLECTION_WEAPON_AMOUNT_", "COLLECTION_RING_AMOUNT_",
    "COLLECTION_NECK_AMOUNT_", "COLLECTION_COSTUME_GET_", "COLLECTION_TICKET_BUY_MONTH_",
    "COLLECTION_TICKET_BUY_DAY_", "COLLECTION_TICKET_BUY_COUNT_"};

// Position is identity here as well: LiveText, PendingIndex and the float offset of 15 all count
// on it. The amounts sit at 5 to 11 and 13, and the float times at 15 to 17.
constexpr Single kTexts[kTextSlots] = {
    {"", Use::Store},  // S[0][0]: the int lists
    {"TUTORIAL_COUNT", Use::Store}, {"QUEST_DAILY_TIME", Use::Store}, {"PLAYER_NAME", Use::Name},
    {"USER_CODE", Use::Code}, {"PLAYER_EXP", Use::Pending}, {"PLAYER_GOLD", Use::Pending},
    {"PLAYER_RUBY", Use::Pending}, {"PLAYER_DRAGONCRYSTAL", Use::Pending}, {"PLAYER_SAPPHIRE", Use::Pending},
    {"PLAYER_ENCHANTSTONE", Use::Pending}, {"PLAYER_MILEAGE", Use::Pending},
    {"OFFLINE_REWARD_GET_TIME", Use::ClearOffline}, {"PLAYER_MEDAL", Use::Pending},
    {"LEVEL_REWARD_GET", Use::Store}, {"ADS_BUFF_TIME_01", Use::Float}, {"ADS_BUFF_TIME_02", Use::Float},
    {"ADS_BUFF_TIME_03", Use::Float}, {"SUMMON_LEVEL_REWARD_GET_WEAPON_ITEM", Use::Store},
    {"SUMMON_LEVEL_REWARD_GET_WEAPON_RUBY", Use::Store}, {"SUMMON_LEVEL_REWARD_GET_RING_ITEM", Use::Store},
    {"SUMMON_LEVEL_REWARD_GET_RING_RUBY", Use::Store}, {"SUMMON_LEVEL_REWARD_GET_NECK_ITEM", Use::Store},
    {"SUMMON_LEVEL_REWARD_GET_NECK_RUBY", Use::Store}, {"WEAPON_DATA", Use::Store}, {"RING_DATA", Use::Store},
    {"NECKLASE_DATA", Use::Store}, {"ATTENDANCE_REWARD_GET_TIME", Use::Store},
    {"ATTENDANCE_REWARD_FREE_GET", Use::Store}, {"ATTENDANCE_REWARD_PAID_GET", Use::Store},
    {"LEVEL_REWARD_FREE_GET", Use::Store}, {"LEVEL_REWARD_PAID_GET", Use::Store},
    {"STAGE_REWARD_FREE_GET", Use::Store}, {"STAGE_REWARD_PAID_GET", Use::Store},
    {"PROMOTION_OPTION_STAT_GRADE_01", Use::Store}, {"PROMOTION_OPTION_STAT_GRADE_02", Use::Store},
    {"PROMOTION_OPTION_STAT_GRADE_03", Use::Store}, {"PROMOTION_OPTION_STAT_INDEX_01", Use::Store},
    {"PROMOTION_OPTION_STAT_INDEX_02", Use::Store}, {"PROMOTION_OPTION_STAT_INDEX_03", Use::Store},
    {"PROMOTION_OPTION_LOCK_01", Use::Store}, {"PROMOTION_OPTION_LOCK_02", Use::Store},
    {"PROMOTION_OPTION_LOCK_03", Use::Store}, {"ACTIVE_SKILL_LEVEL", Use::Store},
    {"ACTIVE_SKILL_AMOUNT", Use::Store}, {"PASSIVE_SKILL_LEVEL", Use::Store},
    {"PASSIVE_SKILL_AMOUNT", Use::Store}, {"DRAGON_ALTAR_OPTION_INDEX", Use::Store},
    {"DRAGON_ALTAR_OPTION_GRADE", Use::Store}, {"DRAGON_ALTAR_OPTION_LOCK", Use::Store},
};

// Entry k pairs with ShopManager::sRubyTime[k], so a live build and a stored build put the same
// time at the same position.
constexpr std::array<const char*, 2> kRubyTimes = {"SHOP_RUBY_FREE_TIME", "SHOP_RUBY_ADS_TIME"};
constexpr std::array<const char*, 3> kSummonTimes = {"SUMMON_ADS_GACHA_TIME_01", "SUMMON_ADS_GACHA_TIME_02",
                                                     "SUMMON_ADS_GACHA_TIME_03"};
// The order has to follow SummonManager::iGacha_24_Flag, which a live build copies as it stands.
constexpr std::array<const char*, 3> kGachaFlags = {"WEAPON_GACHA_24_FLAG", "RING_GACHA_24_FLAG",
                                                    "NECK_GACHA_24_FLAG"};

// A slot without a stored property reads as 0 here and as an empty text in StoredText, so the
// builders need no null checks of their own.
int StoredInt(const StoredPropertyInfo* p) { return p ? DataManager::GetInt(*p) : 0; }
std::string StoredText(const StoredPropertyInfo* p) {
  if (!p) return {};
  // Floats go through the same formatter as the live buff times, so both sources write a number in
  // the same form.
  if (p->kind == StoredKind::Float) return platform::FormatFloat(DataManager::GetFloat(*p));
  if (IsIntKind(p->kind)) return std::to_string(DataManager::GetInt(*p));
  return DataManager::GetText(*p);
}
const StoredPropertyInfo* Prop(const char* key) { return DataManager::FindByKey(key); }

// The record's amounts when the play scene has one, else what the store holds.
std::string Amount(int pending) {
  // The order is that of PendingIndex and of the switch below; all three must change together.
  static constexpr const char* kKeys[8] = {"PLAYER_EXP", "PLAYER_GOLD", "PLAYER_RUBY", "PLAYER_DRAGONCRYSTAL",
                                           "PLAYER_SAPPHIRE", "PLAYER_ENCHANTSTONE", "PLAYER_MILEAGE",
                                           "PLAYER_MEDAL"};
  const CharacterInfo* c = CharacterInfo::instance;
  if (!c) {
    // The properties are looked up on the first call that finds no character record, then kept for
    // later calls.
    static const std::array<const StoredPropertyInfo*, 8> props = [] {
      std::array<const StoredPropertyInfo*, 8> a{};
      for (size_t i = 0; i < a.size(); ++i) a[i] = Prop(kKeys[i]);
      return a;
    }();
    std::string s = StoredText(props[static_cast<size_t>(pending)]);
    // An empty amount becomes "0" because IsDecimalInteger refuses an empty text, and
    // ParsePlayerData would then reject the whole row.
    return s.empty() ? "0" : s;
  }
  switch (pending) {
    case 0: return c->CurrentExp().ToString();
    case 1: return c->CurrentGold().ToString();
    case 2: return c->CurrentRuby().ToString();
    case 3: return c->CurrentDragonCrystal().ToString();
    case 4: return c->current_Sappahire.ToString();
    case 5: return c->CurrentEnchantStone().ToString();
    case 6: return c->CurrentMileage().ToString();
    // Index 7, the medals, ends up here, and so would any number outside 0 to 6.
    default: return c->CurrentMedal().ToString();
  }
}

int Level() {
  // Used only while there is no character record; with one, its current level wins whatever source
  // the build asked for.
  static const StoredPropertyInfo* level = Prop("PLAYER_LEVEL");
  return CharacterInfo::instance ? CharacterInfo::instance->CurrentLevel() : StoredInt(level);
}

template <typename C>
const int* At(const C& c, int i) {
  // An index outside the container gives null instead of a read past the end, and IntSource then
  // falls back to the store. The pointer refers to the element itself, so it must not be kept
  // across a change of the container's size.
  return i >= 0 && static_cast<size_t>(i) < c.size() ? &c[static_cast<size_t>(i)] : nullptr;
}

// I[0]: the mirror of each single value, or null where the store is the source.
const int* LiveFirst(int k) {
  // The case numbers are positions in kFirstList. A position with neither a case nor a range below
  // has no mirror here and is read from the store.
  switch (k) {
    case 0: return &UpgradeManager::iStatPoint;
    case 1: return &MissionManager::iTutorialIndex;
    case 3: return &MissionManager::iMissionIndex;
    case 4: return &StageManager::iStageIndex;
    case 5: return &StageManager::iStageClearIndex;
    case 18: return &PostManager::iNewbieRewardGet;
    case 19: return &LoginManager::iLoginIndex;
    case 20: return &OptionManager::bgm_volume;
    case 21: return &OptionManager::sfx_volume;
    case 22: return &OptionManager::effect_chk;
    case 23: return &OptionManager::damage_chk;
    case 24: return &OptionManager::push_chk;
    case 25: return &OptionManager::shake_chk;
    case 27: return &DungeonManager::iAdventureSelectStage;
    // The four ticket slots are not adjacent in the save: 31, 33, 36 and 38 map to elements 0, 1,
    // 2 and 3.
    case 31: return &DungeonManager::iDungeonTicket[0];
    case 32: return &DungeonManager::iDragonDungeonClearStage;
    case 33: return &DungeonManager::iDungeonTicket[1];
    case 34: return &DungeonManager::iDragonKingsRoomSelectStage;
    case 36: return &DungeonManager::iDungeonTicket[2];
    case 37: return &DungeonManager::iTrainingGroundClearStage;
    case 38: return &DungeonManager::iDungeonTicket[3];
    case 45: return &CollectionManager::iCollectionLevel;
    case 46: return &CollectionManager::iCollectionExp;
    case 59: return &DataManager::equip_weapon_index;
    case 60: return &DataManager::equip_ring_index;
    case 61: return &DataManager::equip_necklase_index;
    case 62: return &PromotionManager::iPromotionGradeIndex;
    case 64: return &PassSystemManager::iAttendanceStep;
    case 65: return &PassSystemManager::iLevelStep;
    case 66: return &PassSystemManager::iStageStep;
    case 63: return &PromotionManager::iPromotionFreesetIndex;
    case 68: return &QuickSlotSkillManager::iQuickSlotOpenIndex;
    case 69: return &QuickSlotSkillManager::iSkillFreeSetIndex;
    default: break;
  }
  // The offset is 10, not 11, so slot 11 (COSTUME_ENCHANT_01) reads element 1 and slot 17 reads
  // element 7.
  if (k >= 11 && k <= 17) return At(CostumeManager::iCostumeEnchantStat, k - 10);
  if (k >= 47 && k <= 49) return At(SummonManager::iSummonAdsGachaCount, k - 47);
  if (k >= 56 && k <= 58) return At(ProbabilityTableManager::iSummonExp, k - 56);
  // Eighteen slots form three sets of six. Slot 77 gives (77 - 70) / 6 = 1 and 7 % 6 = 1, the
  // second skill of the second set, which is QUICK_SKILL_INDEX_02_02.
  if (k >= 70 && k <= 87) return At(QuickSlotSkillManager::iQuickSlotSkillIndex[static_cast<size_t>((k - 70) / 6)], (k - 70) % 6);
  return nullptr;
}

// The live value of an int slot; null where the store is the source. The shop's daily package
// and ruby counts are loaded only by its day check, and that check moves the purchase months
// and days in memory to today without storing them (as the summons' ad day check does with
// its months and days); the no-ads package turns the three ad buffs
// on in memory only. For those the key is what mirrors the save.
const int* LiveInt(const Slot& s, const std::vector<int>* daily, const std::vector<int>* repeat) {
  const int i = s.index;
  switch (s.list) {
    case 0: return LiveFirst(i);
    case 1: return At(UpgradeManager::m_iEnchantUpgradeLevel, i);
    case 2: return At(UpgradeManager::m_iStatUpgradeLevel, i);
    case 3: return At(MissionManager::iMissionCount, i);
    case 4: return At(MissionManager::iTutorialGachaGet, i);
    // The quest counts are not reachable from here, so the caller hands them in; a null list sends
    // all its slots to the store.
    case 5: return daily ? At(*daily, i) : nullptr;
    case 6: return repeat ? At(*repeat, i) : nullptr;
    // Entries 1 to 4 are the ones left to the store; entry 0 and those from 5 on are read from
    // memory.
    case 9: return (i == 0 || i >= 5) ? At(ShopManager::iPackageBuyCount, i) : nullptr;
    case 11: return At(ShopManager::iPassBuyCount, i);
    case 12: return At(ShopManager::iMileageBuyCount, i);
    case 14: return At(ArtifactManager::m_iSetArtifactLevel, i);
    case 15: return At(ArtifactManager::m_iSetArtifactCount, i);
    case 16: return At(CollectionManager::iCollectionRewardStep, i);
    case 17: return At(CollectionManager::iCollectionWeaponAmount, i);
    case 18: return At(CollectionManager::iCollectionRingAmount, i);
    case 19: return At(CollectionManager::iCollectionNeckAmount, i);
    case 20: return At(CollectionManager::iCollectionCostumeGet, i);
    case 21: return At(CollectionManager::iBuyMonth, i);
    case 22: return At(CollectionManager::iBuyDay, i);
    case 23: return At(CollectionManager::iShopBuyCount, i);
    // Lists 7, 8, 10 and 13 end here, so even a live build takes them from their keys.
    default: return nullptr;
  }
}

int IntSource(const Slot& s, const std::vector<int>* daily, const std::vector<int>* repeat, Source src) {
  // Level and rank are settled before the source is looked at, so they come out the same for a
  // live and a stored build.
  if (s.use == Use::PendingLevel) return Level();
  if (s.use == Use::RankOnly) return DataManager::PLAYER_rank;  // in memory only: no key
  if (src == Source::Live)
    if (const int* v = LiveInt(s, daily, repeat)) return *v;
  // Reached for a stored build and also for a live one whose slot has no mirror, so a live build
  // can mix memory and store.
  return StoredInt(s.prop);
}

const std::string* LiveText(int k) {
  // Cases are positions in kTexts. Slots 2, 12 and 27 have no mirror and come from the store; the
  // amounts and the float times also give null, because AppendTextSource handles them separately.
  switch (k) {
    case 1: return &MissionManager::sTutorialCount;
    case 3: return &DataManager::TempPlayerName;
    case 4: return &DataManager::TempPlayerCode;
    case 14: return &CharacterLevelRewardManager::sLevelRewardGet;
    case 18: return &ProbabilityTableManager::sLevelUpRewardGet_Weapon_Item;
    case 19: return &ProbabilityTableManager::sLevelUpRewardGet_Weapon_Ruby;
    case 20: return &ProbabilityTableManager::sLevelUpRewardGet_Ring_Item;
    case 21: return &ProbabilityTableManager::sLevelUpRewardGet_Ring_Ruby;
    case 22: return &ProbabilityTableManager::sLevelUpRewardGet_Neck_Item;
    case 23: return &ProbabilityTableManager::sLevelUpRewardGet_Neck_Ruby;
    case 24: return &DataManager::weapon_data;
    case 28: return &PassSystemManager::sAttendance_reward_free_get;
    case 29: return &PassSystemManager::sAttendance_reward_paid_get;
    case 30: return &PassSystemManager::sLevel_reward_free_get;
    case 31: return &PassSystemManager::sLevel_reward_paid_get;
    case 32: return &PassSystemManager::sStage_reward_free_get;
    case 33: return &PassSystemManager::sStage_reward_paid_get;
    case 25: return &DataManager::ring_data;
    case 26: return &DataManager::necklase_data;
    // The three grades, three indexes and three locks are stored as neighbours, so slot 38, for
    // example, is element 38 - 37 = 1 of the index texts.
    case 34: case 35: case 36: return &PromotionManager::sPromotion_Option_Stat_Grade[static_cast<size_t>(k - 34)];
    case 37: case 38: case 39: return &PromotionManager::sPromotion_Option_Stat_Index[static_cast<size_t>(k - 37)];
    case 40: case 41: case 42: return &PromotionManager::sPromotion_Option_Lock[static_cast<size_t>(k - 40)];
    case 43: return &UISkillManager::sActiveSkill_LevelData;
    case 44: return &UISkillManager::sActiveSkill_AmountData;
    case 45: return &UISkillManager::sPassiveSkill_LevelData;
    case 46: return &UISkillManager::sPassiveSkill_AmountData;
    case 47: return &DragonAltarManager::sDragonAltar_Option_Index;
    case 48: return &DragonAltarManager::sDragonAltar_Option_Grade;
    case 49: return &DragonAltarManager::sDragonAltar_Option_Lock;
    default: return nullptr;
  }
}

// Each path appends exactly one text. BuildPlayerData relies on that, since a skipped or doubled
// text would move all the slots after it.
void AppendTextSource(const Slot& s, Source src, std::vector<std::string>& out) {
  if (s.use == Use::Pending) {
    out.push_back(Amount(PendingIndex(s.index)));
    return;
  }
  // The nickname and code exist only in memory (sign-in keeps them there).
  const bool memoryOnly = s.use == Use::Name || s.use == Use::Code;
  // Name and code take the memory path even when the store was asked for.
  if (src == Source::Live || memoryOnly) {
    if (const std::string* v = LiveText(s.index)) {
      out.push_back(*v);
      return;
    }
    if (s.use == Use::Float) {
      // Slots 15, 16 and 17 map to buff times 0, 1 and 2. The index is not checked, so Use::Float
      // must stay limited to those three rows.
      out.push_back(platform::FormatFloat(BuffManager::fAdsBuffTime[static_cast<size_t>(s.index - 15)]));
      return;
    }
  }
  out.push_back(StoredText(s.prop));  // a float key gives its invariant float text
}

// ---- The writer's JSON: the compact form platform::DumpJson gives a Msg, written straight
// into the text instead of through a JSON tree. A text holding anything but printable ASCII
// takes the library's own escaping, so every byte is the same.

void AppendString(std::string& out, const std::string& v) {
  // One control or non-ASCII byte sends the whole text to the library; a Korean nickname takes
  // that way, an int list does not.
  bool plain = true;
  for (unsigned char c : v)
    if (c < 0x20 || c > 0x7E) {
      plain = false;
      break;
    }
  if (!plain) {
    out += platform::DumpJson(platform::Json(v));
    return;
  }
  out += '"';
  for (char c : v) {
    // Within printable ASCII only the quote and the backslash need an escape. The int lists rely
    // on this, as they are JSON text placed inside a JSON string and every quote in them gets a
    // backslash.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendInt(std::string& out, int v) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  // to_chars writes no terminator, which is why the append ends at r.ptr.
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// {"d":[{"t":[...]},...]} from lists of values, each written by `put`.
template <class Lists, class Put>
void AppendMsg(std::string& out, const Lists& lists, Put put) {
  // The lists {1, 2} and {} come out as {"d":[{"t":[1,2]},{"t":[]}]}. FastParseLists expects
  // exactly this spelling without spaces, so a change here would silently send reads to the slower
  // parser.
  out += R"({"d":[)";
  for (size_t l = 0; l < lists.size(); ++l) {
    if (l) out += ',';
    out += R"({"t":[)";
    for (size_t k = 0; k < lists[l].size(); ++k) {
      if (k) out += ',';
      put(out, lists[l][k]);
    }
    out += "]}";
  }
  out += "]}";
}

// The compact list-of-lists text the writer makes ({"d":[{"t":[...]},...]}), read without a
// JSON tree; `element` reads one entry at t[i] and advances i. Anything else returns false and
// goes to Msg<T>::Parse, which decides.
template <class T, class Element>
bool FastParseLists(std::string_view t, Msg<T>& out, Element element) {
  size_t i = 0;
  auto eat = [&](std::string_view w) {
    // The position moves only on a full match, so a failed try can be followed by another. substr
    // throws when i is past the end, so an element reader must never advance beyond the text.
    if (t.substr(i, w.size()) != w) return false;
    i += w.size();
    return true;
  };
  // A refused text can leave some lists already filled in, so the content of out counts only when
  // the result is true.
  out.d.clear();
  if (!eat(R"({"d":[)")) return false;
  // The closing brackets must also be the end of the text; anything after them is a refusal, here
  // and at the normal end below.
  if (eat("]}")) return i == t.size();
  while (true) {
    if (!eat(R"({"t":[)")) return false;
    Serialization<T>& list = out.d.emplace_back();
    if (!eat("]")) {
      while (true) {
        // The entry is added before it is read, so the reader always starts from a fresh value: 0
        // for an int, an empty text for a string.
        if (!element(t, i, list.t.emplace_back())) return false;
        // After a comma the loop goes straight back to the element reader, which refuses a
        // bracket, so a list such as [1,] does not pass.
        if (eat(",")) continue;
        if (eat("]")) break;
        return false;
      }
    }
    if (!eat("}")) return false;
    // The next round demands a new list opening, so a comma before the closing bracket is refused
    // here too.
    if (eat(",")) continue;
    if (eat("]}")) return i == t.size();
    return false;
  }
}

// Ints as the writer makes them; spaces, other forms and numbers past 32 bits are refused.
bool FastParseInts(std::string_view t, Msg<int>& out) {
  return FastParseLists(t, out, [](std::string_view s, size_t& i, int& v) {
    if (i >= s.size()) return false;
    // Parsing stops at the first character that is not part of the integer. For 1.5 it stops at
    // the point, and the list loop then refuses because neither a comma nor a bracket follows.
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc() || (s[i] == '-' && r.ptr == s.data() + i + 1)) return false;
    const size_t len = static_cast<size_t>(r.ptr - (s.data() + i));
    const size_t digits = s[i] == '-' ? i + 1 : i;
    // For -05 the digits start one after i and len is 3, more than the 2 allowed, so it is
    // refused. A plain 0 (1 against 1) and -0 (2 against 2) pass.
    if (s[digits] == '0' && len > (digits - i) + 1) return false;  // a leading zero is no JSON number
    i += len;
    return true;
  });
}

// Length of the well-formed UTF-8 sequence at t[i] (Unicode's table of well-formed byte
// sequences, as the JSON reader checks them), 0 when it is not one.
size_t Utf8Sequence(std::string_view t, size_t i) {
  auto in = [&](size_t k, unsigned lo, unsigned hi) {
    // A sequence cut off by the end of the text fails here, so the returned length never reaches
    // past t.
    if (i + k >= t.size()) return false;
    unsigned char c = static_cast<unsigned char>(t[i + k]);
    return c >= lo && c <= hi;
  };
  unsigned char c = static_cast<unsigned char>(t[i]);
  // C0 and C1 are left out as lead bytes because they could only spell ASCII characters in two
  // bytes.
  if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  // The second byte starts at A0 because a lower one would be a longer spelling of a character
  // that fits in two bytes; the F0 case starts at 90 for the same reason.
  if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  // Stopping at 9F keeps out the surrogates U+D800 to U+DFFF, which are not characters in UTF-8.
  if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  // A second byte above 8F would pass U+10FFFF, the last code point.
  if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  // Stray continuation bytes and leads from F5 up end here. ASCII would as well, but
  // FastParseTexts takes it before calling.
  return 0;
}

// Texts with only the escapes \" and \\.
bool FastParseTexts(std::string_view t, Msg<std::string>& out) {
  return FastParseLists(t, out, [](std::string_view s, size_t& i, std::string& v) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (true) {
      if (i >= s.size()) return false;
      const unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') {
        ++i;
        return true;
      }
      if (c == '\\') {
        if (i + 1 >= s.size() || (s[i + 1] != '"' && s[i + 1] != '\\')) return false;
        v += s[i + 1];
        i += 2;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        // Copies a run of plain characters in one append. The byte at i has already passed these
        // same tests, so the run holds at least one byte and the loop always moves on.
        size_t j = i;
        while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 && static_cast<unsigned char>(s[j]) < 0x80 &&
               s[j] != '"' && s[j] != '\\')
          ++j;
        v.append(s.data() + i, j - i);
        i = j;
      } else {
        const size_t n = Utf8Sequence(s, i);
        // Malformed UTF-8 is not repaired or skipped; the text goes to the library parser, which
        // decides.
        if (n == 0) return false;
        v.append(s.data() + i, n);
        i += n;
      }
    }
  });
}

bool ParseInts(const std::string& text, Msg<int>& out) {
  // The library parser runs only after the fast one has refused, on the same text from its
  // beginning.
  return FastParseInts(text, out) || Msg<int>::Parse(text, out);
}

bool IsDecimalInteger(const std::string& s) {
  // An empty text and a lone minus are refused, and so is a plus sign. Leading zeros pass and the
  // length is not limited, because the amounts are kept as text and may exceed 64 bits.
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

const std::vector<Slot>& IntSlots() {
  static const std::vector<Slot> slots = [] {
    std::vector<Slot> v;
    // The 89 is the length of kFirstList, and both have to change together. Rows are added list by
    // list in index order, which is the order BuildPlayerData needs to append each value at its
    // own position.
    for (int k = 0; k < 89; ++k) v.push_back({0, k, kFirstList[k].key, kFirstList[k].use});
    // Keys count from 1 and indexes from 0, so index 0 of list 3 is MISSION_COUNT_01. The prefix
    // of list 13 already ends in a zero, so its number is written without padding: ADS_BUFF_0 and
    // 1 give ADS_BUFF_01, where two digits would give ADS_BUFF_001.
    for (int l = 1; l < 24; ++l)
      for (int k = 0; k < kIntListLengths[static_cast<size_t>(l)]; ++k)
        v.push_back({l, k,
                     l == 13 ? fmt::format("{}{}", kListPrefix[l], k + 1) : fmt::format("{}{:02d}", kListPrefix[l], k + 1),
                     (l == 14 || l == 15) ? Use::Artifact : Use::Store});
    // Each key is resolved once, when the list is first asked for; later builds use the kept
    // pointer instead of searching again.
    for (Slot& s : v) s.prop = DataManager::FindByKey(s.key);
    return v;
  }();
  return slots;
}

const std::vector<Slot>& TextSlots() {
  static const std::vector<Slot> slots = [] {
    std::vector<Slot> v;
    // Starts at 1 because position 0 holds the packed int lists and is no value of its own.
    for (int k = 1; k < kTextSlots; ++k) v.push_back({0, k, kTexts[k].key, kTexts[k].use});
    for (Slot& s : v) {
      s.prop = DataManager::FindByKey(s.key);
      // Int slots and text slots share the same list and index numbers, so this flag is what lets
      // ReadsLive and the Live...Of functions choose the right table.
      s.text = true;
    }
    return v;
  }();
  return slots;
}

const std::array<const char*, 2>& RubyTimeKeys() { return kRubyTimes; }
const std::array<const char*, 3>& SummonTimeKeys() { return kSummonTimes; }
const std::array<const char*, 3>& GachaFlagKeys() { return kGachaFlags; }

// Slots 5 to 11 give 0 to 6, and 13 gives 7 because the offline time sits between mileage and
// medals. Slot 12 would also give 7, so call this only for slots marked Use::Pending.
int PendingIndex(int textIndex) { return textIndex == 13 ? 7 : textIndex - 5; }

std::string BuildLoginData() {
  Msg<std::string> m;
  // One list of two texts, level first: level 12 with 3400 experience is stored as "12" and
  // "3400". ParseLoginData reads them by these positions.
  m.d.emplace_back(std::vector<std::string>{std::to_string(Level()), Amount(0)});
  return m.ToJson();
}

bool ReadsLive(const Slot& s) {
  // These count as live without a look at a mirror, although amounts and level come from the store
  // while there is no character record.
  if (s.use == Use::PendingLevel || s.use == Use::RankOnly || s.use == Use::Pending) return true;
  if (s.text) return LiveText(s.index) != nullptr || s.use == Use::Float;
  // No quest lists are passed, so the daily and repeat counts answer false here even though a live
  // build that is given those lists reads them from memory.
  return LiveInt(s, nullptr, nullptr) != nullptr;
}

int* LiveIntOf(const Slot& s) {
  if (s.text || s.use == Use::PendingLevel || s.use == Use::RankOnly) return nullptr;
  // The pointer leads into the manager's own variable, so a write changes the running game at once
  // and leaves the store as it was. Null means there is no int mirror to write, as with the quest
  // counts.
  return const_cast<int*>(LiveInt(s, nullptr, nullptr));
}
std::string* LiveTextOf(const Slot& s) {
  // Amounts give null because they live as numbers in the character record. Float slots give null
  // as well, since LiveText has no case for them; LiveFloatOf serves those.
  if (!s.text || s.use == Use::Pending) return nullptr;
  return const_cast<std::string*>(LiveText(s.index));
}
float* LiveFloatOf(const Slot& s) {
  // The range check keeps the offset below within elements 0 to 2.
  if (!s.text || s.use != Use::Float || s.index < 15 || s.index > 17) return nullptr;
  return &BuffManager::fAdsBuffTime[static_cast<size_t>(s.index - 15)];
}

std::string BuildPlayerData(const std::vector<int>* daily, const std::vector<int>* repeat, Source src) {
  // The stored properties are looked up on the first build and reused by the following ones.
  static const std::array<const StoredPropertyInfo*, 2> rubyProps{Prop(kRubyTimes[0]), Prop(kRubyTimes[1])};
  static const std::array<const StoredPropertyInfo*, 3> summonProps{Prop(kSummonTimes[0]), Prop(kSummonTimes[1]),
                                                                   Prop(kSummonTimes[2])};
  static const std::array<const StoredPropertyInfo*, 3> flagProps{Prop(kGachaFlags[0]), Prop(kGachaFlags[1]),
                                                                 Prop(kGachaFlags[2])};
  std::array<std::vector<int>, kIntListLengths.size()> ints;
  for (size_t l = 0; l < kIntListLengths.size(); ++l) ints[l].reserve(static_cast<size_t>(kIntListLengths[l]));
  // Appending works without an index because IntSlots runs through each list in ascending order.
  for (const Slot& s : IntSlots()) ints[static_cast<size_t>(s.list)].push_back(IntSource(s, daily, repeat, src));

  std::array<std::vector<std::string>, kLists> d;
  std::vector<std::string>& d0 = d[0];
  d0.reserve(kTextSlots);
  // Holds position 0 for the packed ints, so the first text slot is appended at index 1, the index
  // its Slot carries.
  d0.emplace_back();
  d0[0].reserve(1600);
  // The ints become a complete JSON text of their own first; the last AppendMsg then quotes that
  // text like any other entry, and the reader has to parse twice.
  AppendMsg(d0[0], ints, AppendInt);
  for (const Slot& s : TextSlots()) AppendTextSource(s, src, d0);
  for (size_t k = 0; k < rubyProps.size(); ++k)
    d[1].push_back(src == Source::Live ? ShopManager::sRubyTime[k] : StoredText(rubyProps[k]));
  // The three empty texts keep list 2 in place, so the summon times stay list 3 and the flags list
  // 4.
  d[2].assign(3, std::string());  // the ad buffs' limit times: never set
  for (size_t k = 0; k < summonProps.size(); ++k)
    d[3].push_back(src == Source::Live ? SummonManager::sSummonAdsGachaTime[k] : StoredText(summonProps[k]));
  // The three flags are wrapped as a single list so that they can share the int writer here and
  // ParseInts on the way back.
  const std::array<std::vector<int>, 1> flags{
      src == Source::Live ? std::vector<int>(SummonManager::iGacha_24_Flag.begin(), SummonManager::iGacha_24_Flag.end())
                          : std::vector<int>{StoredInt(flagProps[0]), StoredInt(flagProps[1]), StoredInt(flagProps[2])}};
  d[4].emplace_back();
  AppendMsg(d[4][0], flags, AppendInt);

  std::string out;
  // Leaves room for the backslashes added to the packed ints: 1600 bytes of them reserve 2000 +
  // 1024 = 3024. It is only a starting size, and a longer result still grows.
  out.reserve(d0[0].size() * 5 / 4 + 1024);
  AppendMsg(out, d, AppendString);
  return out;
}

std::optional<LoginValues> ParseLoginData(const std::string& text, std::string& why) {
  Msg<std::string> m;
  if (text.empty() || !Msg<std::string>::Parse(text, m)) {
    why = "LoginData is not a list text";
    return std::nullopt;
  }
  // Only the first two entries of the first list are used; further entries or lists are accepted
  // and ignored.
  if (m.d.empty() || m.d[0].t.size() < 2) {
    why = "LoginData is short";
    return std::nullopt;
  }
  std::optional<int32_t> level = platform::ParseInt(m.d[0].t[0]);
  // A text that is no int and a level of 0 or less are refused alike, so a returned level is at
  // least 1.
  if (!level || *level < 1) {
    why = "LoginData has no valid level";
    return std::nullopt;
  }
  // The experience is checked for its form only and handed on as text, so a value too large for an
  // integer type is not cut.
  if (!IsDecimalInteger(m.d[0].t[1])) {
    why = "LoginData has no valid experience";
    return std::nullopt;
  }
  return LoginValues{*level, m.d[0].t[1]};
}

std::optional<ParsedRow> ParsePlayerData(const LoginValues& login, const std::string& text, std::string& why) {
  // Lets each check set the reason and leave in one statement; nullopt converts to the empty
  // result.
  auto fail = [&why](std::string w) {
    why = std::move(w);
    return std::nullopt;
  };
  ParsedRow row;
  // The row's level and experience come from the login values. The copies inside PlayerData are
  // checked below but do not replace these.
  row.level = login.level;
  row.exp = login.exp;
  if (text.empty() || !(FastParseTexts(text, row.data) || Msg<std::string>::Parse(text, row.data)))
    return fail("PlayerData is not a list text");
  // Sizes are tested from the outside in, so each later index is reached only after its list is
  // known to be long enough. Longer lists are accepted.
  if (row.data.d.size() < kLists) return fail("PlayerData has too few lists");
  for (size_t j = 0; j < kLists; ++j)
    if (row.data.d[j].t.size() < static_cast<size_t>(kListLengths[j]))
      return fail(fmt::format("PlayerData list {} is short", j));
  // A reference into row.data, so that member must not be changed while the checks below still use
  // it.
  const std::vector<std::string>& s0 = row.data.d[0].t;
  // Second parse: the first entry is itself a JSON text, already freed of its escapes by the first
  // one.
  if (s0[0].empty() || !ParseInts(s0[0], row.ints)) return fail("PlayerData int lists are not a list text");
  if (row.ints.d.size() < kIntListLengths.size()) return fail("PlayerData has too few int lists");
  for (size_t l = 0; l < kIntListLengths.size(); ++l)
    if (row.ints.d[l].t.size() < static_cast<size_t>(kIntListLengths[l]))
      return fail(fmt::format("PlayerData int list {} is short", l));
  // Position 7 of the first int list is PLAYER_LEVEL in kFirstList.
  if (row.ints.d[0].t[7] < 1) return fail("PlayerData level is below 1");
  // Only amounts and float times are tested for content; the other texts go to the caller as they
  // were read, so code that uses them must not assume a form.
  for (const Slot& s : TextSlots()) {
    const std::string& v = s0[static_cast<size_t>(s.index)];
    if (s.use == Use::Pending && !IsDecimalInteger(v)) return fail(fmt::format("PlayerData amount {} is not a number", s.index));
    if (s.use == Use::Float && !platform::ParseFloat(v)) return fail(fmt::format("PlayerData float {} does not parse", s.index));
  }
  const std::string& flagText = row.data.d[4].t[0];
  // The tests run from left to right, so the first list is touched only after the text has parsed
  // and holds at least one list.
  if (flagText.empty() || !ParseInts(flagText, row.flags) || row.flags.d.empty() || row.flags.d[0].t.size() < 3)
    return fail("PlayerData flags are malformed");
  return row;
}

}  // namespace cloudsave
