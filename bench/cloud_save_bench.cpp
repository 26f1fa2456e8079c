// Building and checking the cloud save's "PlayerData" text against a plain JSON dump and parse
// of a document of the same size, in the same run: the slot walk, the nested int text and the
// whole-row check should cost within a small factor of the bare JSON work. The player is
// loaded as the title and the play scene load it, so the writer reads the live state; the
// slots without a live owner still read the store ("store_reads").
#include <benchmark/benchmark.h>

#include <string>

#include "battle/QuickSlotSkillManager.h"
#include "data/CharacterInfo.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "platform/BigInteger.h"
#include "data/DataManager.h"
#include "economy/ProbabilityTableManager.h"
#include "growth/UISkillManager.h"
#include "online/CloudSaveFormat.h"
#include "online/PostManager.h"
#include "scenes/IntroManager.h"
#include "platform/Json.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"

namespace {

void Fill() {
  platform::Settings::Reset();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  int n = 1;
  for (const cloudsave::Slot& s : cloudsave::IntSlots())
    if (const StoredPropertyInfo* p = DataManager::FindByKey(s.key)) DataManager::SetInt(*p, n++ % 3);  // within every loader's range
  for (const cloudsave::Slot& s : cloudsave::TextSlots()) {
    const StoredPropertyInfo* p = DataManager::FindByKey(s.key);
    if (!p) continue;
    if (p->kind == StoredKind::Float) DataManager::SetFloat(*p, 12.5f);
    else DataManager::SetText(*p, s.use == cloudsave::Use::Pending ? "123456789012345" : R"({"t":[1,2,3,4,5,6]})");
  }
  DataManager::PLAYER_LEVEL = 50;
  // The title's loaders, then the play scene's own (skills, quick slots, the newbie mail, summon levels).
  IntroManager::AwakeInit_All();
  UISkillManager::sActiveSkill_LevelData = DataManager::ACTIVE_SKILL_LEVEL.get();
  UISkillManager::sActiveSkill_AmountData = DataManager::ACTIVE_SKILL_AMOUNT.get();
  UISkillManager::sPassiveSkill_LevelData = DataManager::PASSIVE_SKILL_LEVEL.get();
  UISkillManager::sPassiveSkill_AmountData = DataManager::PASSIVE_SKILL_AMOUNT.get();
  QuickSlotSkillManager::iSkillFreeSetIndex = DataManager::SKILL_FREE_SET_INDEX;
  QuickSlotSkillManager::iQuickSlotOpenIndex = DataManager::QUICK_SKILL_OPEN_INDEX;
  PostManager::iNewbieRewardGet = DataManager::NEWBIE_POST_REWARD_GET;
  ProbabilityTableManager::sLevelUpRewardGet_Weapon_Item = DataManager::SUMMON_LEVEL_REWARD_GET_WEAPON_ITEM.get();
  ProbabilityTableManager::sLevelUpRewardGet_Weapon_Ruby = DataManager::SUMMON_LEVEL_REWARD_GET_WEAPON_RUBY.get();
  ProbabilityTableManager::sLevelUpRewardGet_Ring_Item = DataManager::SUMMON_LEVEL_REWARD_GET_RING_ITEM.get();
  ProbabilityTableManager::sLevelUpRewardGet_Ring_Ruby = DataManager::SUMMON_LEVEL_REWARD_GET_RING_RUBY.get();
  ProbabilityTableManager::sLevelUpRewardGet_Neck_Item = DataManager::SUMMON_LEVEL_REWARD_GET_NECK_ITEM.get();
  ProbabilityTableManager::sLevelUpRewardGet_Neck_Ruby = DataManager::SUMMON_LEVEL_REWARD_GET_NECK_RUBY.get();
  ProbabilityTableManager::iSummonExp = {DataManager::WEAPON_SUMMON_EXP, DataManager::RING_SUMMON_EXP,
                                         DataManager::NECKLASE_SUMMON_EXP};
}

// The quest manager's counts, which the save manager hands to the writer.
struct QuestCounts {
  std::vector<int> daily = std::vector<int>(6, 1), repeat = std::vector<int>(7, 2);
};
QuestCounts& Quests() {
  static QuestCounts q;
  return q;
}

// The play scene's record, which the writer reads the level and amounts from.
struct Record {
  engine::HeadlessHost host;
  CharacterInfo* info = nullptr;
  Record() {
    engine::BuildScope scope;
    info = engine::GameObject::Create("CharacterInfo")->AddComponent<CharacterInfo>();
    info->current_level = 50;
    for (platform::BigInteger* v : {&info->current_exp, &info->current_gold, &info->current_Ruby,
                                    &info->current_DragonCrystal, &info->current_Sappahire,
                                    &info->current_EnchantStone, &info->current_Mileage, &info->current_Medal})
      *v = platform::BigInteger::Parse("123456789012345");
  }
};

double StoreReads() {
  int n = 0;
  for (const cloudsave::Slot& s : cloudsave::IntSlots()) n += cloudsave::ReadsLive(s) || s.list == 5 || s.list == 6 ? 0 : 1;
  for (const cloudsave::Slot& s : cloudsave::TextSlots()) n += cloudsave::ReadsLive(s) ? 0 : 1;
  return n;
}

void CloudSave_BuildAndParsePlayerData(benchmark::State& state) {
  Fill();
  Record record;
  const cloudsave::LoginValues login{50, "1000"};
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = cloudsave::BuildPlayerData(&Quests().daily, &Quests().repeat);
    std::string why;
    auto row = cloudsave::ParsePlayerData(login, text, why);
    benchmark::DoNotOptimize(row);
    bytes = text.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["store_reads"] = StoreReads();
}
BENCHMARK(CloudSave_BuildAndParsePlayerData);

// The same text built from the stored keys alone (every slot through the tamper check).
void CloudSave_BuildFromStoreAndParse(benchmark::State& state) {
  Fill();
  Record record;
  const cloudsave::LoginValues login{50, "1000"};
  for (auto _ : state) {
    std::string text = cloudsave::BuildPlayerData(nullptr, nullptr, cloudsave::Source::Store);
    std::string why;
    auto row = cloudsave::ParsePlayerData(login, text, why);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(CloudSave_BuildFromStoreAndParse);

// The check alone, on a prepared text.
void CloudSave_ParsePlayerData(benchmark::State& state) {
  Fill();
  Record record;
  const cloudsave::LoginValues login{50, "1000"};
  const std::string text = cloudsave::BuildPlayerData(&Quests().daily, &Quests().repeat);
  for (auto _ : state) {
    std::string why;
    auto row = cloudsave::ParsePlayerData(login, text, why);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(CloudSave_ParsePlayerData);

// The primitive: a JSON array of texts of the same total size, dumped and parsed.
void CloudSave_PlainJsonSameSize(benchmark::State& state) {
  Fill();
  Record record;
  const size_t size = cloudsave::BuildPlayerData(&Quests().daily, &Quests().repeat).size();
  platform::Json doc = platform::Json::array();
  size_t total = 2;
  for (int i = 0; total < size; ++i) {
    std::string t = "value-" + std::to_string(i * 7919);
    total += t.size() + 3;
    doc.push_back(t);
  }
  for (auto _ : state) {
    std::string text = platform::DumpJson(doc);
    auto parsed = platform::ParseJson(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["bytes"] = static_cast<double>(total);
}
BENCHMARK(CloudSave_PlainJsonSameSize);

}  // namespace
