#include "growth/CollectionManager.h"

int CollectionManager::iCollectionAbilty() { return iCollectionLevel * iCollectionLevel * 150; }
