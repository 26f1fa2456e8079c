// Reward codes and the offline reward.
//
// Offline half (OfflineReward.cpp): at the play scene's start the server time is read and the
// minutes since the stored last-seen time ("OFFLINE_REWARD_GET_TIME") are paid in gold,
// experience and enchant stones, capped at one day; the main screen's heartbeat moves the
// last-seen time on by 60 s every 60 s of play, so time played is never paid again. Only the
// server's clock is read, never the device's.
#pragma once
#include <array>

#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Format.h"

class EnemyContainer;
class ArtifactManager;

class RewardManager : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  // ---- Offline reward.
  EnemyContainer* _EnemyContainer = nullptr;
  platform::DateTime offline_reward_get_time;      // the stored last-seen time read at this start
  platform::DateTime offline_reward_current_time;  // this run's server time (year 1 until set)
  engine::RoutineHandle couOffLineGetReward = 0;
  engine::GameObject* obj_OffLineRewardPopUp = nullptr;
  engine::Text* text_OfflineTime = nullptr;
  std::array<engine::Text*, 3> text_OffLineRewardAmount{};  // 0 gold, 1 experience, 2 enchant stones

  void Start() override { OffLineRewardStart(); }

  // The start step: reads the server time and starts the payment.
  void OffLineRewardStart();
  engine::Routine cou_OffLineGetReward(platform::DateTime _currenttime);
  // The heartbeat. Virtual so a test can stand in.
  virtual void GameQuitOffLineTimeSet(int _seconds);
  void OffLineRewardPopUpClose();

  // The amounts paid for m minutes at stage s with the offline bonus b (percent).
  struct OfflineAmounts {
    BigInteger gold, exp, stones;
  };
  OfflineAmounts OffLineRewardAmounts(const BigInteger& minutes, int stage, int bonus);
  static int OffLineRewardBonus();
};
