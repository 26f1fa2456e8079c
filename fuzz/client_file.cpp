// client.json: a file that loads gives credentials that save and load back the same; a file
// that is refused is kept aside byte for byte (the account's secret is never lost).
#include "FuzzSupport.h"
#include "platform/ClientFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzzing::FreshScratch();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto path = dir / "client.json";
  fuzzing::WriteBytes(path, bytes);
  platform::ClientFile file(path.string());
  platform::ClientCredentials c;
  std::string message;
  if (!file.Load(&c, &message)) {
    fuzzing::Require(!message.empty(), "a refusal says why");
    fuzzing::Require(!fuzzing::fs::exists(path), "a refused file is moved aside");
    int kept = 0;
    for (const auto& e : fuzzing::fs::directory_iterator(dir)) {
      fuzzing::Require(fuzzing::ReadBytes(e.path()) == bytes, "the file kept aside holds the bytes as they were");
      ++kept;
    }
    fuzzing::Require(kept == 1, "exactly one file kept aside");
    return 0;
  }
  fuzzing::Require(file.Save(c, &message), "loaded credentials save");
  platform::ClientCredentials back;
  fuzzing::Require(file.Load(&back, &message), "a saved file loads");
  fuzzing::Require(back.guestId == c.guestId && back.guestSecret == c.guestSecret && back.refreshToken == c.refreshToken,
                   "credentials round-trip through the file");
  return 0;
}
