#include "growth/CollectionManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "data/DataManager.h"
#include "growth/CostumeManager.h"

int CollectionManager::iCollectionAbilty() { return iCollectionLevel * iCollectionLevel * 150; }

void CollectionManager::CollectionAmountData(int type, int index, int amount) {
  if (type < 0 || type > 2 || index < 0 || index >= 24) return;
  if (iCollectionRewardStep[static_cast<size_t>(index)] >= iCollectionRewardStepMaxLevel) return;
  static constexpr const char* kPrefix[3] = {"COLLECTION_WEAPON_AMOUNT_", "COLLECTION_RING_AMOUNT_",
                                             "COLLECTION_NECK_AMOUNT_"};
  auto& counts = type == 0 ? iCollectionWeaponAmount : type == 1 ? iCollectionRingAmount : iCollectionNeckAmount;
  int& c = counts[static_cast<size_t>(index)];
  // Saturate rather than wrap: a count past the int range would read back negative.
  long long v = static_cast<long long>(c) + amount;
  c = static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (const StoredPropertyInfo* p = DataManager::FindByKey(fmt::format("{}{:02d}", kPrefix[type], index + 1)))
    DataManager::SetInt(*p, c);
}

void CollectionManager::CostumeAbilityStatSet() {
  int sum = 0;
  for (size_t i = 0; i < iCollectionCostumeGet.size(); ++i)
    if (iCollectionCostumeGet[i] == 1) sum += CostumeManager::iNormalAbilityStat[i + 1];
  CostumeManager::iCostumeBasicAbilityStat = sum;
}
