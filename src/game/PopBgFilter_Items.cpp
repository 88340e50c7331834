#include "game/PopBgFilter_Items.h"

#include "game/PopFade.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(PopBgFilter_Items)

void PopBgFilter_Items::Reflect(nw::Reflector& r) {
  r.Method("CloseLater", [this] { CloseLater(); });
}

void PopBgFilter_Items::Awake() {
  PopFilter = gameObject().Find("PopFilter");
  canvasGroup = PopFilter ? PopFilter->GetComponent<nw::CanvasGroup>() : nullptr;
}

void PopBgFilter_Items::Filter_Open() {
  // A popup that opens while the last one's filter is about to go keeps the filter up.
  CancelInvoke("CloseLater");
  if (canvasGroup) FadeGroupIn(*canvasGroup, 0.3f);
}

void PopBgFilter_Items::Filter_Close() {
  Invoke("CloseLater", kCloseDelay);
}

void PopBgFilter_Items::CloseLater() {
  if (canvasGroup) FadeGroupOut(*canvasGroup, 0.2f);
}
