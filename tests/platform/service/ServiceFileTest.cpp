// The service file's damage handling and the desktop games sign-in.
#include <filesystem>
#include <utility>
#include <vector>

#include "LocalServiceFixture.h"
#include "platform/Device.h"
#include "platform/DesktopGamesSignIn.h"

using namespace platform;
using testutil::LocalServiceTest;
using testutil::ReadFile;
using testutil::WriteFile;

using ServiceFile = LocalServiceTest;

TEST_F(ServiceFile, ADamagedFileIsMovedAsideReportedAndANewOneStarted) {
  WriteFile(dir.File("service.db"), std::string(4096, 'x'));
  ServiceOpenReport report;
  auto s = LocalGameService::Open(Options(), &report);
  ASSERT_TRUE(s);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.movedAside);
  EXPECT_EQ(ReadFile(report.movedAsidePath), std::string(4096, 'x'));
  EXPECT_NE(s->OpenMessage().find("damaged"), std::string::npos);
  ASSERT_TRUE(s->ServiceInitialise({kAppId, kKey}).success);
  EXPECT_TRUE(s->GuestSignIn().success);
}

// Every call of the service once, as the game makes them; none may crash, whatever it answers.
void CallEverything(LocalGameService& s, const ServiceConfig& config) {
  s.ServiceInitialise(config);
  s.LatestVersion();
  s.ServerTime();
  s.GuestSignIn();
  s.TokenRefresh();
  s.UserInfo();
  s.NicknameDuplicateCheck("용사123");
  s.NicknameCreate("용사123");
  s.OwnRows("UserData", Json::object());
  s.InsertRow("stageranking", Json{{"stage", 3}, {"info", "x"}});
  s.UpdateRow("UserData", "row", "owner", Json{{"LoginData", "x"}});
  s.BoardScoreUpdate("stage-board", "stageranking", "row", Json{{"stage", 4}});
  s.BoardTop("stage-board", 3);
  s.BoardOwnRank("stage-board");
  s.MailList(MailKind::Admin, 10);
  s.MailClaim(MailKind::Admin, "none");
  s.MailClaimAll(MailKind::Admin);
  s.CouponUse("KWAZ");
  s.ChatChannelList("Server_01");
  s.ChatJoin(ChatChannelType::Public, "127.0.0.1", 0, "Server_01", "Server_01-public");
  s.ChatSend(ChatChannelType::Public, "hello");
  s.ChatPoll();
  s.ChatLeave(ChatChannelType::Public);
  s.SignOut();
}

// The last column of every table of a healthy file, for one damaged shape per table.
std::vector<std::pair<std::string, std::string>> LastColumns(sqlite3* db) {
  std::vector<std::pair<std::string, std::string>> out;
  sql::Stmt q;
  q.Prepare(db,
            "SELECT m.name, (SELECT p.name FROM pragma_table_info(m.name) p ORDER BY p.cid DESC LIMIT 1) FROM"
            " sqlite_schema m WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name");
  while (q.Step() == SQLITE_ROW) out.emplace_back(q.Text(0), q.Text(1));
  return out;
}

struct Damage {
  std::string name;
  std::string sql;      // run on a healthy file with a signed-in player
  std::string garbage;  // or: the file's bytes replaced
};

// A service file of any other shape is moved aside as it was and a new one takes its place;
// every call then answers, and a new guest signs in.
TEST_F(ServiceFile, EveryForeignOrDamagedShapeIsMovedAsideAndTheServiceStillAnswers) {
  std::vector<Damage> cases{
      {"sessions.refresh_hash renamed", "ALTER TABLE sessions RENAME COLUMN refresh_hash TO x", ""},
      {"mail.item_eas renamed", "ALTER TABLE mail RENAME COLUMN item_eas TO x", ""},
      {"a table dropped", "DROP TABLE coupon_uses", ""},
      {"a newer schema", "PRAGMA user_version=2", ""},
      {"garbage bytes", "", std::string(4096, 'x')},
      {"a text file", "", "hello, this is not a database\n"},
  };
  {
    auto s = Open();
    ASSERT_TRUE(s->GuestSignIn().success);
    for (const auto& [table, column] : LastColumns(s->Db().db()))
      cases.push_back({table + "." + column + " missing",
                       "ALTER TABLE \"" + table + "\" RENAME COLUMN \"" + column + "\" TO \"gone\"", ""});
  }
  ASSERT_GT(cases.size(), 14u);
  cases.push_back({"another program's file", "", ""});  // filled below
  const std::string healthy = ReadFile(dir.File("service.db"));
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    testutil::TempDir folder;
    const std::string path = folder.File("service.db");
    if (d.name == "another program's file") {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      sql::Exec(db, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('mine')");
      sqlite3_close(db);
    } else if (!d.garbage.empty()) {
      WriteFile(path, d.garbage);
    } else {
      WriteFile(path, healthy);
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      std::string err;
      ASSERT_TRUE(sql::Exec(db, d.sql.c_str(), &err)) << err;
      sqlite3_close(db);
    }
    const std::string damaged = ReadFile(path);
    ServiceOpenReport report;
    auto s = LocalGameService::Open(Options(folder.path()), &report);
    ASSERT_TRUE(s) << report.message;
    EXPECT_TRUE(report.movedAside) << report.message;
    EXPECT_EQ(ReadFile(report.movedAsidePath), damaged);
    EXPECT_NE(report.movedAsidePath.find("service.db.corrupt-"), std::string::npos);
    CallEverything(*s, {kAppId, kKey});
    s->GuestForget();
    ASSERT_TRUE(s->ServiceInitialise({kAppId, kKey}).success);
    EXPECT_TRUE(s->GuestSignIn().success);
    // The new file is of this version's shape: the next start keeps it.
    s.reset();
    ServiceOpenReport again;
    ASSERT_TRUE(LocalGameService::Open(Options(folder.path()), &again));
    EXPECT_FALSE(again.movedAside) << again.message;
  }
}

// A table changed under a running service: the statement that no longer prepares is not
// kept, bound or stepped; the call answers 500, the next ones still answer.
TEST_F(ServiceFile, AStatementThatCannotBePreparedAnswers500) {
  auto s = Open();
  ASSERT_TRUE(s->GuestSignIn().success);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("service.db").c_str(), &other), SQLITE_OK);
  ASSERT_TRUE(sql::Exec(other, "ALTER TABLE mail RENAME COLUMN item_eas TO x"));
  sqlite3_close(other);
  for (int i = 0; i < 2; ++i) {
    ServiceResult r = s->MailList(MailKind::Admin, 10);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.Status(), "500");
  }
  EXPECT_TRUE(s->UserInfo().success);
}

TEST_F(ServiceFile, DesktopSignInAnswersOnALaterPollWithATokenTheServiceAccepts) {
  DesktopGamesSignIn g(kGamesKey, 600, "desk-user");
  EXPECT_FALSE(g.IsAuthenticated());
  EXPECT_TRUE(g.IdToken().empty());
  int answers = 0;
  g.Authenticate([&](bool ok) { answers += ok; });
  EXPECT_EQ(answers, 0);
  g.Poll();
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(g.UserName(), "desk-user");
  clocks->wallMs = Device::NowUnix() * 1000;  // the token is minted on the device clock
  auto s = Open();
  ServiceResult r = s->FederatedSignIn(g.IdToken());
  EXPECT_TRUE(r.success) << r.message;
  auto claims = VerifyIdToken(g.IdToken(), kGamesKey, Device::NowUnix());
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->subject, "desk-user");
  EXPECT_FALSE(VerifyIdToken(g.IdToken(), "other-key", Device::NowUnix()));
  EXPECT_FALSE(DesktopUserName().empty());
}
