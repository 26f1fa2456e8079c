// Mailbox and notices; see the header for what is trusted and when rewards are granted.
#include "online/PostManager.h"

#include <cmath>

#include "data/DataManager.h"
#include "data/Kinds.h"
#include "economy/RewardManager.h"
#include "mainscreen/UIManager.h"
#include "online/BackendErrorRule.h"
#include "platform/Format.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"
#include "ui/ViewSteps.h"
#include "ui/Widgets.h"

using platform::Json;
using platform::MailKind;
using platform::ServiceResult;
using Variant = BackendErrorRule::Variant;

namespace {

using view::Show;

// Empty fields are kept, so "1,,2" gives "1", "" and "2". MailItems relies on this: dropping one
// would shift the later codes against their amounts. An empty string gives no fields at all.
std::vector<std::string> SplitComma(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t c = s.find(',', start);
    out.push_back(s.substr(start, c == std::string::npos ? std::string::npos : c - start));
    if (c == std::string::npos) break;
    start = c + 1;
  }
  return out;
}

// For a text of nothing but blanks both searches return npos, and substr would throw on that
// start, hence the check.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A missing key, a value that is not a string and a `j` that is not an object all read as empty
// text, so callers need no checks of their own.
std::string TextOf(const Json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void SetText(engine::Text* t, const std::string& s) {
  if (!t) return;
  t->richText = false;  // the service's text
  t->SetText(s);
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------

void PostSlot::PostReceiveBtn() {
  if (_PostManager) _PostManager->PostReceive(iSlotIndex, sIndate, iItemIndex, sItemAmount);
}

// Reads the first entry of "items" and no further ones; any other shape leaves both lists empty.
// They are cleared first because a reused row still holds its previous mail's values. With itemID
// "102,x,101" and itemEA "5,6,7" the result is 102 with "5" and 101 with "7".
void PostManager::MailItems(const Json& mail, std::vector<int>& codes, std::vector<std::string>& amounts) {
  codes.clear();
  amounts.clear();
  if (!mail.is_object()) return;
  auto items = mail.find("items");
  if (items == mail.end() || !items->is_array() || items->empty() || !(*items)[0].is_object()) return;
  auto item = (*items)[0].find("item");
  if (item == (*items)[0].end() || !item->is_object()) return;
  std::vector<std::string> ids = SplitComma(TextOf(*item, "itemID"));
  std::vector<std::string> eas = SplitComma(TextOf(*item, "itemEA"));
  // Pairs as far as both lists go; a code that is not an integer is skipped with its amount.
  for (size_t i = 0; i < ids.size() && i < eas.size(); ++i) {
    std::optional<int32_t> code = platform::ParseInt(Trim(ids[i]));
    if (!code) {
      platform::LogWarn("PostGetList: a mail item code that is not an integer was skipped");
      continue;
    }
    codes.push_back(*code);
    amounts.push_back(Trim(eas[i]));
  }
}

// Days and hours are cut off, minutes are rounded: 90000 seconds read as 1 day, 7200 as 2 hours
// and 90 as 2 minutes. Zero or less gives an empty text.
std::string PostManager::RemainingText(int64_t seconds) {
  if (seconds <= 0) return {};
  const int64_t days = seconds / 86400, hours = (seconds % 86400) / 3600;
  if (days > 0) return "남은 시간 : " + std::to_string(days) + " 일";
  if (hours > 0) return "남은 시간 : " + std::to_string(hours) + " 시간";
  const double minutes = static_cast<double>(seconds) / 60.0;
  if (minutes > 0) return "남은 시간 : " + std::to_string(static_cast<int64_t>(std::lround(minutes))) + " 분";
  return {};
}

// ---- the box ------------------------------------------------------------------------------

void PostManager::AwakeInit_PostData() {
  // The saved flag has to be copied before the listing, which uses it to show the gift row and to
  // decide whether the box is empty.
  iNewbieRewardGet = DataManager::NEWBIE_POST_REWARD_GET;
  PostGetList();
}

void PostManager::PostPopUpOpen() {
  // popUpCounted_ lets the shared count move once per opening, however often open or close is
  // called in a row.
  if (!popUpCounted_) {
    ++UIManager::iPopUpActiveCount;
    popUpCounted_ = true;
  }
  Show(obj_PostPopUp, true);
  PostGetList();
}

void PostManager::PostPopUpClose() {
  if (popUpCounted_) {
    --UIManager::iPopUpActiveCount;
    popUpCounted_ = false;
  }
  Show(obj_PostPopUp, false);
}

// The empty text, the claim-all button and the mail red dot change together here. PostAllReceive
// later reads the empty text's active state as its sign that nothing is left.
void PostManager::EmptyBox(bool empty) {
  Show(obj_EmptyText, empty);
  Widgets::ShowEnabled(allReceiveButton_, !empty);
  if (_UiManager) _UiManager->NoticeSet(RedDot::kMail, !empty);
}

void PostManager::PostGetList() {
  // Both service calls come before any row is touched, so if either fails the previous listing
  // stays on screen.
  ServiceResult r = platform::Service().MailList(MailKind::Admin, kListLimit);
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply("PostGetList", r, Variant::Silent);
    return;
  }
  ServiceResult t = platform::Service().ServerTime();
  if (!t.IsSuccess()) return;
  std::optional<int64_t> now = platform::ParseServiceTime(platform::JsonString(t.body, "utcTime"));

  // The gift's own slot index is what sends PostReceive to its newbie branch instead of to the
  // service.
  if (iNewbieRewardGet == 0 && _NewBiePostSlot) {
    _NewBiePostSlot->iSlotIndex = kNewbieSlot;
    _NewBiePostSlot->_PostManager = this;
    _NewBiePostSlot->gameObject->SetActive(true);
  }
  Json list = r.body.is_object() && r.body.contains("postList") && r.body["postList"].is_array() ? r.body["postList"]
                                                                                               : Json::array();
  size_t count = 0;
  for (const Json& mail : list) {
    if (count >= static_cast<size_t>(kListLimit)) break;
    // Rows are made when first needed and then reused: 3 mails and later 5 make two more. A slot
    // index equals the row's place in _PostList, so it is set once.
    if (_PostList.size() < count + 1) {
      if (!_PostSlotPrefab) break;
      PostSlot* made = _PostSlotPrefab(trs_ListParent);
      if (!made) break;
      made->_PostManager = this;
      made->iSlotIndex = static_cast<int>(count);
      _PostList.push_back(made);
    }
    PostSlot* row = _PostList[count];
    SetText(row->text_title, TextOf(mail, "title"));
    SetText(row->text_description, TextOf(mail, "content"));
    MailItems(mail, row->iItemIndex, row->sItemAmount);
    row->sIndate = TextOf(mail, "inDate");
    std::optional<int64_t> expires = platform::ParseServiceTime(TextOf(mail, "expirationDate"));
    // Despite its name this holds the seconds left at the time of listing, measured against the
    // service's clock. It stays unset if either time cannot be read.
    row->_expirationDate = expires && now ? std::optional<int64_t>(*expires - *now) : std::nullopt;
    SetText(row->text_expirationDate, row->_expirationDate ? RemainingText(*row->_expirationDate) : std::string());
    row->gameObject->SetActive(true);
    ++count;
  }
  // Going from 5 mails to 3 hides rows 3 and 4. PostAllReceive takes an active row to mean mail
  // waiting, so leftovers must not stay shown.
  for (size_t i = count; i < _PostList.size(); ++i) _PostList[i]->gameObject->SetActive(false);
  EmptyBox(count == 0 && iNewbieRewardGet != 0);
  iPostCount = static_cast<int>(count);
}

// Returns true when this call took the gift. With `grant` false the caller must call Grant itself,
// since the flags are already set and a second call gives nothing.
bool PostManager::ClaimNewbie(bool grant) {
  if (iNewbieRewardGet != 0) return false;
  iNewbieRewardGet = 1;
  DataManager::NEWBIE_POST_REWARD_GET = 1;  // before the grant: never twice, also after a crash
  if (_NewBiePostSlot) _NewBiePostSlot->gameObject->SetActive(false);
  if (grant) Grant(kNewbieCodes, kNewbieAmounts);
  return true;
}

void PostManager::PostReceive(int slotIndex, const std::string& inDate, const std::vector<int>& codes,
                              const std::vector<std::string>& amounts) {
  if (slotIndex == kNewbieSlot) {
    ClaimNewbie(true);
  } else {
    ServiceResult r = platform::Service().MailClaim(MailKind::Admin, inDate);
    if (!r.IsSuccess()) {
      BackendErrorRule::Apply("PostReceive", r, Variant::Silent);
      // These statuses leave at once. After other failures the row and iPostCount are also
      // unchanged, but the empty check at the end still runs.
      if (r.IsStatus("408") || r.IsStatus("500") || r.IsStatus("502") || r.IsStatus("503")) return;
    } else if (!codes.empty()) {
      std::vector<int> c = codes;  // the row is reused; keep the values
      std::vector<std::string> a = amounts;
      if (slotIndex >= 0 && slotIndex < static_cast<int>(_PostList.size()))
        _PostList[static_cast<size_t>(slotIndex)]->gameObject->SetActive(false);
      --iPostCount;
      Grant(c, a);
    }
  }
  // The box is empty once no mail is counted and the gift is gone: claiming the last mail takes
  // iPostCount from 1 to 0, but an unclaimed gift keeps the box open.
  if (iPostCount <= 0 && iNewbieRewardGet != 0) EmptyBox(true);
}

void PostManager::PostAllReceiveBtn() { PostAllReceive(); }

void PostManager::PostAllReceive() {
  if (obj_EmptyText && obj_EmptyText->activeSelf()) {
    view::Toast(kNothingToClaim);
    return;
  }
  bool anyShown = false;
  for (PostSlot* row : _PostList) anyShown = anyShown || row->gameObject->activeSelf();
  // With mail to claim too, the gift joins the mail's rewards in one popup.
  const bool newbie = ClaimNewbie(!anyShown);
  if (anyShown) {
    ServiceResult r = platform::Service().MailClaimAll(MailKind::Admin);
    if (!r.IsSuccess()) {
      BackendErrorRule::Apply("PostAllReceive", r, Variant::Silent);
      // ClaimNewbie has already marked the gift as taken, so it must be granted here even though
      // the mail claim failed; otherwise it would be lost.
      if (newbie) Grant(kNewbieCodes, kNewbieAmounts);
      return;
    }
    for (PostSlot* row : _PostList) row->gameObject->SetActive(false);
    // What the service claimed, also mail that arrived after the listing; each mail once.
    std::vector<int> codes = newbie ? kNewbieCodes : std::vector<int>{};
    std::vector<std::string> amounts = newbie ? kNewbieAmounts : std::vector<std::string>{};
    std::set<std::string> seen;
    // The conditional yields a Json by value, and the const reference keeps that temporary alive
    // to the end of the block.
    const Json& claimed = r.body.is_object() && r.body.contains("postList") ? r.body["postList"] : Json();
    if (claimed.is_array()) {
      for (const Json& mail : claimed) {
        std::string id = TextOf(mail, "inDate");
        // A mail whose inDate was seen before is skipped; one without an inDate cannot be compared
        // and is counted.
        if (!id.empty() && !seen.insert(id).second) continue;
        std::vector<int> c;
        std::vector<std::string> a;
        MailItems(mail, c, a);
        codes.insert(codes.end(), c.begin(), c.end());
        amounts.insert(amounts.end(), a.begin(), a.end());
      }
    }
    if (!codes.empty()) Grant(codes, amounts);
  }
  // Reached with the gift taken and any shown mail claimed, so the box can be set empty without a
  // new listing.
  EmptyBox(true);
  iPostCount = 0;
}

void PostManager::Grant(const std::vector<int>& codes, const std::vector<std::string>& amounts) {
  // codes[i] belongs to amounts[i], so callers must append to both lists in step. _RewardManager
  // has to be assigned before any claim.
  _RewardManager->RewardPopUpSet(codes, amounts, 1);
}

// ---- notices ------------------------------------------------------------------------------

void NoticeManager::ShowNotice(int n) {
  // The numbers follow the order of the notice buttons in BuildPost. The coupon codes shown have
  // to exist in the service; CreateNoticeCoupons adds them to the local one.
  std::string title, detail, coupon;
  if (n == 0) {
    title = "[하루단 키우기] 정식 출시!";
    detail = "[하루단 키우기] 정식 출시 !\n\n재미있는 업데이트로 보답 하겠습니다.\n\n플레이해 주셔서 감사합니다 :)";
    coupon = kCoupon0;
  } else if (n == 1) {
    title = "v1.0.4 업데이트 안내";
    detail =
        "▶ 절전모드 추가 ( 설정에서 시간 설정 가능 )\n▶ 더 좋은 장비 추천 팝업 추가\n▶ 수련장 편의성 개선\n▶ 보안 강화\n"
        "▶ 유물 최대치 증가\n▶ 서버 안정화\n▶ 밸런스 수정\n▶ 버그 수정";
    coupon = kCoupon1;
  }
  if (text_noticeInfoTitle) text_noticeInfoTitle->SetText(title);
  if (text_noticeInfoDetail) text_noticeInfoDetail->SetText(detail);
  if (text_noticeInfoCoupon) text_noticeInfoCoupon->SetText("쿠폰번호 : " + coupon);
  Show(g_NoticeInfo, true);
}

// Unlike the mailbox, the notice panel leaves iPopUpActiveCount alone, both here and in
// ShowNotice.
void NoticeManager::CloseNotice() { Show(g_NoticeInfo, false); }
