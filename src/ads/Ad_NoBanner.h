// The story scenes are watched without the bottom banner: on a scene's object, it hides the
// banner while the object is active and brings it back when the scene ends.
#pragma once
#include "platform/scene/Component.h"

class Ad_NoBanner : public nw::Component {
  NW_COMPONENT_BODY(Ad_NoBanner)

 public:
  void OnEnable() override;
  void OnDisable() override;
};
