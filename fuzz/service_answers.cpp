// The service answers the game reads: board entries, chat bodies, mail items and coupon
// rewards. Any answer reads without a crash; what is read stays in the ranges the screens rely
// on, a chat body written back reads as the same message, and codes and amounts stay paired.
#include <vector>

#include "FuzzSupport.h"
#include "online/ChatManager.h"
#include "online/PostManager.h"
#include "online/RankManager.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "ui/OptionManager.h"

namespace {

// Takes a JSON value of whatever shape, not just real board entries, so FromEntry has to bring
// missing or odd fields into range by itself.
void Board(const platform::Json& entry) {
  RankData d = RankData::FromEntry(entry);
  fuzzing::Require(d.iItemID >= 0 && d.iItemID < 24, "a board's weapon index is one of the 24");
  fuzzing::Require(d.iCostume >= 0 && d.iCostume < 8, "a board's costume index is one of the 8");
  fuzzing::Require(d.biInfoDamage >= platform::BigInteger(0), "a board's damage is not negative");
  // A score of 25 must give a damage of 250000. The product is made in BigInteger, so a large
  // score cannot overflow it.
  fuzzing::Require(d.biDamage == platform::BigInteger(static_cast<long long>(d.iScore)) * platform::BigInteger(10000),
                   "a board's damage is its score in units of 1/10000");
}

// Codes and amounts come back as two parallel lists matched by index, so a difference in length
// would leave an item without its partner.
void Mail(const platform::Json& mail) {
  std::vector<int> codes;
  std::vector<std::string> amounts;
  PostManager::MailItems(mail, codes, amounts);
  fuzzing::Require(codes.size() == amounts.size(), "every mail code has its amount");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::SetLogCapture(true);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // Runs on the raw text before the JSON parse below; a text refused here still goes on to the
  // other readers.
  if (std::optional<ChatData> c = ChatData::Parse(text)) {
    // The limit is in bytes at two per UTF-16 unit: two Hangul syllables count as 4, and so does
    // one emoji outside the basic plane.
    fuzzing::Require(2 * platform::Utf16Length(c->sChat) <= ChatManager::kSendLimitBytes, "a chat text fits the limit");
    std::optional<ChatData> back = ChatData::Parse(c->ToJson());
    fuzzing::Require(back.has_value(), "a chat body written back parses");
    fuzzing::Require(back->sChat == c->sChat && back->sNick == c->sNick && back->sDamage == c->sDamage &&
                         back->iItemID == c->iItemID && back->iRanking == c->iRanking,
                     "a chat body written back reads the same");
  }

  std::optional<platform::Json> j = platform::ParseJson(text);
  if (!j) return 0;
  // The whole value is tried as a single entry first, so scalars and arrays reach both readers
  // too.
  Board(*j);
  Mail(*j);
  std::vector<int> codes;
  std::vector<std::string> counts;
  // A refusal must leave both lists empty, so a caller that ignores the result still has nothing
  // to grant.
  if (OptionManager::CouponRewards(*j, codes, counts))
    fuzzing::Require(codes.size() == counts.size(), "every coupon code has its amount");
  else
    fuzzing::Require(codes.empty() && counts.empty(), "an answer that is not a coupon's grants nothing");
  // Elements of either list go through both readers, whichever one the list was meant for.
  for (const char* list : {"rows", "postList"}) {
    if (!j->is_object()) break;
    auto it = j->find(list);
    if (it == j->end() || !it->is_array()) continue;
    for (const platform::Json& e : *it) {
      Board(e);
      Mail(e);
    }
  }
  if (j->is_array())
    for (const platform::Json& e : *j) {
      Board(e);
      Mail(e);
    }
  return 0;
}
