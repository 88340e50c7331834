// The zoom of the treasure hunt's house view: the whole house or one room (scale 1.7), with a
// back button and a switch that lets the rooms be played without zooming at all.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

class ZoomOut : public nw::Component {
  NW_COMPONENT_BODY(ZoomOut)

 public:
  static constexpr float kRoomScale = 1.7f;
  static constexpr float kBackShownY = -20;
  static constexpr float kBackHiddenY = -150;

  nw::Ref<nw::Button> btn_ZoomOut;  // the back button
  nw::Ref<nw::Button> btn_Zoom;     // the zoom switch
  nw::Ref<nw::Text> txt_Zoom;       // its label, "ON" or "OFF"

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Nothing while the switch is on; otherwise zooms in and swaps the switch for the back button.
  void ZoomIn(float f, float v2_x, float v2_y);
  void ZoomButtonAni(bool b);
  void Push_ZoomReset();
  void ZoomResetHome(float fSpeed);
  void ZoomSwitch();

 private:
  void Label();
  void BackToHouse(float seconds);
  nw::Tween move_, zoom_, back_;
};
