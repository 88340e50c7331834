// A room's button in the house view ("gr_<Room>/btn_RoomZoom"). A tap zooms the house view into
// the room, wakes the room's furniture buttons (its direct children) and lets the characters in
// through the room's door.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Reflect.h"

class Game_Zoom_Rooms : public nw::Component {
  NW_COMPONENT_BODY(Game_Zoom_Rooms)

 public:
  // Local position of the house view while this room is zoomed.
  nw::Vec2 v2_ZoomPos;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  // The button's click; a touch that was a drag of the house view is ignored.
  void ButtonAction();
  void TapZoomSend();
};
