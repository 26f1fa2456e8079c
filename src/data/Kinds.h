// Named numbers shared across features: the main menu's red dots and the boss (challenge)
// kinds. The numbers are the game's own; stored data and callers rely on them.
#pragma once

// Red dots of the main menu, `obj_MenuNotice` 0..17 of UIManager (parents in NoticeSet).
namespace RedDot {
inline constexpr int kPost = 0;              // 우편 button; parent of kMail
inline constexpr int kQuest = 1;             // 퀘스트 button; parent of the two quest lists
inline constexpr int kPass = 2;              // 패스 button; parent of attendance and the passes
inline constexpr int kDailyQuest = 3;
inline constexpr int kRepeatQuest = 4;
inline constexpr int kAttendance = 5;
inline constexpr int kLevelPass = 6;
inline constexpr int kStagePass = 7;
inline constexpr int kStatPoint = 8;         // unspent stat points; parent kGrowth
inline constexpr int kCharacter = 9;         // 캐릭터 button
inline constexpr int kCollection = 10;
inline constexpr int kMail = 11;
inline constexpr int kCostumeGet = 12;       // a costume obtained; parent kCostume
inline constexpr int kCostume = 13;          // 코스튬 button
inline constexpr int kGrowth = 14;           // the growth tab; parent kCharacter
inline constexpr int kArtifact = 15;         // the artifact tab; parent kCharacter
inline constexpr int kPromotionOption = 16;  // an unrolled promotion option; parent kGrowth
inline constexpr int kLevelReward = 17;
inline constexpr int kCount = 18;
}  // namespace RedDot

// Boss kinds: the challenge kind of the fight (StageManager::iBossChallengeType, the
// challenge flags and timers 0..6). Bosses are created for kinds 0, 1, 3, 4 and 6.
namespace BossKind {
inline constexpr int kNormal = 0;
inline constexpr int kPromotion = 1;
inline constexpr int kAdventure = 2;
inline constexpr int kDragonNest = 3;
inline constexpr int kDragonKingsRoom = 4;
inline constexpr int kMountain = 5;
inline constexpr int kTrainingGround = 6;
inline constexpr int kCount = 7;
}  // namespace BossKind
