// The JSON reader: any text either parses or is refused without throwing; what parses dumps to
// a text that parses back to the same value, and dumping that gives the same text.
#include "FuzzSupport.h"
#include "platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<platform::Json> j = platform::ParseJson(text, &error);
  if (!j) {
    fuzzing::Require(!error.empty(), "a refusal names its reason");
    return 0;
  }
  std::string dumped = platform::DumpJson(*j);
  std::optional<platform::Json> back = platform::ParseJson(dumped);
  fuzzing::Require(back.has_value(), "a dump parses back");
  fuzzing::Require(platform::DumpJson(*back) == dumped, "a dump is stable");
  // Typed reads never throw, whatever the shape.
  (void)platform::JsonString(*j, "a");
  (void)platform::JsonInt(*j, "a");
  (void)platform::JsonBool(*j, "a");
  return 0;
}
