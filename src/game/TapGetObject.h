// Development aid: logs where each new press lands and the top-most object under it (or the one
// found before, when the press hits nothing). It has no effect on play.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"

class TapGetObject : public nw::Component {
  NW_COMPONENT_BODY(TapGetObject)

 public:
  nw::Ref<nw::GameObject> hitObject;  // the last object hit

  void Update() override;
};
