/*
 * Fades imgA to zero alpha and then destroys its own object, or destroys it at once without an
 * imgA.
 */
#include "game/TapMarker_Object.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(TapMarker_Object)

void TapMarker_Object::Reflect(nw::Reflector& r) {
  r.Field("imgA", imgA);
  r.Field("imgB", imgB);
  r.Field("imgC", imgC);
}

void TapMarker_Object::Start() {
  nw::Ref<nw::GameObject> self(&gameObject());
  // Holds a Ref, so nothing happens if the object went away during the fade.
  auto remove = [self] {
    if (self) nw::TheWorld().Destroy(self.get());
  };
  if (!imgA) {
    remove();
    return;
  }
  imgA->gameObject().SetActive(true);
  imgA->SetEnabled(true);
  nw::DOFade(*imgA, 0, kFadeSeconds).OnComplete(remove);
}
