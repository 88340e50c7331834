/*
 * Opens and closes the popup by running its animation and reporting to the PopBgFilter on the
 * parent object. Opening and closing pass the same animation_ to PlayPopAnimation, so the later
 * call takes over from the earlier one. The filter keeps a plain count, so counted_ pairs the
 * reports: two opens and two closes in a row still add one and take one away.
 */
#include "game/PopContents.h"

#include "core/M_Audio.h"
#include "game/PopBgFilter.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(PopContents)

void PopContents::Reflect(nw::Reflector& r) {
  r.Enum("Open_Type", Open_Type, AnimationTypeNames());
  r.Enum("Close_Type", Close_Type, AnimationTypeNames());
  r.Field("ac_Open", ac_Open);
  r.Field("restPosition", restPosition);
  r.Method("Push_PopOpen", [this] { Push_PopOpen(""); });
  r.Method("Push_PopClose", [this] { Push_PopClose(); });
}

void PopContents::Awake() {
  canvasGroup = gameObject().GetComponent<nw::CanvasGroup>();
}

PopBgFilter* PopContents::ParentFilter() const {
  nw::GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<PopBgFilter>() : nullptr;
}

void PopContents::Push_PopOpen(const std::string& str) {
  if (!ac_Open.empty()) M_Audio::Effect(ac_Open);
  send_string = str;
  gameObject().SetActive(true);
  PlayPopAnimation(gameObject(), canvasGroup.get(), Open_Type, true,
                   {restPosition.x, restPosition.y, transform().localPosition().z}, animation_);
  if (counted_) return;
  if (PopBgFilter* filter = ParentFilter()) {
    filter->Filter_Open();
    // Set only when a filter was found, so a popup without one never reports a close.
    counted_ = true;
  }
}

void PopContents::Push_PopClose() {
  if (counted_) {
    counted_ = false;
    if (PopBgFilter* filter = ParentFilter()) filter->Filter_Close();
  }
  PlayPopAnimation(gameObject(), canvasGroup.get(), Close_Type, false,
                   {restPosition.x, restPosition.y, transform().localPosition().z}, animation_);
}
