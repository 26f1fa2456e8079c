// The repeat routine of a held button.
#include "ui/HoldButton.h"

#include "engine/Routine.h"

namespace {
// Repeats a held button's action: Press replaces any earlier routine with Repeat, which runs until
// step returns false or Release stops it.
engine::Routine Repeat(HoldButton* hold, std::function<bool()> step) {
  co_await engine::WaitForSeconds(HoldButton::kDelay);
  for (;;) {
    // Marked before step runs, so the release no longer counts as a plain click even if step ends
    // the hold.
    hold->Repeated();
    if (!step()) co_return;
    co_await engine::WaitForSeconds(HoldButton::kEvery);
    co_await engine::NextFrame{};
  }
}
}  // namespace

void HoldButton::Press(engine::Component& owner, std::function<bool()> step) {
  Release(owner);
  Press();
  if (step) routine_ = owner.StartCoroutine(Repeat(this, std::move(step)));
}

void HoldButton::Release(engine::Component& owner) {
  if (routine_) owner.StopCoroutine(routine_);
  routine_ = 0;
}
