// A piece of furniture in a room (a direct child of the room's button). In the zoomed room a tap
// zooms further into it and wakes the tap objects inside it (its direct children).
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Reflect.h"

class Game_Zoom_Furniture : public nw::Component {
  NW_COMPONENT_BODY(Game_Zoom_Furniture)

 public:
  // Local position of the house view while this furniture is zoomed.
  nw::Vec2 v2_Pos;
  // The room's characters, faded out so that they do not cover the close-up.
  nw::Ref<nw::GameObject> oArea_Character;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  // The button's click: a tap on the room while the room is not zoomed yet.
  void ButtonAction();
  void TapZoomSend();
  // Switches the buttons of the tap objects inside.
  void ItemShowSwitch(bool b);
};
