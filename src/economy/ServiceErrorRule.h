// The economy's one way into the backend error rule: every failed service call of the shop and
// the offline reward goes through here. `silent` sites write no log line.
#pragma once
#include <string_view>

#include "platform/GameService.h"

void EconomyServiceError(std::string_view label, const platform::ServiceResult& result, bool silent = false);
