/*
 * Counts the group's open popups and fades one shared dark layer: in when the count leaves 0, out
 * when the delayed CloseLater takes it from 1 back to 0.
 */
#include "game/PopBgFilter.h"

#include "game/PopFade.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(PopBgFilter)

void PopBgFilter::Reflect(nw::Reflector& r) {
  r.Method("CloseLater", [this] { CloseLater(); });
}

void PopBgFilter::Awake() {
  PopFilter = gameObject().Find("PopFilter");
  canvasGroup = PopFilter ? PopFilter->GetComponent<nw::CanvasGroup>() : nullptr;
}

void PopBgFilter::Filter_Open() {
  if (PopOpenCount == 0) FilterAnimation(true);
  ++PopOpenCount;
}

void PopBgFilter::Filter_Close() {
  // The count drops only after the delay: a popup opened meanwhile takes it from 1 to 2,
  // CloseLater back to 1, and the layer stays.
  Invoke("CloseLater", kCloseDelay);
}

void PopBgFilter::CloseLater() {
  if (PopOpenCount == 1) FilterAnimation(false);
  --PopOpenCount;
}

void PopBgFilter::FilterAnimation(bool b) {
  if (!canvasGroup) return;
  if (b)
    FadeGroupIn(*canvasGroup, 0.3f);
  else
    FadeGroupOut(*canvasGroup, 0.2f);
}
