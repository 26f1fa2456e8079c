// The desktop program's game service and games sign-in: the local service in the data folder
// and the desktop user. Without a usable service.db the game still starts; every service call
// then fails, and the title says it cannot connect.
#pragma once
#include <string>

// After Settings are loaded (their data folder set). Returns false when the service could not
// be opened (the reason is logged).
bool InstallLocalOnline();

// What the title must tell once about the service file (moved aside, or not usable); empty
// afterwards.
std::string TakeServiceNotice();

// The two coupons the built-in notices announce, created in the local service of `dataDir` the
// first time the game starts there (an administrator may remove them later):
//   KWAZ       1000 rubies
//   MIRVEK318  3000 rubies and 100000 gold
void CreateNoticeCoupons(const std::string& dataDir);

// The automatic plays: the in-memory stand-ins of the service and the games sign-in, the same in
// every run (a first-time guest each time).
void InstallMemoryOnline();
