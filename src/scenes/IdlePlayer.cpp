#include "scenes/IdlePlayer.h"

#include "battle/StageManager.h"
#include "engine/Engine.h"
#include "growth/UISkillManager.h"

namespace {

constexpr int kIntroScene = 1;
constexpr int kGameScene = 2;
// A tap that did not switch the boss challenge on (something lay over the switch) is
// repeated after this many frames.
constexpr int64_t kRetryFrames = 60;

bool Tap(engine::GameObject* o) {
  if (!o || !o->activeInHierarchy() || !o->rect) return false;
  engine::Vec2 p = o->rect->WorldRect().Center();
  engine::Input::PushDown(p);
  engine::Input::PushUp(p);
  return true;
}

int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

}  // namespace

void IdlePlayer::Act() {
  int scene = ActiveScene();
  if (scene == kIntroScene && !gameStartPressed_) PressGameStart();
  if (scene == kGameScene && StageManager::instance) {
    if (!bossAutoOn_) TurnOnBossAuto();
    if (!autoSkillsOn_) TurnOnAutoSkills();
  }
}

// The title's start button once signed in; the scene's one press starts its one load. A save
// notice (a restored backup, refused settings) lies over the title: it is read and closed first.
void IdlePlayer::PressGameStart() {
  engine::GameObject* notice = engine::FindObject("IntroCanvas/SaveNoticePopUp");
  if (notice && notice->activeInHierarchy()) {
    bool settled = noticeTappedAt_ < 0 || engine::Time::frameCount - noticeTappedAt_ >= kRetryFrames;
    if (settled && Tap(notice->Find("Panel/Body/Confirm")))
      noticeTappedAt_ = engine::Time::frameCount;
    return;
  }
  if (!signIn_.Step()) return;
  gameStartPressed_ = Tap(engine::FindObject("IntroCanvas/GameStartBtn"));
}

// The 자동 switch beside the boss button (the button holding its check mark).
void IdlePlayer::TurnOnBossAuto() {
  StageManager* stage = StageManager::instance;
  if (stage->bBossAutoFlag) {
    bossAutoOn_ = true;
    return;
  }
  if (bossAutoTappedAt_ >= 0 && engine::Time::frameCount - bossAutoTappedAt_ < kRetryFrames) return;
  engine::GameObject* button = stage->obj_BossAutoCheck;
  while (button && !button->GetComponent<engine::Button>()) button = button->parent();
  if (Tap(button)) bossAutoTappedAt_ = engine::Time::frameCount;
}

// The bar's AUTO switch, once (left alone when the stored switch is already on); a tap that
// did not land is repeated after kRetryFrames.
void IdlePlayer::TurnOnAutoSkills() {
  if (UISkillManager::bSKillAutoEnable) {
    autoSkillsOn_ = true;
    return;
  }
  if (autoTappedAt_ >= 0 && engine::Time::frameCount - autoTappedAt_ < kRetryFrames) return;
  if (Tap(engine::FindObject("GameCanvas/QuickSlotBar/AutoSkillBtn"))) autoTappedAt_ = engine::Time::frameCount;
}
