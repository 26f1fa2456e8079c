// The equipment getter battle reads on every hit: CharacterEquipStat(0, 0) with all 24
// weapons owned (equip effect plus 24 possession effects, all cached) against the primitive
// under it, summing 24 ints from an array.
#include <benchmark/benchmark.h>

#include <array>

#include "data/DataManager.h"
#include "growth/InventoryManager.h"

namespace {

void OwnAllWeapons() {
  std::vector<ITEM_DATA>& items = InventoryManager::itemdata_Weapon;
  items.assign(24, ITEM_DATA{});
  for (int i = 0; i < 24; ++i) items[static_cast<size_t>(i)] = ITEM_DATA{i, 1, 1, i * 7 % 200, 0};
  DataManager::equip_weapon_index = 23;
  InventoryManager::RefreshPossession(0);
}

void BM_CharacterEquipStat(benchmark::State& state) {
  OwnAllWeapons();
  int kind = 0;
  benchmark::DoNotOptimize(kind);
  for (auto _ : state) benchmark::DoNotOptimize(InventoryManager::CharacterEquipStat(kind, 0));
}
BENCHMARK(BM_CharacterEquipStat);

void BM_Sum24Ints(benchmark::State& state) {
  std::array<int, 24> v{};
  for (int i = 0; i < 24; ++i) v[static_cast<size_t>(i)] = i * 13 + 5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v.data());
    int s = 0;
    for (int x : v) s += x;
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Sum24Ints);

}  // namespace
