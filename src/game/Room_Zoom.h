// A room's button in the treasure hunt's house view: a tap zooms into the room (unless the zoom
// switch is on), wakes the room's hiding places and lets Vizuda in through the door.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Reflect.h"

class Room_Zoom : public nw::Component {
  NW_COMPONENT_BODY(Room_Zoom)

 public:
  nw::Vec2 v2_ZoomPos;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  // The button's click (also a treasure box tapped before its room is zoomed); ignored after a
  // drag of the view.
  void ButtonAction();
  void TapZoomSend();
  // Wakes every hiding place of the room.
  void ZoomOff();
};
