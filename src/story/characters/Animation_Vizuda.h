// Vizuda, the boy's dog, in a character area: walks start 9 to 11 s apart. See Animation_Dog.h.
#pragma once
#include "platform/scene/Reflect.h"
#include "story/characters/Animation_Dog.h"

class Animation_Vizuda : public Animation_Dog {
  NW_COMPONENT_BODY(Animation_Vizuda)

 public:
  Animation_Vizuda() : Animation_Dog({.waitMin = 9, .waitMax = 11, .settle = 0}) {}

  nw::Ref<nw::GameObject> Vizuda;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  nw::GameObject* Character() const override { return Vizuda.get(); }
};
