// Lets a slide across a button work as a tap on it, for things a player may try to push aside
// (a battery cover, a picture on the wall). A drag that ends on the button is its click already,
// so only a drag that ends elsewhere is passed on to the button.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Input.h"

class DragAsTap : public nw::Component, public nw::PointerHandler {
  NW_COMPONENT_BODY(DragAsTap)

 public:
  int HandledKinds() const override { return Drag; }
  void OnEndDrag(const nw::PointerEventData& e) override;
};
