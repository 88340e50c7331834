// Dragging of the treasure hunt's house view while its counter runs and no room is zoomed.
#pragma once
#include "game/ViewDrag.h"

class TapScroll : public ViewDrag {
  NW_COMPONENT_BODY(TapScroll)

 public:
  static constexpr float kUpperY = 3;
  static constexpr float kLowerY = -2;

  void Reflect(nw::Reflector& r) override { ViewDrag::Reflect(r); }

 protected:
  Rules rules() const override { return {kUpperY, kLowerY}; }
  bool Allowed() const override;
  void SetDragFlag(bool b) override;
};
