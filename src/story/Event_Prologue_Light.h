// A light of the prologue (the sun's glow, the old man's aura): it breathes for ever, shrinking
// and dimming a little and back.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Event_Prologue_Light : public nw::Component {
  NW_COMPONENT_BODY(Event_Prologue_Light)

 public:
  static constexpr float kScale = 0.8f;
  static constexpr float kAlpha = 0.6f;
  static constexpr float kSeconds = 2;

  void Reflect(nw::Reflector&) override {}
  void Start() override;
};
