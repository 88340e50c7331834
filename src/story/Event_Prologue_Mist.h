// A drifting piece of the prologue (the mists): it sways to local X 15 and back for ever, at a
// pace of its own drawn once.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Event_Prologue_Mist : public nw::Component {
  NW_COMPONENT_BODY(Event_Prologue_Mist)

 public:
  static constexpr float kDriftX = 15;
  static constexpr float kMinSeconds = 3, kMaxSeconds = 5;

  void Reflect(nw::Reflector&) override {}
  void Start() override;
};
