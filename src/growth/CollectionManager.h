// The equipment collection. For now only the battle getter: attack percent = level^2 x 150.
#pragma once
#include <array>

#include "engine/Object.h"
#include "platform/Statics.h"

class CollectionManager : public engine::Component {
 public:
  // Play-scene initialiser (empty until the collection screen lands).
  void AwakeInit_CollectionData() {}
  static inline int iCollectionLevel = 0;
  static inline std::array<int, 7> iCollectionCostumeGet{};

  static int iCollectionAbilty();
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCollectionManagerStatics{
    "CollectionManager", platform::StaticsScope::Run,
    CollectionManager::iCollectionLevel,
    CollectionManager::iCollectionCostumeGet};
