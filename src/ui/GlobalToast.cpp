// Overlay service: toast texts, the fade curtain, the back-key quit popup.
#include "ui/GlobalToast.h"

#include "platform/RewardedAds.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/GamesSignIn.h"
#include "platform/Log.h"
#include "ui/UIPoolManager.h"

void GlobalToast::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
  } else {
    engine::Destroy(gameObject);  // not kept; it still finishes its own set-up below
  }
  // The ad gateway's set-up belongs here (it reads the ad settings).
  color_fadeinout.resize(image_fadeinout.size());
  for (size_t i = 0; i < image_fadeinout.size(); ++i)
    if (image_fadeinout[i]) color_fadeinout[i] = image_fadeinout[i]->color;
}

void GlobalToast::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GlobalToast::Update() {
  // (The rewarded-ad request step runs first here once the gateway is in.)
  if (instance == this) platform::GamesSignInService().Poll();
  if (engine::Input::GetBackKeyDown() && obj_GameQuitPopUp)
    obj_GameQuitPopUp->SetActive(!obj_GameQuitPopUp->activeSelf());
}

std::string GlobalToast::sChallengeText() { return challengeText ? challengeText() : "보스전이 진행 중입니다"; }

std::string GlobalToast::sToastText(int index) {
  switch (index) {
    case 0: return "골드가 부족합니다";
    case 1: return "루비가 부족합니다";
    case 2: return "영혼석이 부족합니다";
    case 3: return "청옥이 부족합니다";
    case 4: return "강화석이 부족합니다";
    case 5: return "최대치입니다";
    case 6: return sChallengeText();
    case 7: return "강화 재료가 부족합니다";
    case 8: return "입장권이 부족합니다";
    case 9: return "입장이 불가능합니다";
    case 10: return "해당 스테이지 클리어 후 가능합니다";
    case 11: return "마일리지가 부족합니다";
    case 12: return "최고 레벨입니다";
    case 13: return "메달이 부족합니다";
    case 14: return "오늘은 구매가 불가능합니다";
    case 15: return "레벨이 부족합니다";
    case 96: return "서버가 불안정합니다";
    case 97: return "게스트 로그인 실패";
    case 98: return "구글 로그인 실패";
    case 99: return "서버 연결 실패";
    default: return {};
  }
}

void GlobalToast::RewardAdsShow() {
  ShowRewardAds = true;
  AdsFlagClear();
  platform::Ads().Show([](bool completed) {
    if (!instance) return;
    instance->ShowRewardAds = false;
    if (completed) instance->bAdsSuccess = true;
    else instance->bAdsFail = true;
  });
}

void GlobalToast::ShowToast(int index) { ShowToast(sToastText(index)); }

void GlobalToast::ShowToast(const std::string& val) {
  if (!Text_Toast || !Obj_ShowToast) return;
  if (Text_Toast->color != engine::Color::White()) Text_Toast->color = engine::Color::White();
  Obj_ShowToast->SetActive(false);
  // Free texts carry service and error messages: never read them as markup.
  Text_Toast->richText = false;
  Text_Toast->text = val;
  Obj_ShowToast->SetActive(true);
}

void GlobalToast::FadeInOut(int index) {
  if (index == 1 && obj_FadeBlockImage) obj_FadeBlockImage->SetActive(true);
  if (UIPoolManager::instance) UIPoolManager::instance->PoolingStop();
  if (obj_FadeInOut) obj_FadeInOut->SetActive(false);
  for (size_t i = 0; i < tweenalpha_fadeinout.size(); ++i) {
    if (i < image_fadeinout.size() && image_fadeinout[i]) image_fadeinout[i]->SetEnabled(true);
    if (auto* t = tweenalpha_fadeinout[i]) {
      t->SetEnabled(true);
      t->ResetToBeginning();
    }
    if (i < image_fadeinout.size() && image_fadeinout[i] && i < color_fadeinout.size())
      image_fadeinout[i]->color = color_fadeinout[i];
  }
  if (obj_FadeInOut) obj_FadeInOut->SetActive(true);
}

void GlobalToast::GameQuitBtn() { platform::Device::Quit(); }

void GlobalToast::RefreshBackEndToken() {
  if (refreshRoutine) StopCoroutine(refreshRoutine);
  refreshRoutine = StartCoroutine(RefreshToken());
}

engine::Routine GlobalToast::RefreshToken() {
  float wait = kRefreshPeriod;
  for (;;) {
    co_await engine::WaitForSecondsRealtime(wait);
    platform::ServiceResult r = platform::Service().TokenRefresh();
    if (r.IsSuccess()) {
      wait = kRefreshPeriod;
    } else if (r.message.find("bad refreshToken") != std::string::npos) {
      // The stored refresh token is no longer accepted: only a new sign-in helps.
      platform::LogWarn("RefreshToken: the refresh token was refused; periodic refresh stopped until the next sign-in");
      co_return;
    } else {
      wait = kRefreshRetry;
    }
  }
}
