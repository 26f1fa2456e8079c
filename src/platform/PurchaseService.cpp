/*
 * Runs purchases through an event queue: requests and the player's answers only add events, and
 * Poll later hands them to the listener one by one. A purchase moves from awaiting an answer, to
 * unconfirmed once approved, to confirmed when the listener completes it. The unconfirmed list is
 * what Initialize delivers again, and the file-backed store rewrites its file whenever that list
 * changes. Initialize has to come first, since it supplies the catalogue and the listener, and
 * without a listener Poll leaves the queue untouched.
 */
#include "platform/PurchaseService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/Device.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PurchaseStores.h"

namespace platform {

const char* ReasonName(InitializationFailureReason r) {
  switch (r) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "Unknown";
}

const char* ReasonName(PurchaseFailureReason r) {
  switch (r) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "Unknown";
}

// ---- QueuedStore.

bool QueuedStore::InitializeServices(const std::string&) { return true; }

void QueuedStore::Initialize(std::vector<PurchaseProduct> catalogue, PurchaseListener* listener) {
  catalogue_ = std::move(catalogue);
  listener_ = listener;
  if (failInit_) {
    events_.push_back({Event::InitFailed, {}, {}});
    return;
  }
  // Ready is queued ahead of the old purchases, so the listener hears OnInitialized before any
  // ProcessPurchase from this call.
  events_.push_back({Event::Ready, {}, {}});
  for (const Purchase& p : unconfirmed_) Deliver(p);
}

// The pointer aims into catalogue_, so it is good only until the next Initialize replaces the
// list.
const PurchaseProduct* QueuedStore::WithID(const std::string& id) const {
  for (const PurchaseProduct& p : catalogue_)
    if (p.id == id) return &p;
  return nullptr;
}

// An accepted purchase queues nothing here: it sits in awaiting_ until Approve or Decline. Only
// one can wait at a time, and a refusal is queued as a Failed event rather than reported to the
// caller.
void QueuedStore::InitiatePurchase(const std::string& id) {
  Event e{Event::Failed, {"", id}, PurchaseFailureReason::Unknown};
  if (!awaiting_.empty()) {
    e.reason = PurchaseFailureReason::ExistingPurchasePending;
  } else if (const PurchaseProduct* p = WithID(id); !p || !p->availableToPurchase) {
    e.reason = PurchaseFailureReason::ProductUnavailable;
  } else {
    awaiting_ = id;
    return;
  }
  events_.push_back(e);
}

void QueuedStore::Approve() {
  if (awaiting_.empty()) return;
  Purchase p{NewTransactionId(), awaiting_};
  awaiting_.clear();
  // Recorded and saved before delivery is queued, so a purchase whose event is dropped by Detach
  // is still there for the next Initialize.
  unconfirmed_.push_back(p);
  Saved();
  Deliver(p);
}

void QueuedStore::Decline(PurchaseFailureReason reason) {
  if (awaiting_.empty()) return;
  events_.push_back({Event::Failed, {"", awaiting_}, reason});
  awaiting_.clear();
}

void QueuedStore::Deliver(const Purchase& p) { events_.push_back({Event::Delivered, p, {}}); }

void QueuedStore::ConfirmPendingPurchase(const std::string& txn) {
  auto it = std::find_if(unconfirmed_.begin(), unconfirmed_.end(), [&](const Purchase& p) { return p.transactionId == txn; });
  // An unknown or already confirmed transaction is ignored, so a listener may confirm inside
  // ProcessPurchase and still return Complete.
  if (it == unconfirmed_.end()) return;
  unconfirmed_.erase(it);
  confirmed_.push_back(txn);
  Saved();
}

void QueuedStore::Poll() {
  while (!events_.empty() && listener_) {
    // Copied and popped before the callback, because the listener may queue more events or call
    // Detach, which clears the queue. The loop condition then sees the null listener_ and stops.
    Event e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case Event::Ready: listener_->OnInitialized(this, this); break;
      case Event::InitFailed: listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable); break;
      case Event::Delivered:
        // A Pending answer leaves the purchase in unconfirmed_.
        if (listener_->ProcessPurchase(e.purchase) == ProcessingResult::Complete) ConfirmPendingPurchase(e.purchase.transactionId);
        break;
      case Event::Failed: {
        const PurchaseProduct* p = WithID(e.purchase.productId);
        listener_->OnPurchaseFailed(p ? *p : PurchaseProduct{e.purchase.productId, "", "", "", false}, e.reason);
        break;
      }
    }
  }
}

void QueuedStore::Detach(PurchaseListener* listener) {
  // A late call from an earlier listener must not cut off the one that replaced it.
  if (listener_ != listener) return;
  listener_ = nullptr;
  awaiting_.clear();
  events_.clear();  // what was not heard is delivered again at the next Initialize
}

std::string QueuedStore::NewTransactionId() { return "txn-" + std::to_string(nextTxn_++); }

// ---- LocalTestStore.

LocalTestStore::LocalTestStore(std::string file) : file_(std::move(file)) {
  std::ifstream in(file_, std::ios::binary);
  // No file means no purchases are waiting, which is not an error.
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  std::optional<Json> j = ParseJson(ss.str());
  if (!j || !j->is_array()) {
    LogWarn("Test store: " + file_ + " is unreadable; it is kept and no purchase is delivered from it");
    std::error_code ec;
    // Moved aside because the next Saved would otherwise replace the unreadable contents.
    std::filesystem::rename(file_, file_ + ".damaged", ec);
    return;
  }
  // Entries lacking either text field are skipped and the rest load; Initialize queues them for
  // delivery.
  for (const Json& e : *j)
    if (e.is_object() && e.contains("transactionId") && e["transactionId"].is_string() && e.contains("productId") &&
        e["productId"].is_string())
      unconfirmed_.push_back({e["transactionId"].get<std::string>(), e["productId"].get<std::string>()});
}

// Writes the whole list to a temporary file and renames it over file_, so when the temporary
// cannot be opened or the rename fails, the previous list stays in place.
void LocalTestStore::Saved() {
  Json j = Json::array();
  for (const Purchase& p : unconfirmed_) j.push_back(Json{{"transactionId", p.transactionId}, {"productId", p.productId}});
  std::string tmp = file_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << j.dump();
    if (!out) {
      LogError("Test store: cannot write " + tmp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file_, ec);
  if (ec) LogError("Test store: cannot replace " + file_ + ": " + ec.message());
}

std::string LocalTestStore::NewTransactionId() {
  // Not from the game's seeded random source, which a purchase must not move.
  std::random_device rd;
  // nextTxn_ starts at 1 again in each run, so the time and random parts tell runs apart, while
  // the counter separates ids made within one run.
  return "local-" + std::to_string(Device::NowUnix()) + "-" + std::to_string(rd() % 1000000000u) + "-" +
         std::to_string(nextTxn_++);
}

// ---- The installed service.

namespace {
class UnavailableStore final : public QueuedStore {
 public:
  // Makes Initialize queue InitFailed, so the listener learns of it at the next Poll.
  UnavailableStore() { failInit_ = true; }
};
std::unique_ptr<PurchaseService>& Installed() {
  static std::unique_ptr<PurchaseService> s;
  return s;
}
}  // namespace

PurchaseService& Purchases() {
  // Also covers a null passed to SetPurchases, so the dereference below has an object.
  if (!Installed()) Installed() = std::make_unique<UnavailableStore>();
  return *Installed();
}
// Destroys the previous service, so references obtained from Purchases() before this call must not
// be used afterwards.
void SetPurchases(std::unique_ptr<PurchaseService> service) { Installed() = std::move(service); }

}  // namespace platform
