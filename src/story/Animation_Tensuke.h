// Controller of the "tensuke" child of a character area, driven by action codes. (Minimal version:
// the characters side fills it in.)
#pragma once
#include "platform/Component.h"

class Animation_Tensuke : public nw::Component {
  NW_COMPONENT_BODY(Animation_Tensuke)

 public:
  // 90 fades the character out, 91 back in; the other codes start its animations.
  void AniControl(int) {}
  // Makes the character vanish and deactivates its area.
  void ObjectHide() { gameObject().SetActive(false); }
};
