// The two stand-in stores. Both keep the phone store's order of events: a purchase started now
// is answered later (Poll), a delivered purchase stays unconfirmed until the listener answers
// Complete or confirms it, and unconfirmed purchases are delivered again at every Initialize.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/PurchaseService.h"

namespace platform {

class QueuedStore : public PurchaseService, public PurchaseSheet {
 public:
  PurchaseSheet* Sheet() override { return this; }
  bool InitializeServices(const std::string& environment) override;
  void Initialize(std::vector<PurchaseProduct> catalogue, PurchaseListener* listener) override;
  const PurchaseProduct* WithID(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  void Poll() override;
  void Detach(PurchaseListener* listener) override;

  const PurchaseProduct* Awaiting() const override { return awaiting_.empty() ? nullptr : WithID(awaiting_); }
  void Approve() override;
  void Decline(PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled) override;

  const std::vector<Purchase>& Unconfirmed() const { return unconfirmed_; }
  const std::vector<std::string>& Confirmed() const { return confirmed_; }

 protected:
  virtual void Saved() {}  // unconfirmed purchases changed
  virtual std::string NewTransactionId();
  void Deliver(const Purchase& p);  // queues a delivery (the same transaction may come twice)

  std::vector<PurchaseProduct> catalogue_;
  PurchaseListener* listener_ = nullptr;
  std::vector<Purchase> unconfirmed_;
  std::vector<std::string> confirmed_;
  bool failInit_ = false;
  int nextTxn_ = 1;

 private:
  struct Event {
    enum Kind { Ready, InitFailed, Delivered, Failed } kind;
    Purchase purchase;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
  };
  std::deque<Event> events_;
  std::string awaiting_;
};

// Tests: the test answers each purchase (Approve / Decline) and may deliver any purchase.
class ScriptedPurchaseService final : public QueuedStore {
 public:
  void SetInitializeFails(bool on) { failInit_ = on; }
  // A purchase the store delivers by itself (one made on another start, a duplicate).
  void DeliverPurchase(const Purchase& p) {
    unconfirmed_.push_back(p);
    Deliver(p);
  }
  int initiated = 0;
  void InitiatePurchase(const std::string& id) override {
    ++initiated;
    QueuedStore::InitiatePurchase(id);
  }
};

// Desktop: the window shows a purchase sheet while a purchase awaits the player's answer;
// unconfirmed purchases live in their own file and come again at the next start.
class LocalTestStore final : public QueuedStore {
 public:
  explicit LocalTestStore(std::string file);
  const std::string& File() const { return file_; }

 protected:
  void Saved() override;
  std::string NewTransactionId() override;

 private:
  std::string file_;
};

}  // namespace platform
