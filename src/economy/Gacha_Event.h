// The capsule screen's controller ("Event"): the series signboards that progress has opened, the
// invisible input blocker of a draw, and the sold-out look of the machine.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/UI.h"

class Gacha_Event : public nw::Component {
  NW_COMPONENT_BODY(Gacha_Event)

 public:
  static inline Gacha_Event* instance = nullptr;

  // Opacity of the draw buttons of a sold-out machine.
  static constexpr float kSoldOutAlpha = 0.3f;

  nw::Ref<nw::GameObject> NoTapFilter;  // full-screen blocker with a transparency group
  nw::Ref<nw::GameObject> imgSoldOut;
  nw::Ref<nw::GameObject> btnFree, btnAd, btnCoin;
  nw::Ref<nw::GameObject> oCapsules;  // the capsules seen in the dome, with a transparency group
  nw::Ref<nw::GameObject> go_Kanban_2, go_Kanban_3;

  ~Gacha_Event() override;
  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Shows (and makes see-through) or hides the blocker.
  void BlackPanel(bool b);
  // Shows the sold-out look when every series open is empty; true when it did.
  bool SoldOutCheck();

  // Sets a draw button's interactable flag and the opacity of its picture.
  static void SetButton(nw::GameObject* button, bool interactable, float alpha);
};
