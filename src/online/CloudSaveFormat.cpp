#include "online/CloudSaveFormat.h"

#include <fmt/format.h>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "growth/ArtifactManager.h"
#include "online/LoginManager.h"
#include "platform/BigInteger.h"
#include "platform/Format.h"

namespace cloudsave {
namespace {

// I[0]: one value per entry. A null key is a slot the restore does not store under a key.
struct Single {
  const char* key;
  Use use;
};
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

constexpr std::array<const char*, 2> kRubyTimes = {"SHOP_RUBY_FREE_TIME", "SHOP_RUBY_ADS_TIME"};
constexpr std::array<const char*, 3> kSummonTimes = {"SUMMON_ADS_GACHA_TIME_01", "SUMMON_ADS_GACHA_TIME_02",
                                                     "SUMMON_ADS_GACHA_TIME_03"};
constexpr std::array<const char*, 3> kGachaFlags = {"WEAPON_GACHA_24_FLAG", "RING_GACHA_24_FLAG",
                                                    "NECK_GACHA_24_FLAG"};

int StoredInt(const std::string& key) {
  const StoredPropertyInfo* p = DataManager::FindByKey(key);
  return p ? DataManager::GetInt(*p) : 0;
}
std::string StoredText(const std::string& key) {
  const StoredPropertyInfo* p = DataManager::FindByKey(key);
  if (!p) return {};
  if (p->kind == StoredKind::Float) return platform::FormatFloat(DataManager::GetFloat(*p));
  if (IsIntKind(p->kind)) return std::to_string(DataManager::GetInt(*p));
  return DataManager::GetText(*p);
}

// The record's amounts when the play scene has one, else what the store holds.
std::string Amount(int pending) {
  static constexpr const char* kKeys[8] = {"PLAYER_EXP", "PLAYER_GOLD", "PLAYER_RUBY", "PLAYER_DRAGONCRYSTAL",
                                           "PLAYER_SAPPHIRE", "PLAYER_ENCHANTSTONE", "PLAYER_MILEAGE",
                                           "PLAYER_MEDAL"};
  const CharacterInfo* c = CharacterInfo::instance;
  if (!c) {
    std::string s = StoredText(kKeys[pending]);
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
    default: return c->CurrentMedal().ToString();
  }
}

int Level() { return CharacterInfo::instance ? CharacterInfo::instance->CurrentLevel() : StoredInt("PLAYER_LEVEL"); }

int IntSource(const Slot& s, const std::vector<int>* daily, const std::vector<int>* repeat) {
  if (s.list == 0) {
    switch (s.index) {
      case 7: return Level();
      case 9: return DataManager::PLAYER_rank;
      case 19: return LoginManager::iLoginIndex;
      case 59: return DataManager::equip_weapon_index;
      case 60: return DataManager::equip_ring_index;
      case 61: return DataManager::equip_necklase_index;
      default: break;
    }
  }
  const size_t i = static_cast<size_t>(s.index);
  if (s.list == 5 && daily && i < daily->size()) return (*daily)[i];
  if (s.list == 6 && repeat && i < repeat->size()) return (*repeat)[i];
  if (s.list == 14) return ArtifactManager::m_iSetArtifactLevel[i];
  if (s.list == 15) return ArtifactManager::m_iSetArtifactCount[i];
  return StoredInt(s.key);
}

std::string TextSource(const Slot& s) {
  switch (s.index) {
    case 3: return DataManager::TempPlayerName;
    case 4: return DataManager::TempPlayerCode;
    case 24: return DataManager::weapon_data;
    case 25: return DataManager::ring_data;
    case 26: return DataManager::necklase_data;
    default: break;
  }
  if (s.use == Use::Pending) return Amount(PendingIndex(s.index));
  return StoredText(s.key);  // a float key gives its invariant float text
}

bool IsDecimalInteger(const std::string& s) {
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
    for (int k = 0; k < 89; ++k) v.push_back({0, k, kFirstList[k].key, kFirstList[k].use});
    for (int l = 1; l < 24; ++l)
      for (int k = 0; k < kIntListLengths[static_cast<size_t>(l)]; ++k)
        v.push_back({l, k,
                     l == 13 ? fmt::format("{}{}", kListPrefix[l], k + 1) : fmt::format("{}{:02d}", kListPrefix[l], k + 1),
                     (l == 14 || l == 15) ? Use::Artifact : Use::Store});
    return v;
  }();
  return slots;
}

const std::vector<Slot>& TextSlots() {
  static const std::vector<Slot> slots = [] {
    std::vector<Slot> v;
    for (int k = 1; k < kTextSlots; ++k) v.push_back({0, k, kTexts[k].key, kTexts[k].use});
    return v;
  }();
  return slots;
}

const std::array<const char*, 2>& RubyTimeKeys() { return kRubyTimes; }
const std::array<const char*, 3>& SummonTimeKeys() { return kSummonTimes; }
const std::array<const char*, 3>& GachaFlagKeys() { return kGachaFlags; }

int PendingIndex(int textIndex) { return textIndex == 13 ? 7 : textIndex - 5; }

std::string BuildLoginData() {
  Msg<std::string> m;
  m.d.emplace_back(std::vector<std::string>{std::to_string(Level()), Amount(0)});
  return m.ToJson();
}

std::string BuildPlayerData(const std::vector<int>* daily, const std::vector<int>* repeat) {
  Msg<int> ints;
  ints.d.resize(kIntListLengths.size());
  for (size_t l = 0; l < kIntListLengths.size(); ++l) ints.d[l].t.reserve(static_cast<size_t>(kIntListLengths[l]));
  for (const Slot& s : IntSlots()) ints.d[static_cast<size_t>(s.list)].t.push_back(IntSource(s, daily, repeat));

  Msg<std::string> m;
  m.d.resize(kLists);
  std::vector<std::string>& d0 = m.d[0].t;
  d0.reserve(kTextSlots);
  d0.push_back(ints.ToJson());
  for (const Slot& s : TextSlots()) d0.push_back(TextSource(s));
  for (const char* k : kRubyTimes) m.d[1].t.push_back(StoredText(k));
  m.d[2].t.assign(3, std::string());  // the ad buffs' limit times: never set
  for (const char* k : kSummonTimes) m.d[3].t.push_back(StoredText(k));
  Msg<int> flags;
  flags.d.emplace_back(std::vector<int>{StoredInt(kGachaFlags[0]), StoredInt(kGachaFlags[1]), StoredInt(kGachaFlags[2])});
  m.d[4].t.push_back(flags.ToJson());
  return m.ToJson();
}

std::optional<LoginValues> ParseLoginData(const std::string& text, std::string& why) {
  Msg<std::string> m;
  if (text.empty() || !Msg<std::string>::Parse(text, m)) {
    why = "LoginData is not a list text";
    return std::nullopt;
  }
  if (m.d.empty() || m.d[0].t.size() < 2) {
    why = "LoginData is short";
    return std::nullopt;
  }
  std::optional<int32_t> level = platform::ParseInt(m.d[0].t[0]);
  if (!level || *level < 1) {
    why = "LoginData has no valid level";
    return std::nullopt;
  }
  if (!IsDecimalInteger(m.d[0].t[1])) {
    why = "LoginData has no valid experience";
    return std::nullopt;
  }
  return LoginValues{*level, m.d[0].t[1]};
}

std::optional<ParsedRow> ParsePlayerData(const LoginValues& login, const std::string& text, std::string& why) {
  auto fail = [&why](std::string w) {
    why = std::move(w);
    return std::nullopt;
  };
  ParsedRow row;
  row.level = login.level;
  row.exp = login.exp;
  if (text.empty() || !Msg<std::string>::Parse(text, row.data)) return fail("PlayerData is not a list text");
  if (row.data.d.size() < kLists) return fail("PlayerData has too few lists");
  for (size_t j = 0; j < kLists; ++j)
    if (row.data.d[j].t.size() < static_cast<size_t>(kListLengths[j]))
      return fail(fmt::format("PlayerData list {} is short", j));
  const std::vector<std::string>& s0 = row.data.d[0].t;
  if (s0[0].empty() || !Msg<int>::Parse(s0[0], row.ints)) return fail("PlayerData int lists are not a list text");
  if (row.ints.d.size() < kIntListLengths.size()) return fail("PlayerData has too few int lists");
  for (size_t l = 0; l < kIntListLengths.size(); ++l)
    if (row.ints.d[l].t.size() < static_cast<size_t>(kIntListLengths[l]))
      return fail(fmt::format("PlayerData int list {} is short", l));
  if (row.ints.d[0].t[7] < 1) return fail("PlayerData level is below 1");
  for (const Slot& s : TextSlots()) {
    const std::string& v = s0[static_cast<size_t>(s.index)];
    if (s.use == Use::Pending && !IsDecimalInteger(v)) return fail(fmt::format("PlayerData amount {} is not a number", s.index));
    if (s.use == Use::Float && !platform::ParseFloat(v)) return fail(fmt::format("PlayerData float {} does not parse", s.index));
  }
  const std::string& flagText = row.data.d[4].t[0];
  if (flagText.empty() || !Msg<int>::Parse(flagText, row.flags) || row.flags.d.empty() || row.flags.d[0].t.size() < 3)
    return fail("PlayerData flags are malformed");
  return row;
}

}  // namespace cloudsave
