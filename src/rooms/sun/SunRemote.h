// The Sun room's remote control, close up: its back with the battery cover and two slots, its
// front with the power display, the power key and four channel keys that work the television in
// the room, and the blinking power lamp.
#pragma once
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"

class Obj_Sun_RC_Back : public nw::Component {
  NW_COMPONENT_BODY(Obj_Sun_RC_Back)

 public:
  nw::Ref<nw::GameObject> oBatteryA, oBatteryB, btnCaseL, btnCaseR, btnCover;
  nw::SoundClip ac_CapOpen, ac_CapClose, ac_Battery;
  bool bCover = true;  // the cover is closed
  // How far the cover slides aside to open (the close-up's layout).
  float fCoverOpenX = 50;
  nw::Sequence CoverAni;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void BatteryInL();
  void BatteryInR();
  void CoverMove();

 private:
  struct Slot;
  void PushSlot(const Slot& slot);
  void BatteryView();
};

class Obj_Sun_RC_Front : public nw::Component {
  NW_COMPONENT_BODY(Obj_Sun_RC_Front)

 public:
  static constexpr const char* kTvPath = "Asset/HomeView/gr_Sun/Objects/TV";

  nw::Ref<nw::GameObject> RcFront, RcBack, oPowerHull, oPowerEmpty, oPowerLED;
  nw::Ref<nw::GameObject> oTvPower, oTv1ch, oTv2ch, oTv3ch, oTv4ch;
  // Lit on the remote while the television is on: the close-up hides the set itself.
  nw::Ref<nw::GameObject> oTvLamp;
  nw::SoundClip ac_Power, ac_Channel;
  bool bReverseRC = false;  // the back is up
  bool bTVPower = false;    // the next power press switches the television on

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void PushButtonPower();
  void PushButtonChannel(int n);
  void RC_Reverse();

 private:
  void PowerDisplay();
  bool Powered() const;
  nw::Sequence tvAni_;
};

// The remote's power lamp: goes dark for a moment about once a second.
class Ani_Sun_RcPower : public nw::Component {
  NW_COMPONENT_BODY(Ani_Sun_RcPower)

 public:
  void Start() override;

 private:
  nw::Sequence blink_;
};
