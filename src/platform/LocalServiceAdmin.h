// Administration of the local game service (used by harudan-admin): the latest version, mail to
// one player or to all, coupons, the player list, blocks and maintenance. It writes the same
// service.db the game reads, safely while the game runs (WAL and a busy timeout). Every input is
// checked before it is stored; failures come back as a message and a kind.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ServiceDb.h"

namespace platform {

enum class AdminError { None, BadInput, NotFound, Conflict, Database };
struct AdminStatus {
  AdminError error = AdminError::None;
  std::string message;
  explicit operator bool() const { return error == AdminError::None; }
};

struct AdminPlayer {
  std::string gamerId, nickname, kind;  // kind "guest" or "federated"
  int64_t createdMs = 0;
  bool blocked = false;
};
struct AdminMail {
  std::string inDate, recipient, title, itemIds, itemEas;  // recipient "" = all players
  int64_t expiresMs = 0;
  int claims = 0;
};
struct AdminCoupon {
  std::string code, itemIds, amounts;
  std::optional<int64_t> maxUses, expiresMs;
  int uses = 0;
};

// Reward codes that grant something; mail and coupons carry only these.
bool IsGrantingRewardCode(int code);

class LocalServiceAdmin {
 public:
  static std::unique_ptr<LocalServiceAdmin> Open(const std::string& dataDir, ServiceOpenReport* report = nullptr,
                                                 ServiceClockSource clock = {});
  int LatestVersion();
  AdminStatus SetLatestVersion(int version);
  // recipient: a nickname or gamer id, or empty for every player. itemIds and itemEas are
  // comma-separated lists of the same length (both empty for a mail without items).
  AdminStatus SendMail(const std::string& recipient, const std::string& title, const std::string& content,
                       const std::string& itemIds, const std::string& itemEas, int days, std::string* mailId = nullptr);
  std::vector<AdminMail> Mail();
  AdminStatus CreateCoupon(const std::string& code, const std::string& itemIds, const std::string& amounts,
                           std::optional<int> maxUses, std::optional<int> days);
  std::vector<AdminCoupon> Coupons();
  std::vector<AdminPlayer> Players();
  AdminStatus SetBlocked(const std::string& player, bool blocked);
  AdminStatus SetMaintenance(bool on);
  ServiceDb& Db() { return *db_; }

 private:
  explicit LocalServiceAdmin(std::unique_ptr<ServiceDb> db) : db_(std::move(db)) {}
  std::optional<int64_t> FindPlayer(const std::string& player, AdminStatus* status);
  std::unique_ptr<ServiceDb> db_;
};

// Checks a pair of comma-separated item lists: reward codes that grant, amounts of decimal
// digits (positive), the same count. Both empty is allowed when allowEmpty.
AdminStatus CheckItemLists(const std::string& itemIds, const std::string& amounts, bool allowEmpty);

}  // namespace platform
