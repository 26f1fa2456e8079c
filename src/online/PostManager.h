// Administrator mail. Shell: the play-scene initialiser (empty until mail lands).
#pragma once
#include "engine/Object.h"
#include "platform/Statics.h"

class PostManager : public engine::Component {
 public:
  static inline int iNewbieRewardGet = 0;
  void AwakeInit_PostData() {}
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kPostManagerStatics{
    "PostManager", platform::StaticsScope::Run,
    PostManager::iNewbieRewardGet};
