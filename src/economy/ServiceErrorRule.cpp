/*
 * Passes failed service calls to the shared backend error rule and turns the server's clock answer
 * into a local time, or into nothing.
 */
#include "economy/ServiceErrorRule.h"

#include <string>

#include "online/BackendErrorRule.h"

void EconomyServiceError(std::string_view label, const platform::ServiceResult& r, bool silent) {
  BackendErrorRule::Apply(label, r, silent ? BackendErrorRule::Variant::Silent : BackendErrorRule::Variant::Plain);
}

std::optional<platform::DateTime> ReadServerLocalTime(std::string_view label) {
  platform::ServiceResult r = platform::Service().ServerTime();
  if (!r.IsSuccess()) {
    EconomyServiceError(label, r);
    return std::nullopt;
  }
  // The type is tested before the read because get<std::string> throws on another type. A missing
  // or odd field becomes empty text and is left to the parser.
  std::string utc = r.body.is_object() && r.body.contains("utcTime") && r.body["utcTime"].is_string()
                        ? r.body["utcTime"].get<std::string>()
                        : std::string();
  std::optional<platform::DateTime> t = platform::ServiceTimeToLocal(utc);
  if (!t) EconomyServiceError(label, platform::ServiceResult::Fail(std::nullopt, "bad server time"));
  return t;
}
