// Until the shared rule of the online feature reaches this build, the plain rule's visible
// cases: the log line, the message toast, toast 96 for an unstable server; the token refresh
// and the blocked-account popup belong to the shared rule.
#include "economy/ServiceErrorRule.h"

#include <string>

#include "platform/Log.h"
#include "ui/GlobalToast.h"

void EconomyServiceError(std::string_view label, const platform::ServiceResult& r, bool silent) {
  if (!silent) platform::LogDebug(std::string(label) + " Error Message : " + r.message);
  if (!GlobalToast::instance) return;
  if (!r.HasStatus()) {
    GlobalToast::instance->ShowToast(r.message);
  } else if (r.IsStatus("401") || r.IsStatus("403")) {
    // refresh and blocked account: the shared rule
  } else if (r.IsStatus("408") || r.IsStatus("500") || r.IsStatus("502") || r.IsStatus("503")) {
    GlobalToast::instance->ShowToast(96);
  } else {
    GlobalToast::instance->ShowToast(r.message);
  }
}
