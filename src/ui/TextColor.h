// Gives the text on its object a fixed colour at its first frame.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class TextColor : public nw::Component {
  NW_COMPONENT_BODY(TextColor)

 public:
  nw::Color cColor;

  void Reflect(nw::Reflector& r) override { r.Field("cColor", cColor); }
  void Start() override;
};
