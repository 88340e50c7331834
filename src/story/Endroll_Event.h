// The credits scene "xEndRoll": it opens from white, plays the credits music while the credits
// text rolls up, and the boy, Vizuda and Tensuke bob along as their holders come in one after
// another and later leave. Then it fades to black and moves to the ending "xEnding". It saves
// nothing and plays the same every time, from the roof or from the title.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/Input.h"

class Endroll_Event : public nw::Component {
  NW_COMPONENT_BODY(Endroll_Event)

 public:
  static constexpr int kMusic = 5;
  static constexpr float kRollSeconds = 75;  // the credits text scrolls to its end
  static constexpr float kLength = 106;      // from the start to the move on
  static constexpr const char* kNextScene = "xEnding";

  nw::Ref<nw::GameObject> oBg;
  nw::Ref<nw::GameObject> oCloud;
  nw::Ref<nw::GameObject> grBoy, grVizuda, grTensuke;  // the holders that carry them across
  nw::Ref<nw::GameObject> oBoy, oVizuda, oTensuke;     // the characters inside the holders
  nw::Ref<nw::GameObject> oBlackPanel;                 // a canvas group with a child image "Panel"
  nw::Ref<nw::ScrollRect> scrollrect;                  // the credits text

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

 private:
  nw::Co Roll();
  void PanelColour(nw::Color c);
};
