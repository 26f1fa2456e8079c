/*
 * Lights and clears the main menu's notice dots and carries each change on to the parent dots. The
 * only state is whether the dot objects are active: lighting a child lights its parents at once,
 * while clearing one reads its siblings first where it has them.
 */
#include "ui/UIManager.h"

bool UIManager::Lit(int index) const {
  auto* o = obj_MenuNotice[static_cast<size_t>(index)];
  return o && o->activeSelf();
}

void UIManager::Show(int index, bool on) {
  auto* o = obj_MenuNotice[static_cast<size_t>(index)];
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void UIManager::NoticeSet(int index, bool enable) {
  if (index < 0 || index >= static_cast<int>(obj_MenuNotice.size())) return;
  Show(index, enable);
  if (enable) {
    if (index == 3 || index == 4) Show(1, true);
    else if (index >= 5 && index <= 7) Show(2, true);
    else if (index == 11) Show(0, true);
    else if (index == 12) Show(13, true);
    else if (index == 15) Show(9, true);
    else if (index == 8 || index == 16) { Show(9, true); Show(14, true); }
    return;
  }
  switch (index) {
    case 3: if (!Lit(4)) Show(1, false); break;
    case 4: if (!Lit(3)) Show(1, false); break;
    case 5: case 6: case 7:
      if (!(index != 5 && Lit(5)) && !(index != 6 && Lit(6)) && !(index != 7 && Lit(7))) Show(2, false);
      break;
    case 11: Show(0, false); break;
    case 12: Show(13, false); break;
    case 8: case 16: {
      int sibling = index == 8 ? 16 : 8;
      // Dot 14 is settled before 9, which reads it. With 8 and 16 lit, clearing 8 changes no
      // parent; clearing 16 then puts out 14, and 9 unless 15 is lit.
      if (Lit(14) && !Lit(sibling)) Show(14, false);
      if (!Lit(15) && !Lit(14)) Show(9, false);
      break;
    }
    default: break;
  }
}
