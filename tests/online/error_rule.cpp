// The backend error rule, branch by branch: what the player sees, the popups, the one token
// refresh, the guest reset and the log line, for each variant.
#include <gtest/gtest.h>

#include "online/BackendErrorRule.h"
#include "online/TitleFixture.h"

using platform::ServiceOp;
using platform::ServiceResult;
using testing_support::TitleTest;
using V = BackendErrorRule::Variant;

namespace {

// A marker of its own is needed because an empty text is a valid toast: the row without status and
// message expects a toast that is shown and blank.
constexpr const char* kNone = "<none>";

struct Case {
  const char* name;
  V variant;
  // nullopt stands for a failure that came without any status, which the rule treats apart from
  // every status text.
  std::optional<std::string> status;
  std::string message;
  // Does double duty: when set, it is queued as the answer and exactly one refresh is expected;
  // when empty, the rule must not refresh at all.
  std::optional<ServiceResult> refresh;  // the refresh's answer when one is expected
  std::string toast;                     // kNone: no toast
  bool block = false;
  bool maintenance = false;
  // The number of guest resets expected. It also enters the total of service calls at the end of
  // the loop.
  int forget = 0;
  bool logged = true;
};

ServiceResult Fail(std::optional<std::string> s, std::string m) { return ServiceResult::Fail(std::move(s), std::move(m)); }

// The long form of the expired-token text. The Plain variant refreshes on this one only, while the
// sign-in variants also refresh on the short "bad accessToken".
const std::string kExpired = "bad bad,accessToken";

}  // namespace

TEST_F(TitleTest, ErrorRuleBranches) {
  // Neighbouring rows differ in one input and are best read in pairs. Under Plain, "blocked user"
  // with a refresh answering 401 opens the block popup, while a refresh answering 500, or 401 with
  // "bad refreshToken", does not. The word "blocked" counts in the original message: when only the
  // refresh's answer carries it, no popup opens. GamesSignIn differs in that a refresh failing
  // with 500 blocks as well.
  const Case cases[] = {
      // Plain.
      {"no status", V::Plain, std::nullopt, "network down", {}, "network down"},
      {"no status, no message", V::Plain, std::nullopt, "", {}, ""},
      {"expired, refresh ok", V::Plain, "401", kExpired, ServiceResult::Ok(), kNone},
      {"expired blocked, refresh 401", V::Plain, "401", kExpired + " blocked user", Fail("401", "denied"), kNone, true},
      {"expired blocked device, refresh 401", V::Plain, "401", kExpired + " blocked device", Fail("401", "x"), kNone, true},
      {"expired blocked, refresh token bad", V::Plain, "401", kExpired + " blocked user", Fail("401", "bad refreshToken"), kNone},
      {"expired blocked, refresh 500", V::Plain, "401", kExpired + " blocked user", Fail("500", "x"), kNone},
      {"expired, refresh 401, not blocked", V::Plain, "401", kExpired, Fail("401", "blocked user"), kNone},
      {"other 401", V::Plain, "401", "bad signature", {}, kNone},
      {"short token text outside sign-in", V::Plain, "401", "bad accessToken", {}, kNone},
      {"maintenance outside sign-in", V::Plain, "401", "bad serverStatus: maintenance", {}, kNone},
      {"403 blocked", V::Plain, "403", "blocked device", {}, kNone, true},
      {"403 other", V::Plain, "403", "forbidden", {}, kNone},
      {"408", V::Plain, "408", "slow", {}, "서버가 불안정합니다"},
      {"500", V::Plain, "500", "oops", {}, "서버가 불안정합니다"},
      {"502", V::Plain, "502", "oops", {}, "서버가 불안정합니다"},
      {"503", V::Plain, "503", "oops", {}, "서버가 불안정합니다"},
      {"404", V::Plain, "404", "not found", {}, "not found"},
      {"409 outside nickname", V::Plain, "409", "Duplicated nickname", {}, "Duplicated nickname"},
      {"markup stays text", V::Plain, "400", "<color=red>x</color>", {}, "<color=red>x</color>"},
      // Sign-in: the client start.
      {"init maintenance", V::SignIn, "401", "bad serverStatus: maintenance", {}, kNone, false, true},
      {"init short token text", V::SignIn, "401", "bad accessToken", ServiceResult::Ok(), kNone},
      {"init refresh 500 keeps status test", V::SignIn, "401", "bad accessToken blocked user", Fail("500", "x"), kNone},
      {"init refresh 401 blocks", V::SignIn, "401", "bad accessToken blocked user", Fail("401", "x"), kNone, true},
      {"init 503", V::SignIn, "503", "x", {}, "서버가 불안정합니다"},
      // Games sign-in: message first; any failed refresh may block.
      {"games other 401 shows the message", V::GamesSignIn, "401", "who", {}, "who"},
      {"games refresh 500 blocks", V::GamesSignIn, "401", "bad accessToken blocked user", Fail("500", "x"),
       "bad accessToken blocked user", true},
      {"games refresh token bad", V::GamesSignIn, "401", "bad accessToken blocked user", Fail("500", "bad refreshToken"),
       "bad accessToken blocked user"},
      {"games 500 replaces the message", V::GamesSignIn, "500", "x", {}, "서버가 불안정합니다"},
      {"games maintenance", V::GamesSignIn, "401", "bad serverStatus: maintenance", {}, "bad serverStatus: maintenance",
       false, true},
      // Guest sign-in.
      {"guest bad custom id", V::GuestSignIn, "401", "bad customId", {}, "다시 시도해 주시기 바랍니다", false, false, 1},
      {"guest token text wins", V::GuestSignIn, "401", "bad accessToken bad customId", ServiceResult::Ok(),
       "bad accessToken bad customId"},
      {"guest 400", V::GuestSignIn, "400", "bad request", {}, "bad request"},
      // Nickname check and creation.
      {"nick duplicate", V::NicknameCheck, "409", "Duplicated nickname", {}, "중복된 닉네임입니다"},
      {"nick other 409", V::NicknameCheck, "409", "conflict", {}, kNone},
      {"nick blank", V::NicknameCheck, "400", "nickname must not be blank", {}, "공백이 있습니다"},
      {"nick too long", V::NicknameCheck, "400", "bad nickname, too long", {}, "닉네임 길이가 초과되었습니다"},
      {"nick undefined at check", V::NicknameCheck, "400", "undefined nickname", {}, kNone},
      {"nick undefined at creation", V::NicknameCreate, "400", "undefined nickname", {}, "올바른 닉네임이 아닙니다"},
      {"nick other 400", V::NicknameCreate, "400", "weird", {}, kNone},
      {"nick 500", V::NicknameCreate, "500", "x", {}, "서버가 불안정합니다"},
      {"nick no status", V::NicknameCheck, std::nullopt, "timeout", {}, "timeout"},
      // Silent sites and the coupon.
      {"silent 404", V::Silent, "404", "gone", {}, "gone", false, false, 0, false},
      {"coupon 404", V::Coupon, "404", "gone", {}, "유효하지 않는 쿠폰입니다", false, false, 0, false},
      {"coupon 500", V::Coupon, "500", "gone", {}, "서버가 불안정합니다", false, false, 0, false},
  };
  // The title is opened once and shared by all rows, so everything a row can change has to be put
  // back at the top of the loop.
  OpenTitle();
  GlobalToast* gt = GlobalToast::instance;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearToast();
    // Both popups are closed by hand, or one opened by an earlier row would pass for the result of
    // this one.
    gt->obj_BlockUserPopUp->SetActive(false);
    lm->obj_ServerCheckPopUp->SetActive(false);
    // Also drops an answer that an earlier row queued but never used, which would otherwise be
    // given to this row's refresh.
    online.service->ClearScript();
    online.service->ClearCalls();
    // Queued before Apply, since the rule asks for the refresh while it runs. With no refresh
    // expected nothing is queued, and the count below catches a stray one.
    if (c.refresh) online.service->Queue(ServiceOp::TokenRefresh, *c.refresh);
    platform::SetLogCapture(true);

    BackendErrorRule::Apply("SiteLabel", ServiceResult::Fail(c.status, c.message), c.variant);

    EXPECT_EQ(Calls(ServiceOp::TokenRefresh), c.refresh ? 1 : 0);
    if (c.toast == kNone) {
      EXPECT_FALSE(ToastShown()) << Toast();
    } else {
      // Shown and text are checked separately because a blank toast still has to appear.
      EXPECT_TRUE(ToastShown());
      EXPECT_EQ(Toast(), c.toast);
      // Messages come from the server, so tags in them must be displayed as typed and not
      // interpreted; the "markup stays text" row relies on this.
      EXPECT_FALSE(gt->Text_Toast->richText);
    }
    EXPECT_EQ(gt->obj_BlockUserPopUp->activeSelf(), c.block);
    EXPECT_EQ(lm->obj_ServerCheckPopUp->activeSelf(), c.maintenance);
    EXPECT_EQ(Calls(ServiceOp::GuestForget), c.forget);
    // The log carries the original message even where the player sees a fixed text: the Plain 503
    // row shows the server-unstable toast but logs "oops".
    const bool logged = platform::CapturedLog().find("SiteLabel Error Message : " + c.message) != std::string::npos;
    EXPECT_EQ(logged, c.logged) << platform::CapturedLog();
    // Never a retry: the rule makes no call but the refresh (and the guest reset).
    EXPECT_EQ(online.service->Calls().size(), static_cast<size_t>((c.refresh ? 1 : 0) + c.forget));
  }
}

// Puts both secrets into an error message and checks the two places where such a message comes
// out, the toast and the log.
TEST_F(TitleTest, ShownAndLoggedTextsCarryNoSecret) {
  OpenTitle();
  const std::string key = platform::Settings::Get().signatureKey;
  const std::string token = "scripted-id-token";
  online.games->SetAuthenticated(true);
  // Status 404 is used because the table shows its message reaching the toast unchanged under
  // Plain, so a secret in it would be displayed unless it is taken out.
  BackendErrorRule::Apply("Leak", ServiceResult::Fail("404", "echo " + key + " and " + token));
  EXPECT_EQ(Toast().find(key), std::string::npos);
  EXPECT_EQ(Toast().find(token), std::string::npos);
  // The rest of the message must survive; dropping the whole text would also satisfy the two
  // checks above.
  EXPECT_NE(Toast().find("echo"), std::string::npos);
  EXPECT_EQ(platform::CapturedLog().find(key), std::string::npos);
  EXPECT_EQ(platform::CapturedLog().find(token), std::string::npos);
  // Very long texts are cut at a whole character.
  std::string longText;
  // This character takes three bytes in UTF-8, so the text is 1200 bytes long, well past the 300
  // allowed below.
  for (int i = 0; i < 400; ++i) longText += "가";
  BackendErrorRule::ShowException(longText);
  EXPECT_LE(Toast().size(), 300u);
  // The text consists of three-byte characters only, so a length that is not a multiple of three
  // would mean a character was split.
  EXPECT_EQ(Toast().size() % 3, 0u);
}
