// The dimming filter under a group of popups (the PopContents that are its direct children). It
// stays up while any popup of the group is open. Its child "PopFilter" is the dark layer.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/UI.h"

class PopBgFilter : public nw::Component {
  NW_COMPONENT_BODY(PopBgFilter)

 public:
  static constexpr float kCloseDelay = 0.21f;  // lets the closing popup start its animation

  nw::Ref<nw::GameObject> PopFilter;
  nw::Ref<nw::CanvasGroup> canvasGroup;
  int PopOpenCount = 0;  // popups of this group now open

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Filter_Open();
  void Filter_Close();
  // Fades the dark layer in (true) or out.
  void FilterAnimation(bool b);

 private:
  void CloseLater();
};
