#include "economy/ServiceErrorRule.h"

#include "online/BackendErrorRule.h"

void EconomyServiceError(std::string_view label, const platform::ServiceResult& r, bool silent) {
  BackendErrorRule::Apply(label, r, silent ? BackendErrorRule::Variant::Silent : BackendErrorRule::Variant::Plain);
}
