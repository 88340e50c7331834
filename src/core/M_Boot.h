// First object of every scene: creates the persistent manager object (prefab "System/Managers")
// unless it already exists. The splash scene creates it once for the whole run; a scene started
// directly (--scene NAME, tests) gets the same managers, so every scene can be played on its own.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class M_Boot : public nw::Component {
  NW_COMPONENT_BODY(M_Boot)

 public:
  static constexpr const char* kManagersPrefab = "System/Managers";

  void Reflect(nw::Reflector&) override {}
  void Awake() override;
};
