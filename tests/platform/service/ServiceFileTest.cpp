// The service file's damage handling and the desktop games sign-in.
#include <filesystem>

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

TEST_F(ServiceFile, AFileOfANewerVersionIsLeftAloneAndTheGameGetsAnUnavailableService) {
  {
    auto s = Open();
    ASSERT_TRUE(s->GuestSignIn().success);
    sql::Exec(s->Db().db(), "PRAGMA user_version=99");
  }
  std::string before = ReadFile(dir.File("service.db"));
  ServiceOpenReport report;
  auto svc = OpenDefaultGameService(Options(), &report);
  EXPECT_FALSE(report.ok);
  EXPECT_FALSE(report.movedAside);
  EXPECT_NE(report.message.find("newer"), std::string::npos);
  ServiceResult r = svc->GuestSignIn();
  EXPECT_FALSE(r.success);
  EXPECT_FALSE(r.HasStatus());
  EXPECT_EQ(ReadFile(dir.File("service.db")), before);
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
