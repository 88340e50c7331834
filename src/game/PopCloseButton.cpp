/*
 * On Awake, hooks the click of btn_Close to the Push_PopClose of the PopContents on the same
 * object.
 */
#include "game/PopCloseButton.h"

#include "game/PopContents.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(PopCloseButton)

void PopCloseButton::Reflect(nw::Reflector& r) {
  r.Field("btn_Close", btn_Close);
}

void PopCloseButton::Awake() {
  if (!btn_Close) return;
  // The listener checks this Ref, so a click after the component is gone does nothing.
  nw::Ref<PopCloseButton> self(this);
  btn_Close->onClick.AddListener([self] {
    if (!self) return;
    if (auto* pop = self->gameObject().GetComponent<PopContents>()) pop->Push_PopClose();
  });
}
