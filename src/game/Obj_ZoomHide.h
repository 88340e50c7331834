// A sprite that covers something in a close-up until it is tapped: it fades in whenever the
// object is shown and fades away on the tap.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/UI.h"

class Obj_ZoomHide : public nw::Component {
  NW_COMPONENT_BODY(Obj_ZoomHide)

 public:
  static constexpr float kFadeSeconds = 0.3f;

  nw::Ref<nw::Graphic> SprObj_a;  // the covering sprite

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;
  void TapHide();
};
