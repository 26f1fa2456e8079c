// Overlay service: toast texts, the fade curtain, the back-key quit popup.
#include "ui/GlobalToast.h"

#include "platform/RewardedAds.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/GamesSignIn.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "ui/UIPoolManager.h"

// Runs the overlay service: toasts, the fade curtain, the quit popup, the token refresh and the
// rewarded ads. An ad request raises ShowRewardAds and starts cou_WaitAds; the next Update calls
// AdsShow, which tries the primary network, then the fallback. Their callbacks set bAdsSuccess or
// bAdsFail, which ends the waiter and reaches the caller through onEnd. adShown_ names the network
// whose callbacks may set a result, so it must be set before an ad is shown.
void GlobalToast::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
  } else {
    engine::Destroy(gameObject);  // not kept; it still finishes its own set-up below
  }
  AdsSetUp();
  // Kept index for index with the images, so FadeInOut can restore each image's starting colour; a
  // null image leaves its slot unused.
  color_fadeinout.resize(image_fadeinout.size());
  for (size_t i = 0; i < image_fadeinout.size(); ++i)
    if (image_fadeinout[i]) color_fadeinout[i] = image_fadeinout[i]->color;
}

void GlobalToast::OnDestroy() {
  // Only this object's own listener goes: a discarded copy must not cut off the kept one.
  if (listenerAdded_) platform::Ads().RemoveListener(&fallbackListener_);
  listenerAdded_ = false;
  // Expires the weak pointers held by the ad callbacks before the ad object goes, so one fired
  // during or after its destruction does nothing.
  adsAlive_.reset();
  _rewardedAd.reset();
  if (instance == this) instance = nullptr;
}

void GlobalToast::Update() {
  if (ShowRewardAds) {
    // Lowered before the call, so one request shows at most one ad.
    ShowRewardAds = false;
    AdsShow();
  }
  // Only the registered instance polls; a discarded copy still updating in the same frame must not
  // drive the services a second time.
  if (instance == this) platform::Ads().Poll();
  if (instance == this) platform::GamesSignInService().Poll();
  // While an ad is on screen the back key belongs to the ad (it closes it), as on a phone.
  if (engine::Input::GetBackKeyDown() && obj_GameQuitPopUp && !bAdOnScreen())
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

void GlobalToast::ShowToast(int index) { ShowToast(sToastText(index)); }

void GlobalToast::ShowToast(const std::string& val) {
  if (!Text_Toast || !Obj_ShowToast) return;
  if (Text_Toast->color != engine::Color::White()) Text_Toast->color = engine::Color::White();
  // Hidden first because SetActive(true) on a toast still showing would change nothing; going off
  // and on restarts its display.
  Obj_ShowToast->SetActive(false);
  // Free texts carry service and error messages: never read them as markup.
  Text_Toast->richText = false;
  Text_Toast->SetText(val);
  Obj_ShowToast->SetActive(true);
}

void GlobalToast::FadeInOut(int index) {
  // Only index 1 also blocks touches during the fade; the block is hidden again when the fade-out
  // tween finishes.
  if (index == 1 && obj_FadeBlockImage) obj_FadeBlockImage->SetActive(true);
  if (UIPoolManager::instance) UIPoolManager::instance->PoolingStop();
  if (obj_FadeInOut) obj_FadeInOut->SetActive(false);
  // The lists may differ in length: BuildFade gives two tweens and one image, so i = 0 resets both
  // kinds and i = 1 resets a tween alone.
  for (size_t i = 0; i < tweenalpha_fadeinout.size(); ++i) {
    if (i < image_fadeinout.size() && image_fadeinout[i]) image_fadeinout[i]->SetEnabled(true);
    if (auto* t = tweenalpha_fadeinout[i]) {
      t->SetEnabled(true);
      t->ResetToBeginning();
    }
    // Written after the tween's reset, so the captured colour is the last one set before the
    // curtain shows.
    if (i < image_fadeinout.size() && image_fadeinout[i] && i < color_fadeinout.size())
      image_fadeinout[i]->color = color_fadeinout[i];
  }
  if (obj_FadeInOut) obj_FadeInOut->SetActive(true);
}

void GlobalToast::GameQuitBtn() { platform::Device::Quit(); }

void GlobalToast::RefreshBackEndToken() {
  // Without this stop, each sign-in would leave another refresh loop running beside the new one.
  if (refreshRoutine) StopCoroutine(refreshRoutine);
  refreshRoutine = StartCoroutine(RefreshToken());
}

engine::Routine GlobalToast::RefreshToken() {
  // The first refresh comes a full period after the start: 28800 seconds, or 8 hours. A failure
  // shortens the next wait to 15 seconds, and a success restores the 8 hours.
  float wait = kRefreshPeriod;
  for (;;) {
    co_await engine::WaitForSecondsRealtime(wait);
    platform::ServiceResult r = platform::Service().TokenRefresh();
    if (r.IsSuccess()) {
      wait = kRefreshPeriod;
    } else if (r.message.find("bad refreshToken") != std::string::npos) {
      // The stored refresh token is no longer accepted: only a new sign-in helps.
      platform::LogWarn("RefreshToken: the refresh token was refused; periodic refresh stopped until the next sign-in");
      // Ends the loop for good; only RefreshBackEndToken starts another.
      co_return;
    } else {
      wait = kRefreshRetry;
    }
  }
}

// ---- rewarded-ad gateway ---------------------------------------------------------------------

void GlobalToast::AdsSetUp() {
  const platform::SettingsData& set = platform::Settings::Get();
  sAdUnitId = set.adUnitId;
  sFallbackGameId = set.adGameId;
  mySurfacingId = set.adPlacement;
  CreateAndLoadRewardedAd();
  // Added before the fallback network is initialised, so events raised during its start-up already
  // find the listener.
  platform::Ads().AddListener(&fallbackListener_);
  listenerAdded_ = true;
  platform::Ads().FallbackInitialize(sFallbackGameId);
}

void GlobalToast::CreateAndLoadRewardedAd() {
  // Each new ad object gets its own number. If the first ad holds 1 and a reload raises
  // adGeneration_ to 2, callbacks from the first no longer match and are dropped.
  const int generation = ++adGeneration_;
  std::weak_ptr<int> alive = adsAlive_;
  // Each callback counts only while this object lives and the ad object is the current one.
  auto guard = [this, alive, generation](void (GlobalToast::*fn)()) {
    return [this, alive, generation, fn] {
      // The alive test must come first: comparing the generation already reads a member of this
      // object.
      if (!alive.expired() && generation == adGeneration_) (this->*fn)();
    };
  };
  platform::RewardedAdCallbacks cb;
  cb.onAdLoaded = guard(&GlobalToast::HandleAdLoaded);
  cb.onAdFailedToShow = guard(&GlobalToast::HandleAdFailedToShow);
  cb.onAdOpening = guard(&GlobalToast::HandleAdOpening);
  cb.onAdClosed = guard(&GlobalToast::HandleAdClosed);
  cb.onUserEarnedReward = guard(&GlobalToast::HandleUserEarnedReward);
  _rewardedAd = platform::Ads().CreateRewardedAd(sAdUnitId, std::move(cb));
  if (_rewardedAd) _rewardedAd->Load();
}

bool GlobalToast::RewardedAdsRequest(int index, AdsResult onEnd) {
  // adsBusy_ covers a request until its waiter ends; ShowRewardAds covers a show that is raised
  // but not yet taken by Update.
  if (adsBusy_ || ShowRewardAds) return false;
  adsBusy_ = true;
  AdsFlagClear();  // no waiter may end on an earlier ad's result
  iAdsIndex = index;
  ShowRewardAds = true;
  StartCoroutine(cou_WaitAds(std::move(onEnd)));
  return true;
}

engine::Routine GlobalToast::cou_WaitAds(AdsResult onEnd) {
  while (bWaitReward()) co_await engine::NextFrame();
  // If the reward and the close both arrive before this routine resumes, both flags are set;
  // reading bAdsSuccess alone lets the reward win.
  const bool success = bAdsSuccess;
  const int index = iAdsIndex;
  AdsFlagClear();
  // The gateway is freed before onEnd runs, so the callback may itself request another ad. That is
  // also why the result and index are copied first.
  adsBusy_ = false;
  // After this, a close that follows an already reported reward only loads a fresh ad and sets no
  // failure.
  adShown_ = AdShown::None;
  if (onEnd) onEnd(success, index);
}

void GlobalToast::AdsShow() {
  AdsFlagClear();
  if (_rewardedAd && _rewardedAd->IsLoaded()) {
    // Set before Show, since the handlers ignore results while this is not Primary, even one
    // delivered during the call.
    adShown_ = AdShown::Primary;
    _rewardedAd->Show();
    return;
  }
  // An empty placement means there is no fallback to ask.
  if (!mySurfacingId.empty() && platform::Ads().FallbackIsReady(mySurfacingId)) {
    adShown_ = AdShown::Fallback;
    platform::Ads().FallbackShow(mySurfacingId);
    return;
  }
  adShown_ = AdShown::None;
  ShowToast(std::string(kAdsSoldOut));
  // With no ad to show no callback will come, so the failure is set here to end the waiter.
  bAdsFail = true;
}

void GlobalToast::HandleAdFailedToShow() {
  if (adShown_ != AdShown::Primary) return;
  adShown_ = AdShown::None;
  bAdsFail = true;
}

void GlobalToast::HandleUserEarnedReward() {
  platform::LogDebug("ads reward");
  // adShown_ stays Primary here: the ad is still open until it closes or the waiter reports the
  // result.
  if (adShown_ == AdShown::Primary) bAdsSuccess = true;
}

void GlobalToast::HandleAdClosed() {
  platform::LogDebug("play closed");
  const bool shown = adShown_ == AdShown::Primary;
  CreateAndLoadRewardedAd();  // a fresh ad for the next request; the closed one's callbacks stop counting
  if (!shown) return;
  adShown_ = AdShown::None;
  // For an ad closed early this is the result; after a reward, bAdsSuccess still decides.
  bAdsFail = true;
}

void GlobalToast::FallbackListener::OnAdsReady(const std::string& placement) {
  if (placement == g_.mySurfacingId) platform::LogDebug("ads ready: " + placement);
}

void GlobalToast::FallbackListener::OnAdsStart(const std::string& placement) {
  if (placement == g_.mySurfacingId) platform::LogDebug("ads start: " + placement);
}

void GlobalToast::FallbackListener::OnAdsFinish(const std::string& placement, platform::AdShowResult result) {
  if (placement != g_.mySurfacingId) return;
  platform::LogDebug("ads finish: " + placement + " " + platform::AdShowResultName(result));
  // Drops a finish that is late or doubled, or that arrives when the fallback was not the ad
  // shown.
  if (g_.adShown_ != AdShown::Fallback) return;
  g_.adShown_ = AdShown::None;
  // Only a show watched to the end earns the reward; a skipped or failed one ends the wait.
  if (result == platform::AdShowResult::Completed) g_.bAdsSuccess = true;
  else g_.bAdsFail = true;
}

void GlobalToast::FallbackListener::OnAdsError(const std::string& message) {
  platform::LogDebug("ads error: " + message);
  // The error names no placement, so adShown_ alone tells whether it concerns the current request.
  if (g_.adShown_ != AdShown::Fallback) return;
  g_.adShown_ = AdShown::None;
  g_.bAdsFail = true;
}
