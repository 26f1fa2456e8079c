// The cloud-save row format: the two cells "LoginData" and "PlayerData" (the input holds them
// apart at its first zero byte). A row that is accepted satisfies every rule the restore relies
// on, and the list text written back from it reads as the same row.
#include "FuzzSupport.h"
#include "online/CloudSaveFormat.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::SetLogCapture(true);  // the readers warn about every malformed text
    return true;
  }();
  (void)quiet;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t cut = all.find('\0');
  std::string loginText(all.substr(0, cut));
  std::string playerText(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1));
  std::string why;
  std::optional<cloudsave::LoginValues> login = cloudsave::ParseLoginData(loginText, why);
  if (!login) {
    fuzzing::Require(!why.empty(), "a refused login cell says why");
    return 0;
  }
  fuzzing::Require(login->level >= 1, "an accepted level is at least 1");
  fuzzing::Require(!login->exp.empty(), "an accepted experience is a number");
  why.clear();
  std::optional<cloudsave::ParsedRow> row = cloudsave::ParsePlayerData(*login, playerText, why);
  if (!row) {
    fuzzing::Require(!why.empty(), "a refused player cell says why");
    return 0;
  }
  fuzzing::Require(row->data.d.size() >= static_cast<size_t>(cloudsave::kLists), "every list is there");
  for (size_t j = 0; j < cloudsave::kListLengths.size(); ++j)
    fuzzing::Require(row->data.d[j].t.size() >= static_cast<size_t>(cloudsave::kListLengths[j]), "no list is short");
  fuzzing::Require(row->ints.d.size() >= cloudsave::kIntListLengths.size(), "every int list is there");
  for (size_t l = 0; l < cloudsave::kIntListLengths.size(); ++l)
    fuzzing::Require(row->ints.d[l].t.size() >= static_cast<size_t>(cloudsave::kIntListLengths[l]), "no int list is short");
  fuzzing::Require(row->ints.d[0].t[7] >= 1, "the stored level is at least 1");
  fuzzing::Require(row->flags.d.size() >= 1 && row->flags.d[0].t.size() >= 3, "the three flags are there");

  // Written back and read again: the same row.
  std::optional<cloudsave::ParsedRow> again = cloudsave::ParsePlayerData(*login, row->data.ToJson(), why);
  fuzzing::Require(again.has_value(), "a row written back is accepted");
  fuzzing::Require(again->data.ToJson() == row->data.ToJson(), "the lists read back the same");
  fuzzing::Require(again->ints.ToJson() == row->ints.ToJson(), "the int lists read back the same");
  fuzzing::Require(again->flags.ToJson() == row->flags.ToJson(), "the flags read back the same");
  return 0;
}
