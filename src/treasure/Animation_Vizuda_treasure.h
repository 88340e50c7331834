// Vizuda in a room of the treasure hunt, on the room's character area (tagged "Character"; its
// width bounds the walks): walks left and right across the room, 9 to 11 s apart, and comes in by
// the door (code 5) or the ladder (6). Codes: 1 stand, 2 walk, 90 fade out, 91 fade in. The dog
// is the area's child "vizuda_treasure", with its sprite and animator on "Defo".
#pragma once
#include "platform/scene/Reflect.h"
#include "story/characters/Animation_Dog.h"

class Animation_Vizuda_treasure : public Animation_Dog {
  NW_COMPONENT_BODY(Animation_Vizuda_treasure)

 public:
  Animation_Vizuda_treasure() : Animation_Dog({.waitMin = 9, .waitMax = 11, .settle = 0}) {}

  nw::Ref<nw::GameObject> Vizuda;  // found as "vizuda_treasure" when left empty

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  nw::GameObject* Character() const override { return Vizuda.get(); }
};
