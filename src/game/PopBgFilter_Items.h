// The dimming filter under the get-item popups (the PopContents_Items that are its direct
// children). Its child "PopFilter" is the dark layer.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/UI.h"

class PopBgFilter_Items : public nw::Component {
  NW_COMPONENT_BODY(PopBgFilter_Items)

 public:
  static constexpr float kCloseDelay = 0.2f;

  nw::Ref<nw::GameObject> PopFilter;
  nw::Ref<nw::CanvasGroup> canvasGroup;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Filter_Open();
  void Filter_Close();

 private:
  void CloseLater();
};
