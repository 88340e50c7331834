/*
 * Opens and closes an item popup and passes each call straight on to the PopBgFilter_Items on the
 * parent object. Unlike PopContents it needs no flag to pair the calls, because that filter keeps
 * no count.
 */
#include "game/PopContents_Items.h"

#include "game/PopBgFilter_Items.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(PopContents_Items)

void PopContents_Items::Reflect(nw::Reflector& r) {
  r.Enum("Open_Type", Open_Type, AnimationTypeNames());
  r.Enum("Close_Type", Close_Type, AnimationTypeNames());
  r.Method("Push_PopOpen", [this] { Push_PopOpen(""); });
  r.Method("Push_PopClose", [this] { Push_PopClose(); });
}

void PopContents_Items::Awake() {
  canvasGroup = gameObject().GetComponent<nw::CanvasGroup>();
}

PopBgFilter_Items* PopContents_Items::ParentFilter() const {
  nw::GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<PopBgFilter_Items>() : nullptr;
}

void PopContents_Items::Push_PopOpen(const std::string& str) {
  send_string = str;
  gameObject().SetActive(true);
  // Comes to rest at the middle, x and y 0, and keeps the z it has now.
  PlayPopAnimation(gameObject(), canvasGroup.get(), Open_Type, true,
                   {0, 0, transform().localPosition().z}, animation_);
  if (PopBgFilter_Items* filter = ParentFilter()) filter->Filter_Open();
}

void PopContents_Items::Push_PopClose() {
  // This only schedules the fade-out, so another popup opened within the filter's kCloseDelay
  // cancels it and the layer stays up.
  if (PopBgFilter_Items* filter = ParentFilter()) filter->Filter_Close();
  PlayPopAnimation(gameObject(), canvasGroup.get(), Close_Type, false,
                   {0, 0, transform().localPosition().z}, animation_);
}
