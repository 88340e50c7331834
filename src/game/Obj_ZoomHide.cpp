/*
 * Fades SprObj_a between alpha 1 and 0. TapHide leaves the object active, so switching it off and
 * on again brings the cover back through OnEnable.
 */
#include "game/Obj_ZoomHide.h"

#include "platform/time/Tween.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Obj_ZoomHide)

void Obj_ZoomHide::Reflect(nw::Reflector& r) {
  r.Field("SprObj_a", SprObj_a);
  r.Method("TapHide", [this] { TapHide(); });
}

void Obj_ZoomHide::Awake() {
  if (auto* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { TapHide(); });
}

void Obj_ZoomHide::OnEnable() {
  if (SprObj_a) nw::DOFade(*SprObj_a, 1, kFadeSeconds);
}

void Obj_ZoomHide::TapHide() {
  if (SprObj_a) nw::DOFade(*SprObj_a, 0, kFadeSeconds);
}
