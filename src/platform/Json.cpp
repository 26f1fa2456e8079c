// JSON at the platform boundary: parse errors and invalid UTF-8 never escape as exceptions.
#include "platform/Json.h"

namespace platform {

// Wraps nlohmann::json so that callers work with plain values and never have to catch. ParseJson
// and DumpJson turn a library exception into nullopt or the text "null". The typed readers look
// one key up in an object and hand back the caller's fallback when j is no object, the key is
// missing or the type differs.
std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string DumpJson(const Json& j) {
  try {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const Json::exception&) {
    return "null";
  }
}

std::string JsonString(const Json& j, std::string_view key, std::string_view fallback) {
  if (!j.is_object()) return std::string(fallback);
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

int64_t JsonInt(const Json& j, std::string_view key, int64_t fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number_unsigned()) {  // before is_number_integer, which also holds for unsigned
    uint64_t u = it->get<uint64_t>();
    // Clamps instead of wrapping: 9223372036854775808 comes back as 9223372036854775807, not as a
    // negative number.
    return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  }
  if (it->is_number_integer()) return it->get<int64_t>();
  return fallback;
}

bool JsonBool(const Json& j, std::string_view key, bool fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

}  // namespace platform
