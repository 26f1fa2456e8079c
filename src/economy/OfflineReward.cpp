// The offline reward and its heartbeat (RewardManager's offline half).
#include <cmath>
#include <string>

#include "battle/EnemyContainer.h"
#include "battle/StageFormulas.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/RewardManager.h"
#include "economy/ServiceErrorRule.h"
#include "growth/ArtifactManager.h"
#include "platform/GameService.h"
#include "platform/Log.h"

using platform::BigInteger;

namespace {

constexpr double kMinimumMinutes = 5.0;
constexpr int kCapMinutes = 1440;
constexpr int kValidYearAbove = 2021;

bool ValidYear(const platform::DateTime& t) { return t.year > kValidYearAbove; }

// The last-seen time is stored in the service's UTC form, so a device that changes its time
// zone between runs is paid only the time that passed. A text in the local form of earlier
// saves is still read, as local time, so no save loses its offline time.
std::optional<int64_t> LastSeenUnix(const std::string& text) {
  if (std::optional<int64_t> utc = platform::ParseServiceTime(text)) return utc;
  if (std::optional<platform::DateTime> local = platform::ParseDateTime(text)) return local->ToUnixSeconds();
  return std::nullopt;
}

void StoreLastSeen(int64_t unixSeconds) {
  DataManager::OFFLINE_REWARD_GET_TIME = platform::FormatServiceTime(unixSeconds);
}

}  // namespace

void RewardManager::OffLineRewardStart() {
  platform::ServiceResult r = platform::Service().ServerTime();
  if (!r.IsSuccess()) {
    EconomyServiceError("OffLineRewardStart", r, /*silent=*/true);
    return;
  }
  std::string utc = r.body.is_object() && r.body.contains("utcTime") && r.body["utcTime"].is_string()
                        ? r.body["utcTime"].get<std::string>()
                        : std::string();
  std::optional<int64_t> now = platform::ParseServiceTime(utc);
  if (!now) {
    EconomyServiceError("OffLineRewardStart", platform::ServiceResult::Fail(std::nullopt, "bad server time"), true);
    return;
  }
  const platform::DateTime t = platform::DateTime::FromUnixSeconds(*now);
  offlineCurrentUnix_ = *now;
  if (DataManager::OFFLINE_REWARD_GET_TIME.get().empty()) {
    // The first start pays nothing; the heartbeat runs from now, so the next start pays only
    // the time away, not the time played in this run.
    StoreLastSeen(*now);
    offline_reward_current_time = t;
    return;
  }
  if (couOffLineGetReward) StopCoroutine(couOffLineGetReward);
  couOffLineGetReward = StartCoroutine(cou_OffLineGetReward(t));
}

engine::Routine RewardManager::cou_OffLineGetReward(platform::DateTime _currenttime) {
  while (!CharacterInfo::instance) co_await engine::NextFrame{};

  std::string stored = DataManager::OFFLINE_REWARD_GET_TIME;
  std::optional<int64_t> last = LastSeenUnix(stored);
  // The start step's Unix time unless the routine was handed another moment.
  if (platform::DateTime::FromUnixSeconds(offlineCurrentUnix_) != _currenttime)
    offlineCurrentUnix_ = _currenttime.ToUnixSeconds();
  const int64_t now = offlineCurrentUnix_;
  offline_reward_current_time = _currenttime;
  StoreLastSeen(now);
  if (!last) {
    // A damaged last-seen text would otherwise stop the reward for good: pay nothing this
    // time and measure the next absence from now.
    platform::LogWarn("Offline reward: the stored last-seen time \"" + stored + "\" is unreadable; it is replaced");
    co_return;
  }
  offline_reward_get_time = platform::DateTime::FromUnixSeconds(*last);

  double totalMinutes = static_cast<double>(now - *last) / 60.0;
  if (!(totalMinutes >= kMinimumMinutes) || !ValidYear(_currenttime)) co_return;

  BigInteger m = Utility::F0(totalMinutes);
  if (m > BigInteger(kCapMinutes)) m = BigInteger(kCapMinutes);
  if (text_OfflineTime) text_OfflineTime->SetText(Utility::DisplayMin(m));

  int s = StageManager::iStageClearIndex;
  if (s == 0) s = 1;
  OfflineAmounts a = OffLineRewardAmounts(m, s, OffLineRewardBonus());

  CharacterInfo* info = CharacterInfo::instance;
  if (text_OffLineRewardAmount[0]) text_OffLineRewardAmount[0]->SetText(Utility::GetUnitText(a.gold.ToString()));
  info->CurrentGold(info->CurrentGold() + a.gold);
  if (text_OffLineRewardAmount[1]) text_OffLineRewardAmount[1]->SetText(Utility::GetUnitText(a.exp.ToString()));
  info->CurrentExp(info->CurrentExp() + a.exp);
  if (text_OffLineRewardAmount[2]) text_OffLineRewardAmount[2]->SetText(Utility::GetUnitText(a.stones.ToString()));
  info->CurrentEnchantStone(info->CurrentEnchantStone() + a.stones);

  if (obj_OffLineRewardPopUp) obj_OffLineRewardPopUp->SetActive(true);
}

int RewardManager::OffLineRewardBonus() {
  return 100 + Utility::F0Int(ArtifactManager::fArtifactAbilityStat(9) * 0.5f);
}

RewardManager::OfflineAmounts RewardManager::OffLineRewardAmounts(const BigInteger& m, int s, int bonus) {
  // A scene built without the container prices by the same stage formulas.
  BigInteger baseGold = _EnemyContainer ? _EnemyContainer->EnemyGetBaseGold(s) : StageFormulas::EnemyGetBaseGold(s);
  BigInteger baseExp = _EnemyContainer ? _EnemyContainer->EnemyGetBaseExp(s) : StageFormulas::EnemyGetBaseExp(s);
  const BigInteger b(bonus), hundred(100), seconds = m * BigInteger(60);
  OfflineAmounts a;
  a.gold = baseGold * BigInteger(70) * seconds / hundred * b / hundred;
  a.exp = baseExp * BigInteger(80) * seconds / hundred * b / hundred;
  a.stones = Utility::F0(static_cast<float>(s) * 0.08f) * m * b / hundred;
  if (a.stones < BigInteger(1)) a.stones = BigInteger(1);
  return a;
}

void RewardManager::GameQuitOffLineTimeSet(int _seconds) {
  if (!ValidYear(offline_reward_current_time)) return;
  offlineCurrentUnix_ += _seconds;
  offline_reward_current_time = platform::DateTime::FromUnixSeconds(offlineCurrentUnix_);
  StoreLastSeen(offlineCurrentUnix_);
}

void RewardManager::OffLineRewardPopUpClose() {
  if (obj_OffLineRewardPopUp) obj_OffLineRewardPopUp->SetActive(false);
}
