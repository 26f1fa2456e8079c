// The cloud save's two column texts, described once as a table of slots that both the writer
// (SaveDataManager) and the restore (LoginManager) walk.
//
//   "LoginData"   Msg<string>  {"d":[{"t":[level, exp]}]}
//   "PlayerData"  Msg<string>  d[0] S[0][0..49], S[0][0] a Msg<int> of I[0]..I[23];
//                              d[1] ruby times, d[2] three empty texts, d[3] ad-summon times,
//                              d[4] a Msg<int> of the three 24-hour flags
//
// Each slot names its stored target key and what the restore does with it (Use). The writer
// reads a slot from the live state: the static or field its owner keeps in step with the key
// (loaded from it, written together with it). Only slots whose owner holds no such mirror, or
// that the format defines as the stored value, read the store, through the tamper check.
// Source::Store reads every slot from its key instead: the same text on a player whose state
// is loaded, which the tests hold the live table to. Floats and numbers use the invariant forms
// of platform/Format.
//
// ValidateRow checks a whole row before anything is written: both cells, list counts and
// lengths, level >= 1, amounts as decimal integers, ints within 32 bits, floats that parse.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/Serialization.h"

struct StoredPropertyInfo;

namespace cloudsave {

enum class Use {
  Store,          // written to the key
  PendingLevel,   // iLoadPlayerLevel
  RankOnly,       // DataManager::PLAYER_rank, in memory only
  DeviceKind,     // kept as this device signed in (never taken from the cloud)
  Artifact,       // through the artifact rule (refused while the current value is negative)
  Pending,        // one of the pending amount texts
  Name,           // the key and DataManager::TempPlayerName
  Code,           // the key and DataManager::TempPlayerCode
  Float,          // a float text written to a float key
  ClearOffline,   // not restored; the key becomes the empty text
};

struct Slot {
  int list;   // I[list] or d[0]'s text index for text slots
  int index;
  std::string key;
  Use use;
  const ::StoredPropertyInfo* prop = nullptr;  // the key's descriptor, looked up once
  bool text = false;                           // a text slot S[0][index], not an int slot
};

constexpr std::array<int, 24> kIntListLengths = {89, 7, 8, 7, 4, 6, 7, 12, 12, 7, 2, 8, 6, 3, 14, 14, 24, 24, 24, 24, 7, 4, 4, 4};
constexpr int kTextSlots = 50;
constexpr int kLists = 5;
constexpr std::array<int, kLists> kListLengths = {kTextSlots, 2, 3, 3, 1};

// The int slots I[0][0]..I[23][last], in slot order.
const std::vector<Slot>& IntSlots();
// The text slots S[0][1]..S[0][49], in slot order (S[0][0] is the int lists).
const std::vector<Slot>& TextSlots();
// d[1], d[3] and d[4]'s three flags.
const std::array<const char*, 2>& RubyTimeKeys();
const std::array<const char*, 3>& SummonTimeKeys();
const std::array<const char*, 3>& GachaFlagKeys();
// Pending amount of S[0][k] (k in 5..11 or 13): 0 exp, 1 gold ... 7 medal.
int PendingIndex(int textIndex);

// The column texts from the live state.
std::string BuildLoginData();
enum class Source { Live, Store };
std::string BuildPlayerData(const std::vector<int>* dailyCounts, const std::vector<int>* repeatCounts,
                            Source source = Source::Live);
// Whether the writer reads the slot from live state (false: from its stored key).
bool ReadsLive(const Slot& slot);
// The live value the writer reads for a slot, null where it reads the stored key (or, for the
// quest counts, the quest manager's lists it is handed). For code that seeds a player's state.
int* LiveIntOf(const Slot& slot);
std::string* LiveTextOf(const Slot& slot);
float* LiveFloatOf(const Slot& slot);

// A row whose every value has been checked.
struct ParsedRow {
  int level = 0;
  std::string exp;
  Msg<int> ints;        // I[0]..I[23] (at least)
  Msg<std::string> data;  // d[0]..d[4] (at least)
  Msg<int> flags;       // S[4][0]
};
// The level and experience of "LoginData"; nullopt (and why) when malformed.
struct LoginValues {
  int level = 0;
  std::string exp;
};
std::optional<LoginValues> ParseLoginData(const std::string& text, std::string& why);
std::optional<ParsedRow> ParsePlayerData(const LoginValues& login, const std::string& text, std::string& why);

}  // namespace cloudsave
