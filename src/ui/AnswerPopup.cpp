/*
 * Queues popups as they are shown and later moves those still visible to the end of their
 * siblings, in that order.
 */
#include "ui/AnswerPopup.h"

#include <algorithm>

namespace Widgets {

void RaiseOnShow::OnEnable() {
  // Dropping first keeps one entry per popup, placed by its latest showing.
  Drop();
  pending_.push_back(this);
}

void RaiseOnShow::Drop() { std::erase(pending_, this); }

void RaiseOnShow::RaisePending() {
  if (pending_.empty()) return;
  for (RaiseOnShow* p : pending_)
    if (p->gameObject->activeInHierarchy()) p->gameObject->SetAsLastSibling();
  pending_.clear();
}

void RaiseWhenShown(engine::GameObject* popup) {
  if (popup && !popup->GetComponent<RaiseOnShow>()) popup->AddComponent<RaiseOnShow>();
}

}  // namespace Widgets
