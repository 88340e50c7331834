// The door of a room in the treasure hunt: on the room's first tap it opens and Vizuda walks in.
#pragma once
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Room_Door : public nw::Component {
  NW_COMPONENT_BODY(Room_Door)

 public:
  nw::Ref<nw::Animator> aDoor;         // the door's animation (optional)
  nw::Ref<nw::GameObject> oCharacter;  // the room's character area
  nw::SoundClip ac_DoorOpen;
  bool bDoorSE = true;

  void Reflect(nw::Reflector& r) override;
  void ButtonAction();
  void DoorSE();
};
