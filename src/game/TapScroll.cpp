/*
 * Ties ViewDrag's permission and drag result to two shared M_Static flags.
 */
#include "game/TapScroll.h"

#include "core/M_Static.h"

NW_REGISTER_COMPONENT(TapScroll)

bool TapScroll::Allowed() const {
  return M_Static::bTreasureScroll;
}

void TapScroll::SetDragFlag(bool b) {
  M_Static::bTreasureScrollAction = b;
}
