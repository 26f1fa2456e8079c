// Nicknames, own rows and what the local service refuses.
#include "LocalServiceFixture.h"
#include "platform/Json.h"

using namespace platform;
using testutil::LocalServiceTest;

using LocalRows = LocalServiceTest;

// Checks what players may write and read: nicknames, their own table rows, and the calls that must
// be refused. Rights come from the signed-in session, so the tests switch accounts with NewGuest
// on one service object and then try to reach the earlier account's data. Refusals follow a
// pattern: 400 for malformed input, 401 without a session, 403 for another account's row, 404 for
// unknown names and 409 for duplicates. After refused writes, several tests read the data back to
// show that it did not change.
TEST_F(LocalRows, NicknameRuleHoldsAtCheckAndAtCreation) {
  struct Case {
    std::string nick;
    const char* status;  // nullptr: accepted
    const char* text;
  };
  // Lengths from 2 to 8 pass: "ab" and "Abc12345" are accepted, one letter or nine are not. The
  // five characters of four UTF-8 bytes each also get the length text, which fits counting in
  // UTF-16 units, where they take ten. The accepted names stand first, so the last of them must
  // survive all the refusals after it.
  const std::vector<Case> cases{
      {"ab", nullptr, ""},
      {"하루", nullptr, ""},
      {"ㄱㄴㄷ", nullptr, ""},
      {"Abc12345", nullptr, ""},
      {"", "400", "undefined nickname"},
      {"a", "400", "bad nickname"},
      {"abcdefghi", "400", "bad nickname"},
      {"하루단키우기최고다", "400", "bad nickname"},
      {"\xF0\x9D\x92\x9C\xF0\x9D\x92\x9C\xF0\x9D\x92\x9C\xF0\x9D\x92\x9C\xF0\x9D\x92\x9C", "400", "bad nickname"},
      {"ab cd", "400", "not be blank"},
      {" ab", "400", "not be blank"},
      {"하\xE3\x80\x80루", "400", "not be blank"},
      {"ab!", "400", "undefined nickname"},
      {"<b>x</b>", "400", "undefined nickname"},
      {"a'--", "400", "undefined nickname"},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "400", "undefined nickname"},
      {"ab\xFF", "400", "undefined nickname"},
  };
  auto s = Open();
  NewGuest(*s, "");
  for (const auto& c : cases) {
    // The check runs before the creation, since a name just created would no longer be free to
    // check. Both paths must give the same verdict, because a client may skip the check.
    for (bool create : {false, true}) {
      ServiceResult r = create ? s->NicknameCreate(c.nick) : s->NicknameDuplicateCheck(c.nick);
      if (!c.status) {
        EXPECT_TRUE(r.success) << c.nick << " " << r.message;
      } else {
        EXPECT_FALSE(r.success) << c.nick;
        EXPECT_TRUE(r.IsStatus(c.status)) << c.nick;
        EXPECT_NE(r.message.find(c.text), std::string::npos) << c.nick << ": " << r.message;
      }
    }
  }
  // Each accepted creation replaced the nickname before it, and none of the refused ones touched
  // it.
  EXPECT_EQ(s->UserInfo().body["row"]["nickname"], "Abc12345");
}

TEST_F(LocalRows, ATakenNicknameIsRefusedWithoutAskingFirstAndWithoutRegardToCase) {
  auto s = Open();
  NewGuest(*s, "Haru");
  NewGuest(*s, "");
  ServiceResult check = s->NicknameDuplicateCheck("haru");
  EXPECT_TRUE(check.IsStatus("409"));
  EXPECT_NE(check.message.find("Duplicated nickname"), std::string::npos);
  // A client that skips the check still cannot take it.
  ServiceResult create = s->NicknameCreate("HARU");
  EXPECT_TRUE(create.IsStatus("409"));
  // The refused creation leaves the account without a nickname, and it can still take a free one.
  EXPECT_FALSE(s->UserInfo().body["row"].contains("nickname"));
  EXPECT_TRUE(s->NicknameCreate("Haru2").success);
}

TEST_F(LocalRows, OwnRowsInsertAndUpdateKeepTypedCells) {
  auto s = Open();
  std::string me = NewGuest(*s, "행운");
  EXPECT_EQ(s->UserInfo().body["row"]["inDate"], me);  // the owner id UpdateRow takes
  EXPECT_TRUE(s->OwnRows("UserData", Json::object()).Rows().empty());
  ServiceResult ins = s->InsertRow("UserData", Json{{"LoginData", "[\"3\",\"120\"]"}, {"PlayerData", "{}"}});
  ASSERT_TRUE(ins.success) << ins.message;
  EXPECT_EQ(ins.body["inDate"], ins.rowId);
  // UserData holds one row per account, so a second insert is a conflict and not an update.
  EXPECT_TRUE(s->InsertRow("UserData", Json{{"LoginData", "x"}}).IsStatus("409"));
  // Names PlayerData alone; the reads below show that LoginData keeps its value.
  ASSERT_TRUE(s->UpdateRow("UserData", ins.rowId, me, Json{{"PlayerData", "{\"d\":[]}"}}).success);
  ServiceResult rows = s->OwnRows("UserData", Json::object());
  ASSERT_EQ(rows.Rows().size(), 1u);
  const Json& row = rows.Rows()[0];
  EXPECT_EQ(row["inDate"]["S"], ins.rowId);
  EXPECT_EQ(row["LoginData"]["S"], "[\"3\",\"120\"]");
  EXPECT_EQ(row["PlayerData"]["S"], "{\"d\":[]}");
  // 9000000000 is beyond a 32-bit integer, whose limit is 2147483647, so this shows that the
  // number is kept in 64 bits.
  ServiceResult stage = s->InsertRow("stageranking", Json{{"stage", int64_t(9000000000)}, {"info", "{\"t\":[]}"}});
  ASSERT_TRUE(stage.success);
  // An empty condition may be given as null as well as an empty object.
  EXPECT_EQ(s->OwnRows("stageranking", Json()).Rows()[0]["stage"]["N"], "9000000000");
}

TEST_F(LocalRows, AnotherAccountsRowCannotBeUpdatedReadOrScored) {
  auto s = Open();
  std::string alice = NewGuest(*s, "앨리스");
  ServiceResult a = s->InsertRow("stageranking", Json{{"stage", 10}, {"info", "mine"}});
  ASSERT_TRUE(a.success);
  // Signs the same service object in as a second account; from here every call is made as Bob.
  std::string bob = NewGuest(*s, "밥밥");
  EXPECT_TRUE(s->OwnRows("stageranking", Json::object()).Rows().empty());
  // Bob names himself as owner, then Alice: both refused, and the row is unchanged.
  EXPECT_TRUE(s->UpdateRow("stageranking", a.rowId, bob, Json{{"stage", 99}}).IsStatus("403"));
  // Naming the true owner does not help, because the row is compared with the session's account
  // and not just with the argument.
  EXPECT_TRUE(s->UpdateRow("stageranking", a.rowId, alice, Json{{"stage", 99}}).IsStatus("403"));
  // Scoring also writes the row, so it needs the same ownership check as UpdateRow.
  EXPECT_TRUE(s->BoardScoreUpdate("stage-board", "stageranking", a.rowId, Json{{"stage", 99}}).IsStatus("403"));
  EXPECT_TRUE(s->UpdateRow("stageranking", "no-such-row", bob, Json{{"stage", 1}}).IsStatus("404"));
  s->SignOut();
  s->GuestForget();
  // Back as Alice through a games account would need a link; read the row directly instead.
  sql::Stmt& q = s->Db().Q("SELECT stage, info FROM rows_stageranking WHERE in_date = ?");
  q.Bind(1, a.rowId);
  ASSERT_EQ(q.Step(), SQLITE_ROW);
  EXPECT_EQ(q.Int(0), 10);
  EXPECT_EQ(q.Text(1), "mine");
  // Ends the read; a SELECT left between steps keeps its read transaction open in SQLite.
  q.Reset();
}

TEST_F(LocalRows, InjectionTextsAreInert) {
  auto s = Open();
  std::string me = NewGuest(*s, "주입");
  // If this were pasted into the SQL text, the quote would end the literal and the rest would run
  // as a statement. Bound as a value it is plain text, and it must come back unchanged at the end.
  const std::string evil = "'); DROP TABLE accounts; --";
  ServiceResult ins = s->InsertRow("UserData", Json{{"LoginData", evil}, {"PlayerData", "\" OR 1=1 --"}});
  ASSERT_TRUE(ins.success);
  // Includes names that really exist in the database, such as accounts and rows_UserData. Only the
  // public table names are accepted, so these get the same 404 as the invented ones.
  const std::vector<std::string> tables{"UserData; DROP TABLE accounts", "rows_UserData", "accounts", "UserData\"",
                                        "sqlite_master", "UserData --"};
  for (const auto& t : tables) {
    EXPECT_TRUE(s->OwnRows(t, Json::object()).IsStatus("404")) << t;
    EXPECT_TRUE(s->InsertRow(t, Json{{"LoginData", "x"}}).IsStatus("404")) << t;
    EXPECT_TRUE(s->UpdateRow(t, ins.rowId, me, Json{{"LoginData", "x"}}).IsStatus("404")) << t;
  }
  // Cells may name only the writable columns. inDate appears in every answer and in_date is its
  // stored form, yet neither can be set by a client.
  const std::vector<std::string> columns{"LoginData\" = 'x', owner = 1 --", "owner", "inDate", "in_date", "updated_ms"};
  for (const auto& c : columns)
    EXPECT_TRUE(s->UpdateRow("UserData", ins.rowId, me, Json{{c, "x"}}).IsStatus("400")) << c;
  // As row ids, codes and board names these texts simply match nothing, hence the 404. The
  // nickname further down fails its character rule instead, hence the 400.
  EXPECT_TRUE(s->UpdateRow("UserData", "' OR '1'='1", me, Json{{"LoginData", "x"}}).IsStatus("404"));
  EXPECT_TRUE(s->CouponUse("' OR '1'='1").IsStatus("404"));
  EXPECT_TRUE(s->MailClaim(MailKind::Admin, "' OR 1=1 --").IsStatus("404"));
  EXPECT_TRUE(s->BoardTop("stage-board' OR '1'='1", 10).IsStatus("404"));
  EXPECT_TRUE(s->NicknameCreate("x'; DROP TABLE accounts;--").IsStatus("400"));
  // Everything still stands and the texts came back as sent.
  ServiceResult rows = s->OwnRows("UserData", Json::object());
  ASSERT_EQ(rows.Rows().size(), 1u);
  EXPECT_EQ(rows.Rows()[0]["LoginData"]["S"], evil);
  EXPECT_EQ(rows.Rows()[0]["PlayerData"]["S"], "\" OR 1=1 --");
  EXPECT_EQ(s->UserInfo().body["row"]["nickname"], "주입");
}

TEST_F(LocalRows, MalformedCellsAndConditionsAreRefusedWithA400) {
  auto s = Open();
  std::string me = NewGuest(*s, "형식");
  ServiceResult ins = s->InsertRow("stageranking", Json{{"stage", 1}, {"info", "{}"}});
  ASSERT_TRUE(ins.success);
  // A cell must have the exact type of its column: no numeric strings, fractions, booleans or null
  // for stage, and no number for info. The unsigned value is above the signed 64-bit maximum, 1025
  // characters are too many for info, and the last two texts are not valid UTF-8.
  const std::vector<Json> bad{
      Json(),
      Json::object(),
      Json::array({1, 2}),
      Json("stage"),
      Json{{"stage", "12"}},
      Json{{"stage", 1.5}},
      Json{{"stage", true}},
      Json{{"stage", nullptr}},
      Json{{"stage", Json::object()}},
      Json{{"stage", uint64_t(18446744073709551615ull)}},
      Json{{"info", 5}},
      Json{{"info", std::string(1025, 'x')}},
      Json{{"info", std::string("ab\xC3")}},
      Json{{"info", std::string("\xED\xA0\x80")}},
  };
  for (const auto& cells : bad) {
    EXPECT_TRUE(s->UpdateRow("stageranking", ins.rowId, me, cells).IsStatus("400")) << DumpJson(cells);
    EXPECT_TRUE(s->InsertRow("damageranking", cells).IsStatus("400")) << DumpJson(cells);
  }
  // Own rows are already limited to the session's account; a condition on the owner is refused,
  // not ignored.
  EXPECT_TRUE(s->OwnRows("stageranking", Json{{"owner", 1}}).IsStatus("400"));
  // Limits must be positive: zero and negative counts are errors and do not mean "no limit".
  EXPECT_TRUE(s->BoardTop("stage-board", 0).IsStatus("400"));
  EXPECT_TRUE(s->MailList(MailKind::Admin, -1).IsStatus("400"));
  // The save cell takes a whole save, and no more than its cap.
  ServiceResult save = s->InsertRow("UserData", Json{{"PlayerData", std::string(512 * 1024, 'a')}});
  EXPECT_TRUE(save.success);
  // The insert above holds exactly 524288 bytes and passes; one byte more is refused, so updating
  // has a cap as well.
  EXPECT_TRUE(s->UpdateRow("UserData", save.rowId, me, Json{{"PlayerData", std::string(512 * 1024 + 1, 'a')}})
                  .IsStatus("400"));
}

TEST_F(LocalRows, CallsWithoutASessionAreBadAccessToken) {
  auto s = Open();
  // Open() initialises the service but signs nobody in. The list is built before the loop starts,
  // so all the calls have been made by the first check, and one message must fit reads, writes and
  // chat alike.
  for (ServiceResult r : {s->UserInfo(), s->OwnRows("UserData", Json::object()), s->InsertRow("UserData", Json{{"LoginData", "x"}}),
                          s->BoardTop("stage-board", 3), s->MailList(MailKind::Admin, 100), s->CouponUse("KWAZ"),
                          s->NicknameCreate("하루"), s->ChatChannelList("Server_01")}) {
    EXPECT_TRUE(r.IsStatus("401"));
    EXPECT_EQ(r.message, "bad bad,accessToken");
  }
  // The version can be asked for without a session, so a client can learn it before signing in.
  EXPECT_TRUE(s->LatestVersion().success);
  EXPECT_EQ(s->LatestVersion().body["version"], "4");
}
