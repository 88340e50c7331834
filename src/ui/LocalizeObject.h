// Switches between the Japanese and the non-Japanese version of an object by the device's
// language, at its first frame. On other languages both stay as the scene has them.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class LocalizeObject : public nw::Component {
  NW_COMPONENT_BODY(LocalizeObject)

 public:
  nw::Ref<nw::GameObject> obj_EN;
  nw::Ref<nw::GameObject> obj_JP;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
};
