#include "core/ButtonSE.h"

#include "core/M_Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(ButtonSE)

void ButtonSE::Reflect(nw::Reflector& r) {
  r.Field("ac_Switch", ac_Switch);
}

void ButtonSE::Awake() {
  auto* button = gameObject().GetComponent<nw::Button>();
  if (!button) return;
  // The button may outlive this component (it can be removed alone).
  nw::Ref<ButtonSE> self(this);
  button->onClick.AddSideListener([self] {
    if (self) M_Audio::Effect(self->ac_Switch);
  });
}
