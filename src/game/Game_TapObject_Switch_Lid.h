// A lid (or flap, or curtain) that flips between two looks at each tap. It starts in the look the
// scene shows (onoff true: DisplayON shown); the state is not saved.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_Switch_Lid : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_Switch_Lid)

 public:
  nw::Ref<nw::GameObject> DisplayON;
  nw::Ref<nw::GameObject> DisplayOFF;
  nw::SoundClip ac_On;   // optional: played when DisplayON gives way to DisplayOFF
  nw::SoundClip ac_Off;  // optional: played when DisplayON comes back
  bool onoff = true;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Push_ActionChange();
};
