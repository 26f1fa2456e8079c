// The cloud save's upload. The service answers within each call; the waits between the
// columns are game time. Service and exception texts reach the toast through the error rule,
// which shows them without markup.
#include "data/SaveDataManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>

#include "data/Utility.h"
#include "economy/QuestManager.h"
#include "data/DataManager.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "online/BackendErrorRule.h"
#include "online/CloudSaveFormat.h"
#include "online/RankManager.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"
#include "ui/SceneLoading.h"

using platform::Json;
using platform::ServiceResult;

namespace {

using view::Toast;


void Indicator(bool on) {
  if (SceneLoading::instance) SceneLoading::instance->LoadingBarActive(on);
}


// The lists that failed to load this run, by stored key. Such a list was loaded empty (and is
// kept from being saved over locally): uploading it would overwrite a good cloud copy with the
// damage. The inventory and skill lists flag it at load; the promotion and altar option lists
// read as empty while their entry fails its check.
std::vector<std::string> DamagedLists() {
  // Keys and flags are paired by position, here with bLoadFailed and below with bListDamaged. A
  // new flag needs its key at the same index, or the loop reads past the array.
  static constexpr const char* kItemKeys[3] = {"WEAPON_DATA", "RING_DATA", "NECKLASE_DATA"};
  static constexpr const char* kSkillKeys[4] = {"ACTIVE_SKILL_LEVEL", "ACTIVE_SKILL_AMOUNT", "PASSIVE_SKILL_LEVEL",
                                                "PASSIVE_SKILL_AMOUNT"};
  static constexpr const char* kOptionKeys[12] = {
      "PROMOTION_OPTION_STAT_GRADE_01", "PROMOTION_OPTION_STAT_GRADE_02", "PROMOTION_OPTION_STAT_GRADE_03",
      "PROMOTION_OPTION_STAT_INDEX_01", "PROMOTION_OPTION_STAT_INDEX_02", "PROMOTION_OPTION_STAT_INDEX_03",
      "PROMOTION_OPTION_LOCK_01",       "PROMOTION_OPTION_LOCK_02",       "PROMOTION_OPTION_LOCK_03",
      "DRAGON_ALTAR_OPTION_INDEX",      "DRAGON_ALTAR_OPTION_GRADE",      "DRAGON_ALTAR_OPTION_LOCK"};
  std::vector<std::string> out;
  for (size_t i = 0; i < InventoryManager::bLoadFailed.size(); ++i)
    if (InventoryManager::bLoadFailed[i]) out.emplace_back(kItemKeys[i]);
  for (size_t i = 0; i < UISkillManager::bListDamaged.size(); ++i)
    if (UISkillManager::bListDamaged[i]) out.emplace_back(kSkillKeys[i]);
  // A key that FindByKey does not know is passed over silently, so a renamed property must be
  // renamed in this table too or it loses its protection.
  for (const char* key : kOptionKeys)
    if (const StoredPropertyInfo* p = DataManager::FindByKey(key); p && DataManager::FailsCheck(*p)) out.emplace_back(key);
  return out;
}

}  // namespace

void SaveDataManager::DataSaveBtn() {
  if (bUploading_) return;  // one upload at a time
  // The cast comes before the division to keep fractions of a minute: 90 seconds count as 1.5.
  const double elapsed =
      static_cast<double>(platform::Device::NowUnix() - datetime_DataSave.ToUnixSeconds()) / 60.0;
  if (elapsed >= kSaveGateMinutes) {
    // One damaged list refuses the whole upload. This happens before any service call and leaves
    // datetime_DataSave alone, so the refusal does not restart the waiting time.
    if (std::vector<std::string> damaged = DamagedLists(); !damaged.empty()) {
      platform::LogWarn(fmt::format("Cloud save refused: {} failed to load this run", fmt::join(damaged, ", ")));
      Toast(kDamagedText);
      return;
    }
    StartCoroutine(Cou_DataSave());
    return;
  }
  Toast(Utility::F0(static_cast<float>(kSaveGateMinutes - elapsed)).ToString() + kGateSuffix);
}

engine::Routine SaveDataManager::Cou_DataSave() {
  bUploading_ = true;
  // The count belongs to this upload alone; without the reset, columns from an earlier one would
  // be included in the check for 2.
  iColumnsWritten_ = 0;
  Indicator(true);
  // Each column is a complete round of its own. For a player without a row, column 0 inserts it,
  // and column 1 then finds that row and updates it.
  UpdateDataTry(0, 0);
  co_await engine::WaitForSeconds(kColumnWait);
  UpdateDataTry(0, 1);
  co_await engine::WaitForSeconds(kColumnWait);
  // bSaveSuccess tells only how the latest column went. If column 0 fails and column 1 succeeds,
  // it is true with a count of 1, and the count is what turns the result into a failure.
  if (bSaveSuccess && iColumnsWritten_ == 2) {
    bSaveSuccess = false;
    Toast(kSavedText);
  } else {
    bSaveSuccess = false;
    Toast(kFailedText);
  }
  Indicator(false);
  // DataSaveBtn ignores presses until this line, so each way through the coroutine has to reach
  // it.
  bUploading_ = false;
}

void SaveDataManager::UpdateDataTry(int table, int column) {
  ServiceResult r = platform::Service().OwnRows(sDataTableName(table), Json::object());
  if (!r.IsSuccess()) {
    bSaveSuccess = false;
    BackendErrorRule::Apply("UpdateDataTry", r);
    return;
  }
  const Json* rows = nullptr;
  if (r.body.is_object()) {
    auto it = r.body.find("rows");
    if (it != r.body.end() && it->is_array()) rows = &*it;
  }
  // A missing list is an error, while an empty one means that the player has no row yet. Treating
  // both alike would insert a second row after a malformed answer.
  if (!rows) {
    bSaveSuccess = false;
    ExecuteErrorCase("UpdateDataTry: the answer holds no rows");
    return;
  }
  if (rows->empty()) {
    if (InsertData(table, column)) ++iColumnsWritten_;
    return;
  }
  std::optional<std::string> inDate = platform::CellText((*rows)[0], "inDate");
  if (!inDate) {
    bSaveSuccess = false;
    ExecuteErrorCase("UpdateDataTry: the row has no inDate");
    return;
  }
  // The id is read afresh for each column because the leaderboards write the same variable and may
  // have changed it during the wait.
  RankManager::sUserInDate = *inDate;
  // An empty owner is allowed here and makes UpdateData ask for the user's id instead.
  sOwnerId_ = platform::CellText((*rows)[0], "owner_inDate").value_or("");
  if (UpdateData(table, column)) ++iColumnsWritten_;
}

bool SaveDataManager::UpdateData(int table, int column) {
  // Building the column text is inside the try as well. An exception that escaped would end
  // Cou_DataSave early, with the indicator still on and bUploading_ still true.
  try {
    // If this lookup gives no id either, the update is still sent with an empty owner, and the
    // service's answer decides the result.
    if (sOwnerId_.empty()) {
      ServiceResult info = platform::Service().UserInfo();
      if (info.IsSuccess() && info.body.is_object() && info.body.contains("row")) {
        const Json& row = info.body["row"];
        if (row.is_object() && row.contains("gamerId") && row["gamerId"].is_string())
          sOwnerId_ = row["gamerId"].get<std::string>();
      }
    }
    Json cells = Json::object();
    cells[sDataColumnName(table, column)] = sSaveUserData(table, column);
    ServiceResult r = platform::Service().UpdateRow(sDataTableName(table), RankManager::sUserInDate, sOwnerId_, cells);
    if (!r.IsSuccess()) {
      bSaveSuccess = false;
      BackendErrorRule::Apply("UpdateData", r);
      return false;
    }
  } catch (const std::exception& e) {
    ExecuteErrorCase(e.what());
    bSaveSuccess = false;
    return false;
  }
  // The waiting time in DataSaveBtn counts from the last column written, so a save in which only
  // one of the two succeeded restarts it too.
  datetime_DataSave = platform::Device::Now();
  bSaveSuccess = true;
  return true;
}

bool SaveDataManager::InsertData(int table, int column) {
  try {
    Json cells = Json::object();
    cells[sDataColumnName(table, column)] = sSaveUserData(table, column);
    ServiceResult r = platform::Service().InsertRow(sDataTableName(table), cells);
    if (!r.IsSuccess()) {
      bSaveSuccess = false;
      BackendErrorRule::Apply("InsertData", r);
      return false;
    }
    // An insert has no earlier row to take an id from, so the service's answer supplies it.
    RankManager::sUserInDate = r.rowId;
  } catch (const std::exception& e) {
    ExecuteErrorCase(e.what());
    bSaveSuccess = false;
    return false;
  }
  datetime_DataSave = platform::Device::Now();
  bSaveSuccess = true;
  return true;
}

// The table number has no effect on the content. Column 0 is the login data, column 1 the player
// data, and any other column gives an empty text, so a new column needs a branch here.
std::string SaveDataManager::sSaveUserData(int /*table*/, int column) const {
  if (column == 0) return cloudsave::BuildLoginData();
  if (column == 1) {
    // Without a quest manager the builder receives null pointers for both lists, not empty lists.
    const std::vector<int>* daily = _QuestManager ? &_QuestManager->iDailyQuestCount : nullptr;
    const std::vector<int>* repeat = _QuestManager ? &_QuestManager->iRepeatQuestCount : nullptr;
    return cloudsave::BuildPlayerData(daily, repeat);
  }
  return {};
}

void SaveDataManager::ExecuteErrorCase(const std::string& text) { BackendErrorRule::ShowException(text); }

void SaveDataManager::DataLoadBtn() {
  // Nothing is reloaded yet; the loading scene starts only in ReloadConfirm.
  if (obj_ReloadPopup) obj_ReloadPopup->SetActive(true);
}

void SaveDataManager::ReloadConfirm() {
  if (obj_ReloadPopup) obj_ReloadPopup->SetActive(false);
  if (SceneLoading::instance) SceneLoading::instance->LoadingScene(1);
}
