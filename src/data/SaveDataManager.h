// SaveDataManager: the cloud save, a component of the play scene, and the pending restore.
//
// The options screen's save button (DataSaveBtn) opens at most once per 10 minutes on the
// device clock and starts the upload: column "LoginData", 1 s, column "PlayerData", 1 s, the
// outcome toast. Each column updates the player's own "UserData" row, or inserts it when there
// is none. The upload reports success only when both columns were written; a press while one
// runs starts nothing; a list that failed to load this run is never uploaded over a good copy.
// The column texts and the slot table live in online/CloudSaveFormat.
//
// The load button (DataLoadBtn) opens obj_ReloadPopup; its confirm reloads the title, whose
// sign-in compares and restores the server copy.
//
// The pending restore (statics): the level, experience and seven currencies of a restored
// server save, kept in memory from the title scene until the play scene's main screen writes
// them to the store (and clears bLoadFlag).
//
// Lifecycle: created by the play-scene composition (_QuestManager linked there); the
// implementation is in online/SaveDataManager.cpp.
#pragma once
#include <string>

#include "engine/Engine.h"
#include "platform/Format.h"
#include "platform/Statics.h"

class QuestManager;

class SaveDataManager : public engine::Component {
 public:
  // Service table of a save slot: 0 is the player's own row in "UserData"; no other table exists.
  static std::string sDataTableName(int table) { return table == 0 ? "UserData" : std::string(); }
  static std::string sDataColumnName(int table, int column) {
    if (table != 0) return {};
    return column == 0 ? "LoginData" : column == 1 ? "PlayerData" : std::string();
  }

  static constexpr float kSaveGateMinutes = 10.0f;
  static constexpr float kColumnWait = 1.0f;
  static constexpr const char* kSavedText = "데이터 저장을 완료하였습니다";
  static constexpr const char* kFailedText = "데이터 저장을 실패하였습니다";
  static constexpr const char* kGateSuffix = "분 후에 가능합니다.";
  static constexpr const char* kDamagedText = "손상된 데이터가 있어 서버에 저장할 수 없습니다";
  static constexpr const char* kReloadTitle = "데이터 불러오기";
  static constexpr const char* kReloadText = "서버에 저장된 데이터를 불러옵니다.\n타이틀 화면으로 돌아갈까요?";

  // Instance state.
  QuestManager* _QuestManager = nullptr;
  engine::GameObject* obj_ReloadPopup = nullptr;
  bool bSaveSuccess = false;
  platform::DateTime datetime_DataSave{};  // the earliest date-time: the first save is never refused

  void DataSaveBtn();
  // Opens obj_ReloadPopup: the server copy is read back only at sign-in, so its confirm
  // (ReloadConfirm) goes back to the title, which restores a copy that is further on.
  void DataLoadBtn();
  engine::Routine Cou_DataSave();
  void UpdateDataTry(int table, int column);
  bool UpdateData(int table, int column);
  bool InsertData(int table, int column);
  std::string sSaveUserData(int table, int column) const;
  void ExecuteErrorCase(const std::string& text);
  void ReloadConfirm();

  bool Uploading() const { return bUploading_; }

  // The pending restore.
  static inline bool bLoadFlag = false;
  static inline int iLoadPlayerLevel = 0;
  static inline std::string sLoadPlayerExp;
  static inline std::string sLoadPlayerGold;
  static inline std::string sLoadPlayerRuby;
  static inline std::string sLoadPlayerDragonCrystal;
  static inline std::string sLoadPlayerSapphire;
  static inline std::string sLoadPlayerEnchanStone;
  static inline std::string sLoadPlayerMileage;
  static inline std::string sLoadPlayerMedal;

 private:
  bool bUploading_ = false;
  int iColumnsWritten_ = 0;  // columns written by the running upload
  std::string sOwnerId_;     // the signed-in account, the owner UpdateRow takes
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kSaveDataManagerStatics{
    "SaveDataManager", platform::StaticsScope::Run,
    SaveDataManager::bLoadFlag,
    SaveDataManager::iLoadPlayerLevel,
    SaveDataManager::sLoadPlayerExp,
    SaveDataManager::sLoadPlayerGold,
    SaveDataManager::sLoadPlayerRuby,
    SaveDataManager::sLoadPlayerDragonCrystal,
    SaveDataManager::sLoadPlayerSapphire,
    SaveDataManager::sLoadPlayerEnchanStone,
    SaveDataManager::sLoadPlayerMileage,
    SaveDataManager::sLoadPlayerMedal};
