// The bubble over Vizuda in the treasure hunt: the picture of the kind whose box is open and
// waiting for its match ("vizuda_treasure/Emotion/FD_A" ... "FD_G"), none while no box waits.
// It sits on each character area beside Animation_Vizuda_treasure.
#pragma once
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Character_Hukidashi : public nw::Component {
  NW_COMPONENT_BODY(Character_Hukidashi)

 public:
  static constexpr int kBubbles = 7;

  std::array<nw::Ref<nw::GameObject>, kBubbles> FD;  // FD1 ... FD7

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;

  void Reload();
  void HideObj();
  // FD1 ... FD6 for 1 ... 6, FD7 for any other i.
  nw::GameObject* ObjHukidashi(int i) const;
};
