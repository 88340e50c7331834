// The doors of the eight rooms in the house view, by room number (0 Moon … 5 Dog, 7 crypt; any
// other number the roof room), and their opening animation.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_Doors_Ani : public nw::Component {
  NW_COMPONENT_BODY(Game_Doors_Ani)

 public:
  nw::Ref<nw::GameObject> Door_Moon, Door_Clover, Door_Sun, Door_Leaf, Door_Diamond, Door_Dog,
      Door_Yane, Door_Crypt;

  void Reflect(nw::Reflector& r) override;
  // Plays "Door_Open" on the door's child "Door_Open/Door_Open".
  void OpenDoor(int i);
  nw::GameObject* Doors(int i) const;
};
