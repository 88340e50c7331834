/*
 * Works a remote control and the television it switches. The back puts batteries into two slots
 * and takes them out, and saves what each slot holds. The front reads that saved text and a few
 * story flags to choose its power display and to decide whether its keys respond. Neither side
 * calls the other: a charged battery put in at the back sets its slot's flag, and the power and
 * channel keys work once both flags are set. Turning the remote back to its front draws the power
 * display again, so a change made at the back shows there.
 */
#include "rooms/sun/SunRemote.h"

#include <string>

#include "core/M_Data.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"
#include "rooms/sun/SunRoom.h"

NW_REGISTER_COMPONENT(Obj_Sun_RC_Back)
NW_REGISTER_COMPONENT(Obj_Sun_RC_Front)
NW_REGISTER_COMPONENT(Ani_Sun_RcPower)

using tapobj::SetShown;
using tapobj::StoryFlag;

// --- Obj_Sun_RC_Back ----------------------------------------------------------------------------

struct Obj_Sun_RC_Back::Slot {
  nw::Ref<nw::GameObject> button;
  const char* commons;  // the item in the slot
  names::Story locked;  // set when a charged battery went in for good
  bool soundOnTakeOut;
};

void Obj_Sun_RC_Back::Reflect(nw::Reflector& r) {
  r.Field("oBatteryA", oBatteryA);
  r.Field("oBatteryB", oBatteryB);
  r.Field("btnCaseL", btnCaseL);
  r.Field("btnCaseR", btnCaseR);
  r.Field("btnCover", btnCover);
  r.Field("ac_CapOpen", ac_CapOpen);
  r.Field("ac_CapClose", ac_CapClose);
  r.Field("ac_Battery", ac_Battery);
  r.Field("bCover", bCover);
  r.Field("fCoverOpenX", fCoverOpenX);
  r.Method("BatteryInL", [this] { BatteryInL(); });
  r.Method("BatteryInR", [this] { BatteryInR(); });
  r.Method("CoverMove", [this] { CoverMove(); });
}

// Only the slot's flag is saved, not the state of its button, so a slot closed for good by
// PushSlot has to be switched off again here.
void Obj_Sun_RC_Back::Start() {
  BatteryView();
  if (StoryFlag("RcCaseL")) sun::SetButton(btnCaseL, false);
  if (StoryFlag("RcCaseR")) sun::SetButton(btnCaseR, false);
}

void Obj_Sun_RC_Back::BatteryInL() {
  // Taking a battery out of the left slot makes no sound; the right slot's does.
  PushSlot({btnCaseL, "RC_Case_L", "RcCaseL", false});
}

void Obj_Sun_RC_Back::BatteryInR() {
  PushSlot({btnCaseR, "RC_Case_R", "RcCaseR", true});
}

// The saved text of the slot decides what a tap does: with "null" the selected battery goes in,
// with anything else the battery comes out into the bag.
void Obj_Sun_RC_Back::PushSlot(const Slot& slot) {
  const std::string held = sun::Commons(slot.commons);
  const std::string selected = Game_BagItem::sssSelectItem;
  NW_NEED(M_Data::instance);
  M_Data& data = *M_Data::instance;
  if (held == "null") {
    // Plays ahead of the test on the selected item, so a tap on an empty slot is heard even when
    // nothing goes in.
    tapobj::PlaySE(ac_Battery);
    const bool empty = selected == "Battery_A_e" || selected == "Battery_B_e";
    const bool charged = selected == "Battery_A_h" || selected == "Battery_B_h";
    if (!empty && !charged) return;
    {
      // A charged battery stays in for good: its slot's flag goes with it.
      M_Data::Step step;
      data.Save_Commons(slot.commons, selected);
      data.Save_UseItem(charged ? slot.locked : names::Story(""), selected);
    }
    NW_NEED(Game_Event::instance);
    Game_Event::instance->BagItemRemove();
    BatteryView();
    // With the button off, a charged battery can't reach the taking-out part below, which hands
    // back uncharged items only.
    if (charged) sun::SetButton(slot.button, false);
    return;
  }
  NW_NEED(Game_Event::instance);
  // Checked before anything is changed: if the bag can't take the battery, it stays in the slot.
  if (!Game_Event::instance->BagEmptyCheck(false)) return;
  {
    // The battery in the bag and the emptied slot are saved together; one without the other would
    // double the battery or lose it.
    M_Data::Step step;
    Game_Event::instance->BagItemAdd(held == "Battery_A_e" ? names::Item("Battery_A_e")
                                                           : names::Item("Battery_B_e"));
    data.Save_Commons(slot.commons, "null");
  }
  BatteryView();
  if (slot.soundOnTakeOut) tapobj::PlaySE(ac_Battery);
}

// Draws from the saved slots, so it has to run after Save_Commons. Passing false leaves the look
// to the item's own name: "Battery_A_h" shows charged, "Battery_A_e" does not.
void Obj_Sun_RC_Back::BatteryView() {
  sun::ShowBattery(oBatteryA, sun::Commons("RC_Case_L"), false);
  sun::ShowBattery(oBatteryB, sun::Commons("RC_Case_R"), false);
}

void Obj_Sun_RC_Back::CoverMove() {
  if (!btnCover) return;
  tapobj::PlaySE(bCover ? ac_CapOpen : ac_CapClose);
  sun::SetButton(btnCover, false);
  nw::Transform& t = btnCover->transform();
  nw::Ref<nw::GameObject> cover = btnCover;
  // The button comes back after the 0.1 s turn, before the 0.2 s slide is over, so a quick second
  // tap can arrive in mid-slide. Killing the running sequence keeps two slides from pulling at the
  // same transform.
  CoverAni.Kill();
  CoverAni = nw::DOSequence();
  CoverAni.Append(nw::DOLocalMoveX(t, bCover ? fCoverOpenX : 0, 0.2f));
  CoverAni.Join(
      nw::DOLocalRotateZ(t, bCover ? -8 : 0, 0.1f).SetEase(nw::Ease::OutQuint).OnComplete([cover] {
        sun::SetButton(cover, true);
      }));
  bCover = !bCover;
}

// --- Obj_Sun_RC_Front ---------------------------------------------------------------------------

void Obj_Sun_RC_Front::Reflect(nw::Reflector& r) {
  r.Field("RcFront", RcFront);
  r.Field("RcBack", RcBack);
  r.Field("oPowerHull", oPowerHull);
  r.Field("oPowerEmpty", oPowerEmpty);
  r.Field("oPowerLED", oPowerLED);
  r.Field("oTvLamp", oTvLamp);
  r.Field("ac_Power", ac_Power);
  r.Field("ac_Channel", ac_Channel);
  r.Field("bReverseRC", bReverseRC);
  r.Method("PushButtonPower", [this] { PushButtonPower(); });
  // n is captured by value, so each registered name keeps its own channel number after the loop
  // has moved on.
  for (int n = 1; n <= 4; ++n)
    r.Method(("PushButtonChannel" + std::to_string(n)).c_str(),
             [this, n] { PushButtonChannel(n); });
  r.Method("RC_Reverse", [this] { RC_Reverse(); });
}

// The television belongs to the room and not to this close-up, so it is looked up by path. If it
// isn't found, the channel references stay empty and the power key does nothing.
void Obj_Sun_RC_Front::Awake() {
  oTvPower = world().FindByPath(kTvPath);
  if (!oTvPower) return;
  oTv1ch = oTvPower->Find("sun_tv_1ch");
  oTv2ch = oTvPower->Find("sun_tv_2ch");
  oTv3ch = oTvPower->Find("sun_tv_3ch");
  oTv4ch = oTvPower->Find("sun_tv_4ch");
}

// Takes the state from the set itself each time the close-up is shown: a set that is on gives
// false, so the next press switches it off. A set that wasn't found counts as off.
void Obj_Sun_RC_Front::OnEnable() {
  bTVPower = !(oTvPower && oTvPower->activeSelf());
  SetShown(oTvLamp, !bTVPower);
}

void Obj_Sun_RC_Front::Start() {
  PowerDisplay();
}

void Obj_Sun_RC_Front::PowerDisplay() {
  SetShown(oPowerEmpty, false);
  SetShown(oPowerHull, false);
  SetShown(oPowerLED, false);
  if (sun::Commons("RC_Case_L") == "null" || sun::Commons("RC_Case_R") == "null") return;
  // These flags are set when a battery goes into the charger, which gives it back only as a
  // charged one. Both slots filled with one flag missing therefore shows the empty sign.
  if (!StoryFlag("ChargeBatteryL") || !StoryFlag("ChargeBatteryR")) {
    SetShown(oPowerEmpty, true);
    return;
  }
  SetShown(oPowerHull, true);
  SetShown(oPowerLED, true);
  gimmick::SaveStory("RcPowerOn");
}

// Uses the flags saved at the back, so the keys respond as soon as both charged batteries are in,
// whether or not PowerDisplay has run since.
bool Obj_Sun_RC_Front::Powered() const {
  return StoryFlag("RcCaseL") && StoryFlag("RcCaseR");
}

void Obj_Sun_RC_Front::PushButtonPower() {
  if (!Powered() || !oTvPower) return;
  tapobj::PlaySE(ac_Power);
  nw::Transform& t = oTvPower->transform();
  tvAni_.Kill();
  tvAni_ = nw::DOSequence();
  // The set has to be active before it can be seen growing: from nothing to a flat line of full
  // width, then to full height, 0.2 s in all. Switching off goes the other way, height first and
  // then width.
  if (bTVPower) {
    oTvPower->SetActive(true);
    t.SetLocalScale({0, 0, 1});
    tvAni_.Append(nw::DOScale(t, nw::Vec3{1, 0, 1}, 0.1f));
    tvAni_.Append(nw::DOScale(t, nw::Vec3{1, 1, 1}, 0.1f));
  } else {
    nw::Ref<nw::GameObject> tv = oTvPower;
    tvAni_.Append(nw::DOScale(t, nw::Vec3{t.localScale().x, 0.1f, 1}, 0.1f));
    tvAni_.Append(nw::DOScale(t, nw::Vec3{0, 0.1f, 1}, 0.1f));
    // Hidden only after the shrinking has been seen. A press during those 0.2 s kills this
    // sequence, so a set just switched on again isn't hidden late.
    tvAni_.AppendCallback([tv] {
      if (tv) tv->SetActive(false);
    });
  }
  SetShown(oTvLamp, bTVPower);
  bTVPower = !bTVPower;
}

// Channel n stands at index n - 1, so key 3 shows channels[2]. The four are hidden first, which
// leaves one picture at a time.
void Obj_Sun_RC_Front::PushButtonChannel(int n) {
  if (!Powered()) return;
  tapobj::PlaySE(ac_Channel);
  const std::array<nw::Ref<nw::GameObject>, 4> channels = {oTv1ch, oTv2ch, oTv3ch, oTv4ch};
  for (const auto& ch : channels) SetShown(ch, false);
  if (n >= 1 && n <= 4) {
    SetShown(channels[static_cast<size_t>(n - 1)], true);
  } else {
    SetShown(oTvPower, true);
    SetShown(oTvLamp, true);
  }
}

// bReverseRC still describes the side shown before the turn: true means the back was up, so the
// front appears and its display is drawn again from the batteries now in place.
void Obj_Sun_RC_Front::RC_Reverse() {
  SetShown(RcFront, bReverseRC);
  SetShown(RcBack, !bReverseRC);
  if (bReverseRC) PowerDisplay();
  bReverseRC = !bReverseRC;
}

// --- Ani_Sun_RcPower ----------------------------------------------------------------------------

void Ani_Sun_RcPower::Start() {
  auto* image = gameObject().GetComponent<nw::Image>();
  if (!image) return;
  // One round takes a second: 0.1 s fading out, 0.8 s dark and 0.1 s fading in, repeated without
  // end.
  blink_ = nw::DOSequence();
  blink_.Append(nw::DOFade(*image, 0, 0.1f));
  blink_.AppendInterval(0.8f);
  blink_.Append(nw::DOFade(*image, 1, 0.1f));
  blink_.SetLoops(-1).SetDelay(0.7f);
}
