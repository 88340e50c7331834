// The door through which the characters enter a room. (Minimal version: the tap-object side
// fills it in.)
#pragma once
#include "platform/Component.h"

class Obj_Com_Door : public nw::Component {
  NW_COMPONENT_BODY(Obj_Com_Door)

 public:
  // The room was tapped: the characters come in.
  void ButtonAction() {}
};
