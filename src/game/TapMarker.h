// The tap ripple: at every new press of the pointer, anywhere on the screen, a copy of the ripple
// template appears where the finger went down and fades away (TapMarker_Object). One per scene,
// on a screen canvas drawn over everything else; the ripples never take a tap themselves. While
// the game's input blocker holds the taps (a door fading, a scripted moment), the press leaves a
// small hourglass instead, so a tap that does nothing shows why.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class TapMarker : public nw::Component {
  NW_COMPONENT_BODY(TapMarker)

 public:
  static constexpr const char* kCopyName = "TapMarker";

  std::string oMarker;              // prefab of the ripple ("Game/TapRipple")
  std::string oBusyMarker;          // prefab shown while input is blocked; empty: the ripple
  nw::Ref<nw::GameObject> oParent;  // the layer the ripples go into; empty: this object

  void Reflect(nw::Reflector& r) override;
  void Update() override;

 private:
  bool InputBlocked() const;
};
