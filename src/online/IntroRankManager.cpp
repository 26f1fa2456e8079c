/*
 * Parks the three title figures at their start points with scale 0, then dresses and names them
 * and brings them in one after another. RankSet relies on Awake having switched the tweens off,
 * because its coroutine is what starts them.
 */
#include "online/IntroRankManager.h"

#include "ui/SoundManager.h"

void IntroRankManager::Awake() {
  for (int i = 0; i < kFigures; ++i) {
    Figure& f = figures[i];
    if (f.root) {
      f.root->SetLocalPosition(kStartPos[i]);
      f.root->SetLocalScale({0, 0});
    }
    for (engine::Tween* t : {f.tweenPos, f.tweenScale})
      if (t) t->SetEnabled(false);
  }
}

void IntroRankManager::RankSet(const std::array<std::string, 3>& names, const std::array<int, 3>& weapons,
                               const std::array<int, 3>& costumes) {
  for (int i = 0; i < kFigures; ++i) {
    Figure& f = figures[i];
    if (f.name) {
      f.name->richText = false;  // another player's text
      f.name->SetText(names[i]);
    }
    HeroFigureDress(f.look, weapons[i], costumes[i]);
  }
  StartCoroutine(Cou_RankShow());
}

engine::Routine IntroRankManager::Cou_RankShow() {
  for (int i = 0; i < kFigures; ++i) {
    co_await engine::WaitForSeconds(kEntryWait);
    Figure& f = figures[i];
    for (engine::Tween* t : {f.tweenPos, f.tweenScale}) {
      if (!t) continue;
      // Rewinding as well as enabling lets a tween that has already run play again from its start.
      t->SetEnabled(true);
      t->ResetToBeginning();
    }
    if (SoundManager* sound = SoundManager::instance) sound->SoundSfxPlay(sound->moveSwingClip);
  }
}
