// Vizuda's wandering in a room of the treasure hunt. (Minimal version: the treasure-hunt side
// fills it in.)
#pragma once
#include "platform/scene/Component.h"

class Animation_Vizuda_treasure : public nw::Component {
  NW_COMPONENT_BODY(Animation_Vizuda_treasure)

 public:
  // 5 walks in through the door, 90 fades out, 91 back in.
  void AniControl(int) {}
  // Makes Vizuda vanish and deactivates the area.
  void ObjectHide() {}
};
