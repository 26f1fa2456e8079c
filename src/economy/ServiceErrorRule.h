// The economy's one way into the backend error rule: every failed service call of the shop and
// the offline reward goes through here. `silent` sites write no log line.
#pragma once
#include <optional>
#include <string_view>

#include "platform/GameService.h"

void EconomyServiceError(std::string_view label, const platform::ServiceResult& result, bool silent = false);

// The server's "utcTime" as a local date-time; a failed call or an unparsable answer goes through
// the error rule under `label` and gives nothing.
std::optional<platform::DateTime> ReadServerLocalTime(std::string_view label);
