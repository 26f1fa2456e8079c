// Mailbox and notices on the scripted service: listing, remaining time, claiming one and all,
// the newbie gift, and mail the service or an admin got wrong.
#include "PlayOnlineFixture.h"

#include "data/DataManager.h"
#include "support/LayoutAssert.h"

using platform::Json;
using platform::ServiceOp;
using testing_support::PlayOnlineTest;
using testing_support::RecordingPost;

namespace {
constexpr const char* kPopup = "PopupCanvas/PostPopUp";
// Expiries in this file are offsets from this second; the expected remaining times hold only while
// the fixture's clock stands at it.
constexpr int64_t kNow = 1'800'000'000;

// Joins the codes of all grants in the order they were made, so a reward handed out twice shows up
// whether it came in one grant or in two.
std::vector<int> Codes(const RecordingPost& p) {
  std::vector<int> all;
  for (const auto& g : p.grants) all.insert(all.end(), g.codes.begin(), g.codes.end());
  return all;
}
}  // namespace

TEST_F(PlayOnlineTest, MailRemainingTimeTexts) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // The unit is picked from the seconds before rounding: 59 min 59 s is under an hour and so reads
  // 60 minutes, not 1 hour, while exactly 86400 s already reads 1 day. 42.6 minutes reads 43. Zero
  // and negative times give an empty text.
  const Case cases[] = {{2 * 86400 + 5 * 3600, "남은 시간 : 2 일"},
                        {3 * 3600 + 10 * 60, "남은 시간 : 3 시간"},
                        {static_cast<int64_t>(42.6 * 60), "남은 시간 : 43 분"},
                        {86400, "남은 시간 : 1 일"},
                        {59 * 60 + 59, "남은 시간 : 60 분"},
                        {0, ""},
                        {-100, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(PostManager::RemainingText(c.seconds), c.text);
  }
  // Listed through the service, with an expiry that will not parse.
  online.service->AddMail("a", "b", "102", "10", kNow + 3 * 3600 + 600);
  // The mail is still listed when its expiry cannot be read; only the remaining time stays blank.
  Json bad{{"title", "c"}, {"content", "d"}, {"inDate", "bad-date"}, {"expirationDate", "next tuesday"}, {"items", Json::array()}};
  online.service->AddMailJson(bad);
  Build();
  post->PostGetList();
  // Asserted, not just expected, because the lines below index both rows.
  ASSERT_EQ(post->_PostList.size(), 2u);
  EXPECT_EQ(post->_PostList[0]->text_expirationDate->text(), "남은 시간 : 3 시간");
  EXPECT_EQ(post->_PostList[1]->text_expirationDate->text(), "");
}

TEST_F(PlayOnlineTest, MailItemCodesAreCheckedAndPaired) {
  struct Case {
    const char* name;
    Json mail;
    std::vector<int> codes;
    std::vector<std::string> amounts;
  };
  // Wraps the two texts the way a mail carries them: comma-separated codes and amounts under item,
  // inside the items list.
  auto with = [](const char* ids, const char* eas) {
    return Json{{"items", Json::array({Json{{"item", Json{{"itemID", ids}, {"itemEA", eas}}}}})}};
  };
  // Codes and amounts are paired by position. A code that will not parse takes its amount with it,
  // so "abc,102" with "1,2" leaves 102 with "2", not "1". When one list is longer, its surplus is
  // dropped. The last four rows have the wrong shape somewhere and must yield two empty lists.
  const Case cases[] = {
      {"two", with("102,101", "10,500"), {102, 101}, {"10", "500"}},
      {"word code skipped", with("abc,102", "1,2"), {102}, {"2"}},
      {"fewer amounts", with("101,102,104", "5"), {101}, {"5"}},
      {"fewer codes", with("101", "5,6"), {101}, {"5"}},
      {"empty", with("", ""), {}, {}},
      {"huge code", with("99999999999,101", "1,2"), {101}, {"2"}},
      {"no items", Json{{"title", "x"}}, {}, {}},
      {"items not a list", Json{{"items", "102"}}, {}, {}},
      {"item not an object", Json{{"items", Json::array({5})}}, {}, {}},
      {"ids not text", Json{{"items", Json::array({Json{{"item", Json{{"itemID", 102}, {"itemEA", "1"}}}}})}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> codes;
    std::vector<std::string> amounts;
    PostManager::MailItems(c.mail, codes, amounts);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(amounts, c.amounts);
  }
}

TEST_F(PlayOnlineTest, MailClaimOneThenAllIntoOneGrant) {
  // The newbie gift is marked as taken both in the static and in the store, so that it adds
  // neither a row nor a grant to the counts below.
  PostManager::iNewbieRewardGet = 1;
  DataManager::NEWBIE_POST_REWARD_GET = 1;
  online.service->AddMail("선물 1", "루비", "102", "100", kNow + 86400 * 3);
  online.service->AddMail("선물 2", "골드", "101,104", "1000,5", kNow + 3600 * 5);
  online.service->AddMail("선물 3", "경험", "100", "50", kNow + 3600 * 5);
  Build();
  Step();
  post->AwakeInit_PostData();
  // The dot is already on after the initial load, before the popup has ever been opened.
  EXPECT_TRUE(ui->mailDot);
  post->PostPopUpOpen();
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  Step();
  ASSERT_TRUE(Shown(kPopup));
  EXPECT_EQ(post->iPostCount, 3);
  EXPECT_LAYOUT_OK(host->Find(kPopup));

  // Claim the first row by its button.
  ASSERT_TRUE(host->Click(post->_PostList[0]->gameObject->Find("Panel/ReceiveBtn")));
  Step();
  ASSERT_EQ(post->grants.size(), 1u);
  EXPECT_EQ(post->grants[0].codes, std::vector<int>({102}));
  EXPECT_FALSE(post->_PostList[0]->gameObject->activeSelf());
  // A single claim hides its row and lowers the count; the other two mails stay claimable.
  EXPECT_EQ(post->iPostCount, 2);

  // Mail that arrives after the listing is granted by claim-all too.
  online.service->AddMail("늦은 선물", "", "105", "7", kNow + 3600);
  ASSERT_TRUE(host->Click(std::string(kPopup) + "/Panel/Body/PostAllReceiveBtn"));
  Step();
  ASSERT_EQ(post->grants.size(), 2u);
  // One grant covers three mails, in listing order with the late one last. 102 is absent because
  // the first row was claimed on its own before.
  EXPECT_EQ(post->grants[1].codes, std::vector<int>({101, 104, 100, 105}));
  // The amounts line up with the codes by index: 1000 of 101, 5 of 104, 50 of 100 and 7 of 105.
  EXPECT_EQ(post->grants[1].amounts, std::vector<std::string>({"1000", "5", "50", "7"}));
  EXPECT_TRUE(post->obj_EmptyText->activeSelf());
  EXPECT_FALSE(ui->mailDot);
  EXPECT_EQ(post->iPostCount, 0);
  // Twice: nothing more, the toast says so.
  post->PostAllReceiveBtn();
  EXPECT_EQ(post->grants.size(), 2u);
  EXPECT_EQ(Toast(), PostManager::kNothingToClaim);
  post->PostPopUpClose();
  // Closing an already closed popup must not lower the shared popup count again, which would take
  // it to -1.
  post->PostPopUpClose();
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}

TEST_F(PlayOnlineTest, MailNewbieGiftAloneOnceAcrossARestart) {
  Build();
  post->AwakeInit_PostData();
  EXPECT_TRUE(post->_NewBiePostSlot->gameObject->activeSelf());
  EXPECT_TRUE(ui->mailDot);
  // The listing has already called the service, so the record is emptied to let the zero below
  // speak for the claim alone.
  online.service->ClearCalls();
  post->PostAllReceive();
  ASSERT_EQ(post->grants.size(), 1u);
  // With no mail waiting, the grant consists of the gift's own codes. The gift is handled on the
  // device, which is why the service sees no call.
  EXPECT_EQ(post->grants[0].codes, PostManager::kNewbieCodes);
  EXPECT_EQ(online.service->Calls().size(), 0u);  // no service call
  EXPECT_TRUE(post->obj_EmptyText->activeSelf());
  EXPECT_FALSE(ui->mailDot);
  // This stored flag, not the static, is what has to survive the restart below.
  EXPECT_EQ(static_cast<int>(DataManager::NEWBIE_POST_REWARD_GET), 1);
  // A second press on the claimed row grants nothing.
  post->_NewBiePostSlot->PostReceiveBtn();
  EXPECT_EQ(post->grants.size(), 1u);

  // A restart: the statics start again, the store keeps the flag.
  host.reset();
  // The old host is destroyed first, so none of its objects is alive when the statics are reset,
  // and the new host is made only afterwards.
  platform::ResetAllStatics();
  host = std::make_unique<engine::HeadlessHost>();
  Build();
  post->AwakeInit_PostData();
  // The static was reset with the others, so a 1 here can only have come back from the store
  // during the initial load.
  EXPECT_EQ(PostManager::iNewbieRewardGet, 1);
  EXPECT_FALSE(post->_NewBiePostSlot->gameObject->activeSelf());
  EXPECT_TRUE(post->obj_EmptyText->activeSelf());
  post->PostAllReceiveBtn();
  // post is a new object after the rebuild with its own grants list, so empty means that this run
  // granted nothing.
  EXPECT_TRUE(post->grants.empty());
}

// One mailbox goes through the whole sequence, because the point is what its reused rows keep or
// drop from one listing to the next.
TEST_F(PlayOnlineTest, MailExpiredReusedRowsFailedClaimAndTheEmptyBox) {
  PostManager::iNewbieRewardGet = 1;
  DataManager::NEWBIE_POST_REWARD_GET = 1;
  Build();
  post->AwakeInit_PostData();
  EXPECT_TRUE(post->obj_EmptyText->activeSelf());
  post->PostAllReceiveBtn();
  EXPECT_EQ(Toast(), PostManager::kNothingToClaim);

  // The returned id is kept to recognise this mail later, when the real listing is back.
  std::string a = online.service->AddMail("a", "", "102", "1", kNow + 600);
  online.service->AddMail("b", "", "101", "2", kNow + 600);
  post->PostGetList();
  EXPECT_EQ(post->iPostCount, 2);
  EXPECT_TRUE(ui->mailDot);
  // Both expire: the service lists nothing; rows hidden, the empty text and the dot off.
  online.service->ClearScript();
  online.service->Stick(ServiceOp::MailList, platform::ServiceResult::Ok(Json{{"postList", Json::array()}}));
  post->PostGetList();
  // Rows are hidden and kept for reuse, not removed, so the list still holds them and each has to
  // be inactive.
  for (PostSlot* row : post->_PostList) EXPECT_FALSE(row->gameObject->activeSelf());
  EXPECT_TRUE(post->obj_EmptyText->activeSelf());
  EXPECT_FALSE(ui->mailDot);
  // Only the answer was scripted; the service still holds both mails, and the listing further down
  // finds them again.
  online.service->Unstick(ServiceOp::MailList);

  // A reused row showing a mail without items carries no codes; claiming it keeps it listed.
  Json plain{{"title", "공지"}, {"content", "보상 없음"}, {"inDate", "plain-1"},
             {"expirationDate", platform::FormatServiceTime(kNow + 600)}};
  online.service->Stick(ServiceOp::MailList, platform::ServiceResult::Ok(Json{{"postList", Json::array({plain})}}));
  post->PostGetList();
  ASSERT_TRUE(post->_PostList[0]->gameObject->activeSelf());
  // This row showed mail "a" with code 102 before. A leftover code would be granted by the claim
  // below.
  EXPECT_TRUE(post->_PostList[0]->iItemIndex.empty());
  // The service does not know "plain-1", so success is scripted. The claim itself then works, and
  // the row stays because the mail has nothing to grant.
  online.service->Queue(ServiceOp::MailClaim, platform::ServiceResult::Ok());
  post->_PostList[0]->PostReceiveBtn();
  EXPECT_TRUE(post->_PostList[0]->gameObject->activeSelf());
  EXPECT_TRUE(post->grants.empty());
  online.service->Unstick(ServiceOp::MailList);

  // A failed claim keeps the row and grants nothing; the next try works, a third does not grant again.
  post->PostGetList();
  PostSlot* row = post->_PostList[0];
  ASSERT_EQ(row->sIndate, a);
  // Only one failure is queued, so the first press fails and the second reaches the service on the
  // same row.
  online.service->QueueFailure(ServiceOp::MailClaim, "500", "server error");
  row->PostReceiveBtn();
  EXPECT_TRUE(row->gameObject->activeSelf());
  EXPECT_TRUE(post->grants.empty());
  row->PostReceiveBtn();
  ASSERT_EQ(post->grants.size(), 1u);
  row->PostReceiveBtn();  // the service no longer has it
  // Three presses end in a single 102: the failed one and the one after the mail was gone both
  // grant nothing.
  EXPECT_EQ(Codes(*post), std::vector<int>({102}));
  // A failed listing leaves the rows as they were.
  online.service->QueueFailure(ServiceOp::MailList, "500", "server error");
  post->PostGetList();
  EXPECT_TRUE(post->_PostList[1]->gameObject->activeSelf());
}

TEST_F(PlayOnlineTest, NoticesAndTheirCoupons) {
  Build();
  post->PostPopUpOpen();
  // Goes through the real button, which is why the mailbox popup has to be open first.
  ASSERT_TRUE(host->Click(std::string(kPopup) + "/Panel/Body/NoticeBtn1"));
  Step();
  ASSERT_TRUE(Shown("PopupCanvas/NoticeInfo"));
  EXPECT_EQ(notice->text_noticeInfoTitle->text(), "v1.0.4 업데이트 안내");
  EXPECT_EQ(notice->text_noticeInfoCoupon->text(), "쿠폰번호 : MIRVEK318");
  EXPECT_LAYOUT_OK(host->Find("PopupCanvas/NoticeInfo"));
  // Called while the info window is already showing the other notice; title, detail and coupon
  // must all be replaced.
  notice->ShowNotice(0);
  EXPECT_EQ(notice->text_noticeInfoTitle->text(), "[하루단 키우기] 정식 출시!");
  EXPECT_EQ(notice->text_noticeInfoDetail->text(),
            "[하루단 키우기] 정식 출시 !\n\n재미있는 업데이트로 보답 하겠습니다.\n\n플레이해 주셔서 감사합니다 :)");
  EXPECT_EQ(notice->text_noticeInfoCoupon->text(), "쿠폰번호 : KWAZ");
  EXPECT_LAYOUT_OK(host->Find("PopupCanvas/NoticeInfo"));
  // An index without a notice blanks the title and leaves only the label in front of the coupon
  // number, so nothing of the notice shown before remains.
  notice->ShowNotice(7);
  EXPECT_EQ(notice->text_noticeInfoTitle->text(), "");
  EXPECT_EQ(notice->text_noticeInfoCoupon->text(), "쿠폰번호 : ");
  notice->CloseNotice();
  EXPECT_FALSE(Shown("PopupCanvas/NoticeInfo"));
}
