// Administrator mail. Shell: the play-scene initialiser (empty until mail lands).
#pragma once
#include "engine/Object.h"

class PostManager : public engine::Component {
 public:
  static inline int iNewbieRewardGet = 0;
  void AwakeInit_PostData() {}
};
