// The desktop program's game service and games sign-in: the local service in the data folder
// and the desktop user. Without a usable service.db the game still starts; every service call
// then fails, and the title says it cannot connect.
#pragma once
#include <string>

// After Settings are loaded (their data folder set). Returns false when the service could not
// be opened (the reason is logged).
bool InstallLocalOnline();

// The automatic plays: the in-memory stand-ins of the service and the games sign-in, the same in
// every run (a first-time guest each time).
void InstallMemoryOnline();
