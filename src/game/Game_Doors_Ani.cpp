/*
 * Maps a room number to its door object and starts the opening animation there. An unassigned
 * door, a missing child or a missing animator makes OpenDoor do nothing.
 */
#include "game/Game_Doors_Ani.h"

#include "platform/anim/Animator.h"

NW_REGISTER_COMPONENT(Game_Doors_Ani)

void Game_Doors_Ani::Reflect(nw::Reflector& r) {
  r.Field("Door_Moon", Door_Moon);
  r.Field("Door_Clover", Door_Clover);
  r.Field("Door_Sun", Door_Sun);
  r.Field("Door_Leaf", Door_Leaf);
  r.Field("Door_Diamond", Door_Diamond);
  r.Field("Door_Dog", Door_Dog);
  r.Field("Door_Yane", Door_Yane);
  r.Field("Door_Crypt", Door_Crypt);
}

nw::GameObject* Game_Doors_Ani::Doors(int i) const {
  switch (i) {
    case 0:
      return Door_Moon.get();
    case 1:
      return Door_Clover.get();
    case 2:
      return Door_Sun.get();
    case 3:
      return Door_Leaf.get();
    case 4:
      return Door_Diamond.get();
    case 5:
      return Door_Dog.get();
    case 7:
      return Door_Crypt.get();
    default:
      // Room 6 has no case of its own and lands here, as would 8 or -1, so a result from Doors
      // does not prove the number valid.
      return Door_Yane.get();
  }
}

void Game_Doors_Ani::OpenDoor(int i) {
  nw::GameObject* door = Doors(i);
  nw::GameObject* open = door ? door->Find("Door_Open/Door_Open") : nullptr;
  if (auto* animator = open ? open->GetComponent<nw::Animator>() : nullptr)
    animator->Play("Door_Open");
}
