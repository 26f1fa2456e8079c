// Leaderboards: the damage board (tab 0) and the stage board (tab 1).
//
// RankManager uploads the player's own two scores and reads both boards when the play scene is
// created and whenever the ranking button is pressed; the popup shows one board at a time in
// the row slots, the own entry in its own slot and a profile popup for an entry.
//
// Lifecycle: Start creates the lists, numbers the row slots and starts the damage load, which
// ends by starting the stage load. The first completed load only sets bAwakeFlag; every later
// completed load opens the popup. A new damage load stops the running one.
//
// Board entries come from other players' clients: the reader range-checks every field (a bad
// field reads as 0), scores and ranks are 64-bit, nicknames are never markup.
// Scores: damage = RankDamage / 10000 (0 counts as 1, clamped to the 64-bit maximum); stage =
// iStageClearIndex.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/BigInteger.h"
#include "platform/Json.h"
#include "platform/Statics.h"

struct RankData {
  std::string sNick;
  platform::BigInteger biDamage;   // score x 10000
  int64_t iDamage = 0;             // score
  int iItemID = 0;                 // weapon index (info t[1]), 0..23
  int64_t iRanking = 0;            // 0 when absent
  int64_t iScore = 0;
  int iCostume = 0;                // costume index (info t[2]), 0..7
  platform::BigInteger biInfoDamage;  // the uploader's normal damage (info t[0])

  // One board entry; anything missing, of the wrong type or out of range reads as 0 / empty.
  static RankData FromEntry(const platform::Json& entry);
};

class RankManager;

class RankSlot : public engine::Component {
 public:
  enum class SLOT_TYPE { NONE = 0, STAGE = 1, DAMAGE = 2, PVP = 3 };
  SLOT_TYPE _slot_type = SLOT_TYPE::NONE;
  std::array<engine::GameObject*, 3> obj_RankingImage{};  // medals of ranks 1..3
  engine::Text* text_Ranking = nullptr;
  engine::Text* text_NickName = nullptr;
  engine::Text* text_Scrore = nullptr;
  int iSlotIndex = 0;
  RankManager* _RankManager = nullptr;

  // Fills the slot from an entry of the shown tab and shows it.
  void rankinfoSet(const RankData& data);
  // The own slot: a medal for ranks 1..3, else the rank text; then as a row slot.
  void myRankInfoSet(const RankData& data);
  void ProfileBtn();

  static constexpr const char* kOutOfRank = "순위 밖";
};

class RankProfileManager : public engine::Component {
 public:
  std::array<engine::Text*, 2> text_Stat{};
  engine::GameObject* obj_ProfilePopUp = nullptr;
  // Nothing without an entry. `stageTab`: the attack line shows the uploader's own damage.
  void RankProfileBtn(const RankData* data, bool stageTab = false);
};

class RankManager : public engine::Component {
 public:
  static inline std::string sStageRankUUID;
  static inline std::string sStageRankTable;
  static inline std::string sStageRankColumn;
  static inline std::string sDamageRankUUID;
  static inline std::string sDamageRankTable;
  static inline std::string sDamageRankColumn;

  // The service's row id ("inDate") of the player's own row last read or inserted.
  static inline std::string sUserInDate;
  // The open leaderboard tab: 0 damage, 1 stage.
  static inline int iRankTabIndex = 0;

  std::vector<RankData> list_DamageRankData, list_StageRankData;
  std::optional<RankData> _MyDamageRankData, _MyStageRankData;
  std::vector<RankSlot*> _RankSlot;
  RankSlot* _MyRankSlot = nullptr;
  RankProfileManager* _RankProfileManager = nullptr;
  std::array<engine::GameObject*, 2> obj_tabEnableButton{};
  engine::GameObject* obj_RankingPopUp = nullptr;
  engine::Text* text_RankingScoreTitle = nullptr;
  static constexpr std::array<const char*, 2> sRankingScoreTitle{"전투력", "스테이지"};
  bool bAwakeFlag = false;

  void Start() override;

  // Buttons.
  void RankingPopUpBtn();
  void tabBtn(int index);

  // Each answers whether the score is on the board now (also when it was there already).
  bool UpdateDamageScoreTry();
  bool UpdateStageScoreTry(int64_t score);
  bool InsertDamageScore(int64_t score);
  bool UpdateDamageScore(int64_t score);
  void GetMyDamageRank();
  bool InsertStageScore(int64_t score);
  bool UpdateStageScore(int64_t score);
  void GetMyStageRank();

  // The scores as uploaded.
  int64_t DamageScore();
  // The row's cells: the score column and "info" {"t":[normal damage, weapon, costume]}.
  platform::Json SaveUserRankData(const std::string& column, int64_t score);

  engine::Routine cou_DamageRankLoading();
  engine::Routine cou_StageRankLoading();

  static constexpr float kRecordWait = 10.0f;

 protected:
  // The player's figures (virtual so a test can set them).
  virtual platform::BigInteger RankDamageNow();
  virtual platform::BigInteger NormalDamageNow();

 private:
  enum class Upload { OnBoard, NotOnBoard, OwnRowFailed };
  struct Board;
  Upload UploadScore(const Board& b, int64_t score);
  bool InsertScore(const Board& b, int64_t score);
  bool UpdateScore(const Board& b, int64_t score);
  void GetMyRank(const Board& b);
  bool LoadBoard(const Board& b);
  void ShowTab();
  void FillRows(const std::vector<RankData>& list);
  void FillOwn(const std::optional<RankData>& own);

  engine::RoutineHandle damageLoad_{}, stageLoad_{};
};

// Back to a new start with the other statics (platform/Statics.h); the title sets the tab.
inline const platform::StaticsRegistration kRankManagerStatics{
    "RankManager", platform::StaticsScope::Run, RankManager::sStageRankUUID, RankManager::sStageRankTable,
    RankManager::sStageRankColumn, RankManager::sDamageRankUUID, RankManager::sDamageRankTable,
    RankManager::sDamageRankColumn, RankManager::sUserInDate, RankManager::iRankTabIndex};
