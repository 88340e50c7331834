// The treasure hunt's loading panel: a progress bar that fills over 8 s, and the retry slide.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class Loading_Event : public nw::Component {
  NW_COMPONENT_BODY(Loading_Event)

 public:
  nw::Ref<nw::Slider> slider;
  nw::Ref<nw::GameObject> Box1, Box2, Box3;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void FilterPanel(bool b);
};
