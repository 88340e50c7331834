// The door through which the boy, Vizuda and Tensuke come into a room. The room's button calls
// ButtonAction when the room is tapped (Game_Zoom_Rooms); the characters of the room entered
// before vanish, and this room's characters walk in through the door. The boy's first entry into
// the dog room (iRoom not 0, speech flag "RoomDog" unset) is his first sight of Tensuke.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

namespace nw {
class Animator;
class World;
}  // namespace nw

class Obj_Com_Door : public nw::Component {
  NW_COMPONENT_BODY(Obj_Com_Door)

 public:
  // Character codes (Animation_Boy, Animation_Vizuda, Animation_Tensuke).

  nw::Ref<nw::Animator> aDoor;         // optional: the door's animation (state "Open")
  nw::Ref<nw::GameObject> oCharacter;  // the characters area placed at this door
  int iRoom = 0;                       // 0: an ordinary door; any other value: the dog room
  nw::SoundClip ac_DoorOpen;
  bool bAction = true;

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  void ButtonAction();
  void DoorAnimation();
  void DoorSE();

  // The boy, Vizuda and Tensuke of every active character area (tag "Character") vanish; each
  // area switches itself off once they have faded.
  static void HideActiveCharacters(nw::World& world);
};
