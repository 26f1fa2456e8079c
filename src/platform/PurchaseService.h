// In-app purchases: what the shop relies on, and no more.
//
//   InitializeServices(environment)   the platform's services, before the purchase service
//   Initialize(catalogue, listener)   consumables by identifier and store; the listener's
//                                     OnInitialized hands over the controller and extensions
//   WithID(id)                        a catalogue product, with its "available" flag
//   InitiatePurchase(id)              starts a purchase; the answer comes later
//   ProcessPurchase / OnPurchaseFailed   the answers, delivered only from inside Poll
//   ConfirmPendingPurchase(txn)       "complete": the store forgets the purchase
// A purchase the listener answers Pending (or one the store could not hear completed) is kept
// and delivered again at the next Initialize, so a purchase is never lost.
//
// Implementations: LocalTestStore (desktop: a purchase sheet the window shows, unconfirmed
// purchases kept in a file), ScriptedPurchaseService (tests).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PurchaseProduct {
  std::string id;
  std::string store;             // "GooglePlay"
  std::string title, price;      // what the sheet shows
  bool availableToPurchase = true;
};

struct Purchase {
  std::string transactionId;
  std::string productId;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
const char* ReasonName(InitializationFailureReason r);
const char* ReasonName(PurchaseFailureReason r);

enum class ProcessingResult { Complete, Pending };

class PurchaseService;

class PurchaseListener {
 public:
  virtual ~PurchaseListener() = default;
  virtual void OnInitialized(PurchaseService* controller, PurchaseService* extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual ProcessingResult ProcessPurchase(const Purchase& purchase) = 0;
  virtual void OnPurchaseFailed(const PurchaseProduct& product, PurchaseFailureReason reason) = 0;
};

// The answer sheet of a store that asks the player inside the game (the desktop and test
// stores): the purchase it waits on, and the player's two answers.
class PurchaseSheet {
 public:
  virtual ~PurchaseSheet() = default;
  // The purchase waiting for the player's answer, or null.
  virtual const PurchaseProduct* Awaiting() const = 0;
  // The player pays: a new transaction, delivered at the next poll.
  virtual void Approve() = 0;
  // The player cancels (or the payment fails).
  virtual void Decline(PurchaseFailureReason reason) = 0;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;
  // The sheet the game draws for this store; null for a store that asks the player itself.
  virtual PurchaseSheet* Sheet() { return nullptr; }
  virtual bool InitializeServices(const std::string& environment) = 0;
  virtual void Initialize(std::vector<PurchaseProduct> catalogue, PurchaseListener* listener) = 0;
  virtual const PurchaseProduct* WithID(const std::string& id) const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  // Delivers what the store has answered since the last poll (called once per frame).
  virtual void Poll() = 0;
  // The listener goes away (the play scene ends).
  virtual void Detach(PurchaseListener* listener) = 0;
};

// The process-wide purchase service; without one installed, a service whose initialisation
// fails (PurchasingUnavailable).
PurchaseService& Purchases();
void SetPurchases(std::unique_ptr<PurchaseService> service);

}  // namespace platform
