// The volume rule shared by the options screen, the title scene and the battery saver.
#include "ui/OptionManager.h"

#include "data/Utility.h"

float OptionManager::fVolumeSet(int v) { return (10 - v) * 0.1f; }

int OptionManager::iVolumeGet(float s) { return 10 - Utility::F0Int(s * 10); }
