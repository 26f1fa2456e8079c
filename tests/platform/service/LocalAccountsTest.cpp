// Accounts, sessions and tokens of the local game service.
#include <sys/stat.h>

#include "LocalServiceFixture.h"
#include "platform/ClientFile.h"
#include "platform/Json.h"
#include "platform/Log.h"

using namespace platform;
using testutil::LocalServiceTest;
using testutil::ReadFile;
using testutil::WriteFile;

using LocalAccounts = LocalServiceTest;

// Runs the local game service through the life of an account: initialising, signing in as a guest
// or with a signed id token, refreshing, linking, signing out and being blocked. The tests share
// one folder, where client.json holds a client's credentials and service.db the accounts, and a
// clock they advance by hand. Opening the service again on that folder plays a restarted game, so
// whatever it still knows must have come from disk. Refusals are told apart by status and, where
// it matters, by the exact message.
TEST_F(LocalAccounts, NothingAnswersBeforeInitialiseAndAWrongKeyIsRefused) {
  auto s = LocalGameService::Open(Options());
  ASSERT_TRUE(s);
  ServiceResult r = s->GuestSignIn();
  EXPECT_FALSE(r.success);
  // A call made too early fails with no status at all, which sets it apart from a refusal such as
  // the 401 below.
  EXPECT_FALSE(r.HasStatus());
  EXPECT_FALSE(s->ServerTime().success);
  ServiceResult bad = s->ServiceInitialise({kAppId, "not-the-key"});
  EXPECT_TRUE(bad.IsStatus("401"));
  EXPECT_EQ(bad.message.find("not-the-key"), std::string::npos);
  EXPECT_FALSE(s->ServiceInitialised());
  // The same object takes the right key after a refusal; no reopening is needed.
  EXPECT_TRUE(s->ServiceInitialise({kAppId, kKey}).success);
  EXPECT_TRUE(s->ServiceInitialised());
}

TEST_F(LocalAccounts, GuestKeepsItsAccountAcrossRestartsInAnOwnerOnlyFile) {
  // Declared outside the block so they outlive the first service, which is destroyed at the
  // closing brace before the file is checked and reopened.
  std::string gamer, guestId;
  {
    auto s = Open();
    EXPECT_TRUE(s->GuestId().empty());
    ServiceResult r = s->GuestSignIn();
    ASSERT_TRUE(r.success) << r.message;
    // 201 means the sign-in created the account; the second run below gets 200 for finding it
    // again.
    EXPECT_TRUE(r.IsStatus("201"));
    guestId = s->GuestId();
    EXPECT_FALSE(guestId.empty());
    ServiceResult info = s->UserInfo();
    ASSERT_TRUE(info.success);
    // The key is absent until a nickname is created, not present with an empty value.
    EXPECT_FALSE(info.body["row"].contains("nickname"));
    gamer = info.body["row"]["gamerId"];
    EXPECT_TRUE(s->NicknameCreate("하루단").success);
  }
  struct stat st{};
  ASSERT_EQ(::stat(dir.File("client.json").c_str(), &st), 0);
  // The mask drops the file type bits, leaving read and write for the owner and nothing for group
  // or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The save store being emptied (logout) does not touch this file: a new run finds the account.
  auto s = Open();
  EXPECT_EQ(s->GuestId(), guestId);
  ServiceResult again = s->GuestSignIn();
  ASSERT_TRUE(again.success);
  EXPECT_TRUE(again.IsStatus("200"));
  EXPECT_EQ(s->UserInfo().body["row"]["gamerId"], gamer);
  EXPECT_EQ(s->UserInfo().body["row"]["nickname"], "하루단");
}

TEST_F(LocalAccounts, AForgedOrForgottenGuestIsBadCustomIdAndForgetMakesANewAccount) {
  auto s = Open();
  ASSERT_TRUE(s->GuestSignIn().success);
  std::string first = s->UserInfo().body["row"]["gamerId"];
  ClientFile f(dir.File("client.json"));
  ClientCredentials c;
  ASSERT_TRUE(f.Load(&c));
  // Only the secret changes and the other loaded fields are saved back as they were, so the 401
  // shows that a known guest id is not enough to sign in.
  c.guestSecret = std::string(64, 'a');
  ASSERT_TRUE(f.Save(c));
  auto forged = Open();
  ServiceResult r = forged->GuestSignIn();
  EXPECT_TRUE(r.IsStatus("401"));
  EXPECT_NE(r.message.find("bad customId"), std::string::npos);
  // A refused guest stays refused until the stored credentials are dropped; after that the next
  // sign-in starts from nothing and gets a different gamerId.
  forged->GuestForget();
  EXPECT_TRUE(forged->GuestId().empty());
  ASSERT_TRUE(forged->GuestSignIn().success);
  EXPECT_NE(forged->UserInfo().body["row"]["gamerId"], first);
}

TEST_F(LocalAccounts, AccessTokenExpiresWithTheClockAndRefreshRenewsIt) {
  auto s = Open();
  ASSERT_TRUE(s->GuestSignIn().success);
  // The access token lasts an hour: at 3599 seconds it still works, at 3601 it does not. The
  // successful call in between does not extend it.
  clocks->Pass(3599);
  EXPECT_TRUE(s->UserInfo().success);
  clocks->Pass(2);
  ServiceResult expired = s->UserInfo();
  EXPECT_TRUE(expired.IsStatus("401"));
  EXPECT_EQ(expired.message, "bad bad,accessToken");
  ASSERT_TRUE(s->TokenRefresh().success);
  EXPECT_TRUE(s->UserInfo().success);
  // Each refresh slides the refresh token's lifetime; without one it lapses.
  clocks->Pass(7201);
  EXPECT_TRUE(s->UserInfo().IsStatus("401"));
  // The last refresh was 7201 seconds ago, so both tokens have run out and only a new sign-in
  // helps.
  ServiceResult lapsed = s->TokenRefresh();
  EXPECT_TRUE(lapsed.IsStatus("401"));
  EXPECT_EQ(lapsed.message, "bad refreshToken");
  // A new sign-in starts over.
  ASSERT_TRUE(s->GuestSignIn().success);
  EXPECT_TRUE(s->UserInfo().success);
}

TEST_F(LocalAccounts, ARefreshTokenWorksOnceAndMovingTheDeviceClockExpiresNothing) {
  auto s = Open();
  ASSERT_TRUE(s->GuestSignIn().success);
  // The whole file is kept so that it can be put back after the refresh has replaced the token in
  // it.
  std::string before = ReadFile(dir.File("client.json"));
  ASSERT_TRUE(s->TokenRefresh().success);
  std::string after = ReadFile(dir.File("client.json"));
  EXPECT_NE(before, after);
  // Putting back the spent token (a copied file) is refused.
  WriteFile(dir.File("client.json"), before);
  auto replay = Open();
  // No time has passed since the sign-in, so this refusal comes from the token having been used,
  // not from its age.
  EXPECT_EQ(replay->TokenRefresh().message, "bad refreshToken");
  // Device clock a year ahead, same boot: the session still holds.
  clocks->wallMs += 365LL * 86400 * 1000;
  // The year was added to wallMs alone while monoMs stayed put, so within one boot the token has
  // not aged.
  EXPECT_TRUE(s->UserInfo().success);
}

TEST_F(LocalAccounts, SignOutEndsTheSessionButKeepsTheAccount) {
  auto s = Open();
  ASSERT_TRUE(s->GuestSignIn().success);
  std::string gamer = s->UserInfo().body["row"]["gamerId"];
  s->SignOut();
  EXPECT_TRUE(s->UserInfo().IsStatus("401"));
  // Signing out drops the refresh token too, but the guest credentials stay, which is why the next
  // sign-in reaches the same gamerId.
  EXPECT_EQ(s->TokenRefresh().message, "bad refreshToken");
  ASSERT_TRUE(s->GuestSignIn().success);
  EXPECT_EQ(s->UserInfo().body["row"]["gamerId"], gamer);
}

TEST_F(LocalAccounts, FederatedSignInTrustsOnlyTokensSignedWithTheKey) {
  auto s = Open();
  ServiceResult exists = s->AccountExists(IdToken("alice"));
  ASSERT_TRUE(exists.success);
  // A valid token without an account is still a success, so callers must look at the status: 204
  // for none, 200 for an existing one.
  EXPECT_TRUE(exists.IsStatus("204"));
  ServiceResult first = s->FederatedSignIn(IdToken("alice"));
  ASSERT_TRUE(first.success) << first.message;
  EXPECT_TRUE(first.IsStatus("201"));
  std::string alice = s->UserInfo().body["row"]["gamerId"];
  EXPECT_TRUE(s->AccountExists(IdToken("alice")).IsStatus("200"));
  ASSERT_TRUE(s->FederatedSignIn(IdToken("alice")).success);
  EXPECT_EQ(s->UserInfo().body["row"]["gamerId"], alice);

  std::string good = IdToken("alice");
  std::string tampered = MakeIdToken("mallory", "guessed-key", clocks->wallMs / 1000, 600);
  std::string swapped = MakeIdToken("mallory", kGamesKey, clocks->wallMs / 1000, 600);
  // Joins the part of mallory's token before the first dot to the rest of alice's. Each token is
  // good by itself, but the signature no longer fits the contents.
  swapped = swapped.substr(0, swapped.find('.')) + good.substr(good.find('.'));
  // Correctly signed, but issued 1000 seconds ago for 600 seconds, so it ran out 400 seconds ago.
  std::string expired = MakeIdToken("alice", kGamesKey, clocks->wallMs / 1000 - 1000, 600);
  for (const std::string& t : {std::string(), std::string("garbage"), std::string("a.b.c"), tampered, swapped, expired}) {
    ServiceResult r = s->FederatedSignIn(t);
    EXPECT_TRUE(r.IsStatus("401")) << t;
    EXPECT_TRUE(s->AccountExists(t).IsStatus("401")) << t;
  }
}

TEST_F(LocalAccounts, AGuestLinksToTheGamesAccountOnceAndKeepsItsRows) {
  auto s = Open();
  std::string gamer = NewGuest(*s, "링크");
  ServiceResult ins = s->InsertRow("UserData", Json{{"LoginData", "[1,0]"}});
  ASSERT_TRUE(ins.success);
  ASSERT_TRUE(s->AccountLinkFederated(IdToken("bob")).success);
  // Linking clears the guest id, so from here the games account is the way back to these rows.
  EXPECT_TRUE(s->GuestId().empty());
  EXPECT_TRUE(s->AccountLinkFederated(IdToken("bob")).IsStatus("409"));
  s->SignOut();
  ASSERT_TRUE(s->FederatedSignIn(IdToken("bob")).success);
  EXPECT_EQ(s->UserInfo().body["row"]["gamerId"], gamer);
  EXPECT_EQ(s->OwnRows("UserData", Json::object()).Rows().size(), 1u);
  // Another guest cannot take the same games account.
  NewGuest(*s, "");
  EXPECT_TRUE(s->AccountLinkFederated(IdToken("bob")).IsStatus("409"));
}

TEST_F(LocalAccounts, NoTokenSecretOrKeyReachesTheLogTheAnswersOrTheDatabase) {
  SetLogCapture(true);
  std::string refresh, idToken = IdToken("carol");
  std::vector<ServiceResult> answers;
  {
    auto s = LocalGameService::Open(Options());
    // The wrong key ends with the right one, so an answer or log line that echoed it would be
    // caught by the search for kKey. The altered id token below works the same way.
    answers.push_back(s->ServiceInitialise({kAppId, "wrong-" + std::string(kKey)}));
    answers.push_back(s->ServiceInitialise({kAppId, kKey}));
    answers.push_back(s->FederatedSignIn(idToken + "x"));
    answers.push_back(s->FederatedSignIn(idToken));
    answers.push_back(s->TokenRefresh());
    // Long enough for both tokens to lapse, so the answers for expired tokens are searched as
    // well.
    clocks->Pass(100000);
    answers.push_back(s->UserInfo());
    answers.push_back(s->TokenRefresh());
    answers.push_back(s->GuestSignIn());
    ClientCredentials c;
    ClientFile(dir.File("client.json")).Load(&c);
    // Read before SignOut, which ends the refresh token. It must not be empty, since an empty
    // string is found in any text and the searches below would fail for no reason.
    refresh = c.refreshToken;
    ASSERT_FALSE(refresh.empty());
    s->SignOut();
  }
  std::string log = CapturedLog();
  SetLogCapture(false);
  // With write-ahead logging, recent commits can sit in the -wal file before they reach the main
  // one, so both are searched.
  std::string db = ReadFile(dir.File("service.db")) + ReadFile(dir.File("service.db-wal"));
  for (const std::string& secret : {refresh, idToken, std::string(kKey), std::string(kGamesKey)}) {
    EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_EQ(db.find(secret), std::string::npos);
    for (const auto& a : answers) {
      EXPECT_EQ(a.message.find(secret), std::string::npos);
      EXPECT_EQ(DumpJson(a.body).find(secret), std::string::npos);
    }
  }
}

TEST_F(LocalAccounts, BlockedAccountsAndMaintenanceAnswerWithTheRuleTexts) {
  auto s = Open();
  NewGuest(*s, "막힘");
  // Written straight into the database of the running service; the next call already obeys it,
  // with no reopening.
  ASSERT_TRUE(s->Db().SetMeta("server_status", "maintenance"));
  ServiceResult m = s->GuestSignIn();
  EXPECT_TRUE(m.IsStatus("401"));
  EXPECT_EQ(m.message, "bad serverStatus: maintenance");
  ASSERT_TRUE(s->Db().SetMeta("server_status", "open"));
  ASSERT_TRUE(s->GuestSignIn().success);
  sql::Stmt& q = s->Db().Q("UPDATE accounts SET blocked = 1 WHERE nickname = ?");
  q.Bind(1, std::string("막힘"));
  // An UPDATE ends in SQLITE_DONE even when it matches no row; the 403 answers below show that
  // this one did.
  ASSERT_EQ(q.Step(), SQLITE_DONE);
  q.Reset();
  // The block takes hold on the session that is already open, not just at the next sign-in.
  EXPECT_EQ(s->UserInfo().message, "blocked user");
  EXPECT_TRUE(s->UserInfo().IsStatus("403"));
  EXPECT_TRUE(s->GuestSignIn().IsStatus("403"));
}

TEST_F(LocalAccounts, ADamagedClientFileIsKeptAsideAndReported) {
  WriteFile(dir.File("client.json"), "{not json");
  auto s = LocalGameService::Open(Options());
  ASSERT_TRUE(s);
  EXPECT_NE(s->OpenMessage().find("damaged"), std::string::npos);
  EXPECT_TRUE(s->GuestId().empty());
  // The end of the kept file's name is not fixed, so the folder is searched by prefix, and the
  // contents must match the damaged text exactly.
  bool kept = false;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    kept |= e.path().filename().string().rfind("client.json.damaged-", 0) == 0 && ReadFile(e.path()) == "{not json";
  EXPECT_TRUE(kept);
}
