// The ladder into a room: a tap brings the room's characters in by climbing, after the characters
// of the room entered before have vanished.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Obj_Com_Lodder : public nw::Component {
  NW_COMPONENT_BODY(Obj_Com_Lodder)

 public:
  nw::Ref<nw::GameObject> oCharacter;  // the characters area placed on the ladder

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void ButtonAction();
};
