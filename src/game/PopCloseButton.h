// Closes the popup on its own object when a button inside it is clicked: for panels made as
// prefabs whose close button already has a job of its own (the settings panel's close stores the
// volumes), so the screen that shows them as a popup can close them too.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class PopCloseButton : public nw::Component {
  NW_COMPONENT_BODY(PopCloseButton)

 public:
  nw::Ref<nw::Button> btn_Close;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
};
