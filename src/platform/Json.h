// JSON helpers over nlohmann::json that never throw past this boundary.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::json;

// nullopt (and the parse error in *error) instead of an exception.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
// Compact dump; invalid UTF-8 is replaced, not thrown.
std::string DumpJson(const Json& j);

// Typed reads that give the fallback on a missing key or another type.
std::string JsonString(const Json& j, std::string_view key, std::string_view fallback = {});
int64_t JsonInt(const Json& j, std::string_view key, int64_t fallback = 0);
bool JsonBool(const Json& j, std::string_view key, bool fallback = false);

}  // namespace platform
