// The door a room is entered by, tapped from inside the room: the way back out. The door swings
// as it does when the characters come in, and the view goes back to the house, as the back button
// takes it. On the house level the door's button is off with the rest of the room's
// (Game_Zoom_Rooms), so a tap there still falls through to the room and enters it.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Obj_Com_DoorOut : public nw::Component {
  NW_COMPONENT_BODY(Obj_Com_DoorOut)

 public:
  nw::SoundClip ac_DoorOpen;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void ButtonAction();
};
