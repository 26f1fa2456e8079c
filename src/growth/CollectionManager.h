// The equipment collection. For now the battle getter (attack percent = level^2 x 150), the
// copies each arrival credits to its item's row, and the costume ownership flags with the
// owned costumes' attack sum.
#pragma once
#include <array>

#include "engine/Object.h"
#include "platform/Statics.h"

class CollectionManager : public engine::Component {
 public:
  // Play-scene initialiser: the owned costumes' attack sum (the rows land with the screen).
  void AwakeInit_CollectionData() { CostumeAbilityStatSet(); }
  static inline int iCollectionLevel = 0;
  static inline std::array<int, 7> iCollectionCostumeGet{};
  static inline std::array<int, 24> iCollectionRewardStep{};
  static inline std::array<int, 24> iCollectionWeaponAmount{}, iCollectionRingAmount{}, iCollectionNeckAmount{};
  static constexpr int iCollectionRewardStepMaxLevel = 99;

  static int iCollectionAbilty();
  // Adds `amount` copies to the count of kind `type` (0 weapon, 1 ring, 2 necklace) of row
  // `index` and stores it; nothing once the row's step is at its last (99) or for another
  // kind or row.
  static void CollectionAmountData(int type, int index, int amount);
  // iCostumeBasicAbilityStat of CostumeManager = the normal abilities of the owned costumes.
  static void CostumeAbilityStatSet();
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCollectionManagerStatics{
    "CollectionManager", platform::StaticsScope::Run,
    CollectionManager::iCollectionLevel,
    CollectionManager::iCollectionCostumeGet,
    CollectionManager::iCollectionRewardStep,
    CollectionManager::iCollectionWeaponAmount,
    CollectionManager::iCollectionRingAmount,
    CollectionManager::iCollectionNeckAmount};
