// Controller of the "boy" child of a character area, driven by action codes. (Minimal version:
// the characters side fills it in.)
#pragma once
#include "platform/Component.h"

class Animation_Boy : public nw::Component {
  NW_COMPONENT_BODY(Animation_Boy)

 public:
  // 90 fades the character out, 91 back in; the other codes start its animations.
  void AniControl(int) {}
  // Makes the character vanish and deactivates its area.
  void ObjectHide() { gameObject().SetActive(false); }
};
