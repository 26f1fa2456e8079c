// Nickname creation on the title: the client's own checks and the service's refusals. Every
// refusal keeps the popup open and creates nothing.
#include <gtest/gtest.h>

#include "online/TitleFixture.h"

using platform::ServiceOp;
using platform::ServiceResult;
using testing_support::TitleTest;
namespace title = testing_support::title;

namespace {

// Drives the nickname popup through its input field and OK button, then reads back the toast, the
// popup and the calls the scripted service recorded. ToPopup has to run first; after it Try can be
// repeated, because a refused name leaves the popup open for the next one. The first test covers
// names stopped on the client, the second names refused by the duplicate check or by the creation,
// ending with one that is accepted.
class NicknameTest : public TitleTest {
 protected:
  void ToPopup() {
    OpenTitle();
    ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
    ASSERT_TRUE(host.Click(title::kGuestBtn));
    host.Step();
    ASSERT_TRUE(Shown(title::kNickPopup));
  }
  void Try(const std::string& nick) {
    lm->InputField_Nick->SetText(nick);
    // Neighbouring cases expect the same text, so a toast left from the last attempt would pass
    // for the new one.
    ClearToast();
    online.service->ClearCalls();
    ASSERT_TRUE(host.Click(title::kNickOk));
    host.Step();
  }
};

}  // namespace

TEST_F(NicknameTest, ClientChecksRefuseBeforeAskingTheService) {
  ToPopup();
  struct Case {
    const char* nick;
    const char* toast;
  };
  // Length is judged before characters, in UTF-16 units: five emoji are ten units and get the
  // length toast, while two are four units, pass it and fail on the characters. "<b>x</b>" and
  // "x'; DROP" are exactly eight units, so they too reach the character check.
  const Case cases[] = {
      {"", "닉네임을 입력해주세요"},
      {"가", "2~8자로 입력해주세요"},
      {"a", "2~8자로 입력해주세요"},
      {"가나다라마바사아자", "2~8자로 입력해주세요"},
      {"abcdefghi", "2~8자로 입력해주세요"},
      {"😀😀😀😀😀", "2~8자로 입력해주세요"},  // ten UTF-16 units
      {"ab cd", "올바른 닉네임이 아닙니다"},
      {"ab!", "올바른 닉네임이 아닙니다"},
      {"ab.cd", "올바른 닉네임이 아닙니다"},
      {"a@b", "올바른 닉네임이 아닙니다"},
      {"😀😀", "올바른 닉네임이 아닙니다"},
      {"<b>x</b>", "올바른 닉네임이 아닙니다"},
      {"x'; DROP", "올바른 닉네임이 아닙니다"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nick);
    Try(c.nick);
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_TRUE(Shown(title::kNickPopup));
    EXPECT_EQ(online.service->Calls().size(), 0u);
  }
}

TEST_F(NicknameTest, ServiceRefusalsKeepThePopupOpen) {
  ToPopup();
  online.service->TakeNickname("가나다");
  struct Case {
    const char* name;
    std::string nick;
    ServiceOp failing;
    std::optional<ServiceResult> answer;  // none: the stand-in's own answer
    std::string toast;
    bool created;  // creation was asked
  };
  // The status alone does not choose the toast: two 400 answers to the check differ by their
  // message, and a failure without status shows its message as it is.
  const Case cases[] = {
      {"taken", "가나다", ServiceOp::NicknameDuplicateCheck, {}, "중복된 닉네임입니다", false},
      {"blank", "가나다라", ServiceOp::NicknameDuplicateCheck,
       ServiceResult::Fail("400", "nickname must not be blank"), "공백이 있습니다", false},
      {"too long", "가나다라", ServiceOp::NicknameDuplicateCheck, ServiceResult::Fail("400", "bad nickname"),
       "닉네임 길이가 초과되었습니다", false},
      {"check without status", "가나다라", ServiceOp::NicknameDuplicateCheck,
       ServiceResult::Fail(std::nullopt, "timeout"), "timeout", false},
      {"creation undefined", "가나다라", ServiceOp::NicknameCreate, ServiceResult::Fail("400", "undefined nickname"),
       "올바른 닉네임이 아닙니다", true},
      {"creation raced", "가나다라", ServiceOp::NicknameCreate, ServiceResult::Fail("409", "Duplicated nickname"),
       "중복된 닉네임입니다", true},
      {"creation other 400", "가나다라", ServiceOp::NicknameCreate, ServiceResult::Fail("400", "odd"), "<none>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answer) online.service->Queue(c.failing, *c.answer);
    Try(c.nick);
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_TRUE(Shown(title::kNickPopup));
    EXPECT_EQ(Calls(ServiceOp::NicknameCreate), c.created ? 1 : 0);
    EXPECT_EQ(Calls(ServiceOp::UserInfo), 0);
    EXPECT_EQ(online.service->Nickname(), "");
  }
  EXPECT_NE(platform::CapturedLog().find("DuplicateNickNameCheck Error Message : "), std::string::npos);
  EXPECT_NE(platform::CapturedLog().find("CreateNick Error Message : undefined nickname"), std::string::npos);

  EXPECT_EQ(lm->DuplicateNickNameCheck("가나다"), 409);
  online.service->QueueFailure(ServiceOp::NicknameDuplicateCheck, std::nullopt, "x");
  EXPECT_NE(lm->DuplicateNickNameCheck("새이름"), 0) << "a failure without status is not free";
  EXPECT_EQ(lm->DuplicateNickNameCheck("새이름"), 0);

  // Two and eight characters are fine.
  Try("가나다라마바사아");
  EXPECT_FALSE(Shown(title::kNickPopup));
  EXPECT_EQ(online.service->Nickname(), "가나다라마바사아");
}
