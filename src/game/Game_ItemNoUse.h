// An item from the bag tapped onto something that takes no item: the boy says it is no use there,
// so the player can tell "not here" from a tap that missed. One watcher for the whole game screen
// (on the object "Event"): a tap counts when an item is selected and the finger came down on the
// house where nothing takes a tap (a wall, a floor, a furniture's own picture once zoomed in).
// Anything that reacts to the tap itself (a furniture, a lock, a remark, the bag) answers for
// itself, and so do the close-ups' gimmicks; a drag, a blocked screen and an open remark are left
// alone.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class Game_ItemNoUse : public nw::Component {
  NW_COMPONENT_BODY(Game_ItemNoUse)

 public:
  static constexpr const char* kNoUse = "ここでは使えないみたい";

  void Update() override;

 private:
  // Whether a press at this point, as the screen stands now, lands where nothing takes it.
  bool LandsOnNothing(nw::Vec2 px);

  bool armed_ = false;  // the current press counts, if it ends as a tap
  nw::Vec2 pressPx_;
};
