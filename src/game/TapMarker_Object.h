// One tap ripple: shows imgA, fades it out over 0.3 s, then removes itself. imgB and imgC are
// further pictures a ripple template may carry; they stay as the template has them.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/UI.h"

class TapMarker_Object : public nw::Component {
  NW_COMPONENT_BODY(TapMarker_Object)

 public:
  static constexpr float kFadeSeconds = 0.3f;

  nw::Ref<nw::Image> imgA;
  nw::Ref<nw::Image> imgB;
  nw::Ref<nw::Image> imgC;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
};
