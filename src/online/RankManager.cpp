// Leaderboards; see the header for the loads and what is trusted.
#include "online/RankManager.h"

#include <limits>

#include "battle/CharacterController.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "online/BackendErrorRule.h"
#include "platform/Format.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "ui/ViewSteps.h"

using platform::BigInteger;
using platform::Json;
using platform::ServiceResult;

namespace {

// A 64-bit integer given as a number or decimal text; nullopt for anything else.
std::optional<int64_t> IntOf(const Json& j) {
  if (j.is_number_integer()) {
    // A value above the signed maximum would turn negative in the conversion below, so
    // 9223372036854775808 gives nullopt instead of a negative score.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return std::nullopt;
    return j.get<int64_t>();
  }
  if (j.is_string()) return platform::ParseInt64(j.get<std::string>());
  // Floating-point numbers end here too: 12.0 is refused, not rounded.
  return std::nullopt;
}

// A typed cell entry[col][kind] ("S" text, "N" number as text or number).
const Json* Cell(const Json& entry, const char* col, const char* kind) {
  // Each level is checked before it is searched, because an entry may have any shape. The returned
  // pointer points into `entry` and holds only while that document lives unchanged.
  if (!entry.is_object()) return nullptr;
  auto c = entry.find(col);
  if (c == entry.end() || !c->is_object()) return nullptr;
  auto v = c->find(kind);
  return v == c->end() ? nullptr : &*v;
}

// A missing cell and an unreadable one both give 0, so callers cannot tell them from a real 0. For
// a rank this leads to the out-of-rank text.
int64_t NumberCell(const Json& entry, const char* col) {
  const Json* v = Cell(entry, col, "N");
  if (!v) return 0;
  return IntOf(*v).value_or(0);
}

std::string TextCellOr(const Json& entry, const char* col) {
  const Json* v = Cell(entry, col, "S");
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// `limit` is exclusive: with 24, an index of 23 is kept while 24 and -1 become 0. The range is
// tested on the 64-bit value before narrowing, so a huge number cannot wrap into a valid index.
int IndexIn(const Json& t, size_t i, int64_t limit) {
  if (t.size() <= i) return 0;
  std::optional<int64_t> v = IntOf(t[i]);
  return v && *v >= 0 && *v < limit ? static_cast<int>(*v) : 0;
}

using view::Show;

}  // namespace

RankData RankData::FromEntry(const Json& entry) {
  RankData d;
  d.sNick = TextCellOr(entry, "nickname");
  d.iRanking = NumberCell(entry, "rank");
  d.iScore = d.iDamage = NumberCell(entry, "score");
  // This reverses the division in DamageScore, less the four digits lost there: a damage of 123456
  // is uploaded as 12 and shown as 120000. The product is a BigInteger because a score near the
  // 64-bit maximum would overflow when multiplied.
  d.biDamage = BigInteger(static_cast<long long>(d.iScore)) * BigInteger(10000);
  // The info cell is JSON stored as text, as SaveUserRankData writes it, so it needs a parse of
  // its own. If that fails, the weapon, costume and info damage keep their defaults while the
  // nickname, rank and score still stand.
  std::optional<Json> info = platform::ParseJson(TextCellOr(entry, "info"));
  if (info && info->is_object()) {
    auto t = info->find("t");
    if (t != info->end() && t->is_array()) {
      d.iItemID = IndexIn(*t, 1, 24);
      d.iCostume = IndexIn(*t, 2, 8);
      BigInteger n;
      // The damage travels as decimal text because it can exceed 64 bits. A number in this place,
      // unparsable text or a negative value leaves biInfoDamage untouched.
      if (!t->empty() && (*t)[0].is_string() && BigInteger::TryParse((*t)[0].get<std::string>(), n) && n >= BigInteger(0))
        d.biInfoDamage = n;
    }
  }
  return d;
}

// ---- slots ------------------------------------------------------------------------------

void RankSlot::rankinfoSet(const RankData& data) {
  // Ranks 1 to 9999 appear as digits; 0, which stands for an absent rank, and 10000 or more show
  // kOutOfRank.
  if (text_Ranking)
    text_Ranking->SetText(data.iRanking >= 1 && data.iRanking <= 9999 ? std::to_string(data.iRanking) : kOutOfRank);
  if (text_NickName) {
    text_NickName->richText = false;  // another player's text
    text_NickName->SetText(data.sNick);
  }
  // The format follows the shown tab, not the entry, so fill a slot only with data of the board in
  // iRankTabIndex. The stage score is an index from zero: 4 is shown as 5. The comparison keeps
  // the addition from overflowing at the 64-bit maximum.
  if (text_Scrore)
    text_Scrore->SetText(RankManager::iRankTabIndex == 1 ? std::to_string(data.iScore + (data.iScore < std::numeric_limits<int64_t>::max() ? 1 : 0))
                                                        : Utility::GetUnitText(data.biDamage));
  gameObject->SetActive(true);
}

void RankSlot::myRankInfoSet(const RankData& data) {
  bool medal = data.iRanking >= 1 && data.iRanking <= 3;
  // Every medal is set on each call, so one from an earlier rank goes away: rank 2 lights index 1
  // and hides the others, rank 5 hides all three.
  for (size_t i = 0; i < obj_RankingImage.size(); ++i) Show(obj_RankingImage[i], medal && static_cast<int64_t>(i) == data.iRanking - 1);
  if (text_Ranking) text_Ranking->gameObject->SetActive(!medal);
  rankinfoSet(data);
}

void RankSlot::ProfileBtn() {
  if (!_RankManager || !_RankManager->_RankProfileManager) return;
  // The type only decides whether the slot has a profile at all; a slot left at NONE ignores the
  // press.
  if (_slot_type != SLOT_TYPE::DAMAGE && _slot_type != SLOT_TYPE::STAGE) return;
  // Both tabs fill the same slots: the profile follows the list that is shown.
  bool stage = RankManager::iRankTabIndex == 1;
  const std::vector<RankData>& list = stage ? _RankManager->list_StageRankData : _RankManager->list_DamageRankData;
  // The lists are cleared when a load starts, while the rows stay on screen, so the index may have
  // no entry behind it. A null pointer then makes RankProfileBtn return without opening the popup.
  const RankData* d = iSlotIndex >= 0 && iSlotIndex < static_cast<int>(list.size()) ? &list[static_cast<size_t>(iSlotIndex)] : nullptr;
  _RankManager->_RankProfileManager->RankProfileBtn(d, stage);
}

void RankProfileManager::RankProfileBtn(const RankData* data, bool stageTab) {
  if (!data) return;
  if (text_Stat[0]) {
    text_Stat[0]->richText = false;
    text_Stat[0]->SetText("닉네임 : " + data->sNick);
  }
  // A stage entry's score is stages, not attack: show the damage its uploader sent with it.
  if (text_Stat[1]) text_Stat[1]->SetText("공격력 : " + Utility::GetUnitText(stageTab ? data->biInfoDamage : data->biDamage));
  Show(obj_ProfilePopUp, true);
}

// ---- the manager ------------------------------------------------------------------------

struct RankManager::Board {
  // The references reach the manager's own strings and its stored own entry. That is how GetMyRank
  // can replace the entry through `own` although it receives a const Board.
  const std::string& id;
  const std::string& table;
  const std::string& column;
  std::optional<RankData>& own;
  int tab;
  const char* insertLabel;
  const char* updateLabel;
  const char* tryLabel;
  const char* myRankLabel;
  const char* emptyLog;
};

// The values are matched to Board's fields by position, so a field added or moved there must be
// changed in both macros. They name members of RankManager and therefore work only inside its
// methods.
#define DAMAGE_BOARD                                                                                          \
  Board {                                                                                                     \
    sDamageRankUUID, sDamageRankTable, sDamageRankColumn, _MyDamageRankData, 0, "InsertDamageScore",          \
        "UpdateDamageScore", "UpdateDamageScoreTry", "GetMyDamageRank", "GetMyDamageRank callback success data empty - " \
  }
#define STAGE_BOARD                                                                                         \
  Board {                                                                                                   \
    sStageRankUUID, sStageRankTable, sStageRankColumn, _MyStageRankData, 1, "InsertStageScore",             \
        "UpdateStageScore", "UpdateStageScoreTry", "GetMyStageRank", "GetMyStageRank callback success data empty - " \
  }

void RankManager::Start() {
  list_DamageRankData.clear();
  list_StageRankData.clear();
  for (size_t i = 0; i < _RankSlot.size(); ++i) {
    RankSlot* s = _RankSlot[i];
    if (!s) continue;
    s->iSlotIndex = static_cast<int>(i);
    s->_RankManager = this;
    // Only rows from index 3 on get a number here, so index 3 shows "4". Once entries arrive,
    // rankinfoSet replaces it with the rank from the board.
    if (i >= 3 && s->text_Ranking) s->text_Ranking->SetText(std::to_string(i + 1));
  }
  if (_MyRankSlot) _MyRankSlot->gameObject->SetActive(false);  // until the own entry is read
  damageLoad_ = StartCoroutine(cou_DamageRankLoading());
}

BigInteger RankManager::RankDamageNow() {
  return CharacterInfo::instance ? CharacterInfo::instance->RankDamage() : BigInteger(0);
}
BigInteger RankManager::NormalDamageNow() {
  return CharacterInfo::instance ? CharacterInfo::instance->NormalDamage(0) : BigInteger(0);
}

int64_t RankManager::DamageScore() {
  // The division drops the remainder: 25000 gives 2, and 9999 gives 0, which the next line raises
  // to 1.
  BigInteger s = RankDamageNow() / BigInteger(10000);
  if (s <= BigInteger(0)) return 1;
  return s.ToInt64();  // clamped to the 64-bit maximum
}

Json RankManager::SaveUserRankData(const std::string& column, int64_t score) {
  // FromEntry reads these by position, damage first, then weapon, then costume, so the order must
  // stay the same on both sides. The two indexes are text as well, which IntOf accepts.
  Json t = Json::array({NormalDamageNow().ToString(), std::to_string(DataManager::equip_weapon_index),
                        std::to_string(CharacterController::iCharacterCostumeIndex)});
  return Json{{column, score}, {"info", platform::DumpJson(Json{{"t", t}})}};
}

// OwnRowFailed means the player's row could not be looked up, and the load coroutines stop on it.
// NotOnBoard means that a later write failed; they then still read and show the board.
RankManager::Upload RankManager::UploadScore(const Board& b, int64_t score) {
  // An unchanged damage score makes no service call at all. The comparison uses the own entry last
  // read from the board, and since a missing score reads as 0, only a positive one counts. The
  // stage score is sent on each call.
  if (b.tab == 0 && b.own && b.own->iScore > 0 && b.own->iScore == score) return Upload::OnBoard;
  ServiceResult r = platform::Service().OwnRows(b.table, Json::object());
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply(b.tryLabel, r);
    return Upload::OwnRowFailed;
  }
  const Json& rows = r.Rows();
  if (rows.empty()) return InsertScore(b, score) ? Upload::OnBoard : Upload::NotOnBoard;
  const Json* id = Cell(rows[0], "inDate", "S");
  if (!id || !id->is_string()) {
    BackendErrorRule::ShowException(std::string(b.tryLabel) + ": the own row has no id");
    return Upload::OwnRowFailed;
  }
  // This id is shared by both boards and by the cloud save, so it may name a row of another table
  // by the next call. Setting it directly before UpdateScore, with no wait between, keeps the
  // right row in use.
  sUserInDate = id->get<std::string>();
  return UpdateScore(b, score) ? Upload::OnBoard : Upload::NotOnBoard;
}

bool RankManager::InsertScore(const Board& b, int64_t score) {
  ServiceResult r = platform::Service().InsertRow(b.table, SaveUserRankData(b.column, score));
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply(b.insertLabel, r);
    return false;
  }
  sUserInDate = r.rowId;
  // Inserting the row does not count as being on the board; the result is that of the score
  // update, which needs the id just stored.
  return UpdateScore(b, score);
}

bool RankManager::UpdateScore(const Board& b, int64_t score) {
  // The row is taken from sUserInDate unchecked. Whoever calls UpdateDamageScore or
  // UpdateStageScore directly must make sure that it names a row of that board's table.
  ServiceResult r = platform::Service().BoardScoreUpdate(b.id, b.table, sUserInDate, SaveUserRankData(b.column, score));
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply(b.updateLabel, r);
    return false;
  }
  // The score is already accepted at this point, so a failure to read the rank back does not
  // change the result.
  GetMyRank(b);
  return true;
}

void RankManager::GetMyRank(const Board& b) {
  ServiceResult r = platform::Service().BoardOwnRank(b.id);
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply(b.myRankLabel, r);
    return;
  }
  auto rows = r.body.find("rows");
  if (rows == r.body.end() || !rows->is_array() || rows->empty()) {
    platform::LogDebug(std::string(b.emptyLog) + platform::DumpJson(r.body));
    return;
  }
  // The stored entry is replaced only here, after a good answer. A failed call or an empty list
  // leaves the previous own rank in place.
  b.own = RankData::FromEntry((*rows)[0]);
  // Both boards share the one own slot, so the hidden board only updates its stored entry; ShowTab
  // draws it when the tab changes.
  if (iRankTabIndex == b.tab) FillOwn(b.own);
}

bool RankManager::UpdateDamageScoreTry() { return UploadScore(DAMAGE_BOARD, DamageScore()) == Upload::OnBoard; }
bool RankManager::UpdateStageScoreTry(int64_t score) { return UploadScore(STAGE_BOARD, score) == Upload::OnBoard; }
bool RankManager::InsertDamageScore(int64_t score) { return InsertScore(DAMAGE_BOARD, score); }
bool RankManager::UpdateDamageScore(int64_t score) { return UpdateScore(DAMAGE_BOARD, score); }
void RankManager::GetMyDamageRank() { GetMyRank(DAMAGE_BOARD); }
bool RankManager::InsertStageScore(int64_t score) { return InsertScore(STAGE_BOARD, score); }
bool RankManager::UpdateStageScore(int64_t score) { return UpdateScore(STAGE_BOARD, score); }
void RankManager::GetMyStageRank() { GetMyRank(STAGE_BOARD); }

bool RankManager::LoadBoard(const Board& b) {
  // The number of row slots is also the number of entries asked for, so _RankSlot must be filled
  // before a load runs.
  ServiceResult r = platform::Service().BoardTop(b.id, static_cast<int>(_RankSlot.size()));
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply(b.tab == 0 ? "cou_DamageRankLoading" : "cou_StageRankLoading", r);
    return false;
  }
  std::vector<RankData>& list = b.tab == 0 ? list_DamageRankData : list_StageRankData;
  // List position and row position must stay equal, because ProfileBtn finds its entry by slot
  // index.
  list.clear();
  for (const Json& e : r.Rows()) {
    if (list.size() >= _RankSlot.size()) break;  // never more entries than slots
    list.push_back(RankData::FromEntry(e));
  }
  if (iRankTabIndex == b.tab) FillRows(list);
  return true;
}

engine::Routine RankManager::cou_DamageRankLoading() {
  list_DamageRankData.clear();
  list_StageRankData.clear();
  // Until a first load has completed, CharacterInfo may not exist yet, and RankDamageNow would
  // give 0, which would be uploaded as a score of 1. After kRecordWait seconds the load gives up,
  // and the ranking button is what starts it again.
  if (!bAwakeFlag) {
    float waited = 0;
    while (!CharacterInfo::instance) {
      co_await engine::NextFrame();
      waited += engine::Time::deltaTime;
      if (waited > kRecordWait) co_return;
    }
  }
  if (UploadScore(DAMAGE_BOARD, DamageScore()) == Upload::OwnRowFailed) co_return;
  if (!LoadBoard(DAMAGE_BOARD)) co_return;
  if (stageLoad_) StopCoroutine(stageLoad_);
  stageLoad_ = StartCoroutine(cou_StageRankLoading());
}

engine::Routine RankManager::cou_StageRankLoading() {
  if (UploadScore(STAGE_BOARD, StageManager::iStageClearIndex) == Upload::OwnRowFailed) co_return;
  if (!LoadBoard(STAGE_BOARD)) co_return;
  // Any earlier co_return leaves the flag as it was, so only a chain in which both boards were
  // read counts as completed.
  if (bAwakeFlag) {
    Show(obj_RankingPopUp, true);
    // LoadBoard painted just the rows of the shown tab. This also brings the tab buttons, the
    // title and the own slot in line with it.
    ShowTab();
  } else {
    bAwakeFlag = true;
  }
  co_return;
}

void RankManager::RankingPopUpBtn() {
  // The press does not open the popup itself; the stage load does so at the end of the chain.
  // Stopping the running load keeps two chains from filling the same lists.
  if (damageLoad_) StopCoroutine(damageLoad_);
  damageLoad_ = StartCoroutine(cou_DamageRankLoading());
}

void RankManager::tabBtn(int index) {
  // ShowTab uses the index on arrays of two elements without a check of its own, so code that sets
  // iRankTabIndex directly must also keep to 0 or 1.
  if (index < 0 || index > 1) return;
  iRankTabIndex = index;
  ShowTab();
}

void RankManager::ShowTab() {
  for (engine::GameObject* o : obj_tabEnableButton) Show(o, false);
  Show(obj_tabEnableButton[static_cast<size_t>(iRankTabIndex)], true);
  if (text_RankingScoreTitle) text_RankingScoreTitle->SetText(sRankingScoreTitle[static_cast<size_t>(iRankTabIndex)]);
  FillOwn(iRankTabIndex == 0 ? _MyDamageRankData : _MyStageRankData);
  FillRows(iRankTabIndex == 0 ? list_DamageRankData : list_StageRankData);
}

void RankManager::FillRows(const std::vector<RankData>& list) {
  // Slots past the end of the list are hidden, not left with old texts: with 10 slots and 7
  // entries, indexes 7 to 9 disappear.
  for (size_t i = 0; i < _RankSlot.size(); ++i) {
    if (!_RankSlot[i]) continue;
    if (i < list.size()) _RankSlot[i]->rankinfoSet(list[i]);
    else _RankSlot[i]->gameObject->SetActive(false);
  }
}

void RankManager::FillOwn(const std::optional<RankData>& own) {
  if (!_MyRankSlot) return;
  if (own) _MyRankSlot->myRankInfoSet(*own);
  else _MyRankSlot->gameObject->SetActive(false);
}
