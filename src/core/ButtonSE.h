// Gives the button on the same object a click sound.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class ButtonSE : public nw::Component {
  NW_COMPONENT_BODY(ButtonSE)

 public:
  nw::SoundClip ac_Switch;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
};
