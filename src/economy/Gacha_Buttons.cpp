/*
 * Turns a tap on one of three buttons into a stored draw and its show. The free and coin buttons
 * go straight to DrawPaid; the video button starts a rewarded video, and Update draws once its
 * reward is granted. DrawPaid leaves the payment kind and the toy's name in M_Static for the
 * result popup, then starts the coroutines that block taps, turn the handle and open that popup.
 * The drawing_ flag spans all of this, so one draw runs at a time.
 */
#include "economy/Gacha_Buttons.h"

#include "ads/RewardWait.h"
#include "core/M_Analytics.h"
#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "economy/Capsules.h"
#include "economy/CoinCounter.h"
#include "economy/Gacha_Event.h"
#include "game/PopContents.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Gacha_Buttons)

namespace {

void BlackPanel(bool b) {
  NW_NEED(Gacha_Event::instance);
  Gacha_Event::instance->BlackPanel(b);
}

}  // namespace

void Gacha_Buttons::Reflect(nw::Reflector& r) {
  r.Field("PopGet", PopGet);
  r.Field("btnFree", btnFree);
  r.Field("btnAd", btnAd);
  r.Field("btnCoin", btnCoin);
  r.Field("oHandle", oHandle);
  r.Field("oWanCoin", oWanCoin);
  r.Field("oCapsules", oCapsules);
  r.Field("c0", c0);
  r.Field("c1", c1);
  r.Field("c2", c2);
  r.Field("c3", c3);
  r.Field("c4", c4);
  r.Field("c5", c5);
  r.Field("c6", c6);
  r.Field("c7", c7);
  r.Field("acLever", acLever);
  r.Field("AdPanel", AdPanel);
  r.Method("ActionButtonFreePlayCapsuleToy", [this] { ActionButtonFreePlayCapsuleToy(); });
  r.Method("ActionButtonAdPlayCapsuleToy", [this] { ActionButtonAdPlayCapsuleToy(); });
  r.Method("ActionButtonCoinPlayCapsuleToy", [this] { ActionButtonCoinPlayCapsuleToy(); });
}

void Gacha_Buttons::Start() {
  NW_NEED(M_Data::instance);
  if (M_Data::instance->Data_WanCoin() <= 0)
    Gacha_Event::SetButton(btnCoin.get(), false, kLastCoinAlpha);
}

void Gacha_Buttons::ActionButtonFreePlayCapsuleToy() {
  DrawPaid("Free", 0);
}

void Gacha_Buttons::ActionButtonAdPlayCapsuleToy() {
  // Both checks come before the video, so nobody watches one while a draw runs or when no toy is
  // left to win.
  if (drawing_ || capsules::SoldOut()) return;
  BeginRewardedVideo(bAdPlay, AdPanel.get());
}

void Gacha_Buttons::Update() {
  if (PollRewardedVideo(world().time().deltaTime, adTime, bAdPlay, AdPanel.get()) != kRewardGranted)
    return;
  // The video is reported only when its reward became a toy; a refused draw ends here.
  if (!DrawPaid("Ad", 0)) return;
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendAdVideo("Gacha");
}

void Gacha_Buttons::ActionButtonCoinPlayCapsuleToy() {
  if (drawing_) return;
  NW_NEED(M_Data::instance);
  const int coins = M_Data::instance->Data_WanCoin();
  if (coins == 1) Gacha_Event::SetButton(btnCoin.get(), false, kLastCoinAlpha);
  if (!DrawPaid("Coin", 1)) return;
  // Reached only after a successful draw, so the counter shows no coin leaving for a refused one.
  if (oWanCoin) oWanCoin->ShowPaid(-1);
}

bool Gacha_Buttons::DrawPaid(const std::string& paidBy, int coins) {
  if (drawing_) return false;
  const std::string toy = capsules::Draw(world().random(), coins);
  if (toy.empty()) return false;
  drawing_ = true;
  // Both values must be in place before the popup opens: it reads the toy's name when enabled and
  // the payment kind when closed.
  M_Static::sGachaResult = paidBy;
  M_Static::sGoodsName = toy;
  StartCoroutine(DrawSequence());
  return true;
}

nw::Co Gacha_Buttons::DrawSequence() {
  BlackPanel(true);
  StartCoroutine(TurnHandle());
  co_await nw::Wait(kHandleSeconds);
  if (PopGet) PopGet->Push_PopOpen("");
  co_await nw::Wait(1);
  BlackPanel(false);
  drawing_ = false;
}

nw::Co Gacha_Buttons::TurnHandle() {
  for (int step = 1; step <= 4; ++step) {
    if (oHandle)
      nw::DOLocalRotateZ(oHandle->transform(), -90.0f * step, 0.3f, nw::RotateMode::FastBeyond360);
    if (oCapsules) {
      nw::DOSequence()
          .Append(nw::DOLocalMoveY(oCapsules->transform(), 5, 0.15f))
          .Append(nw::DOLocalMoveY(oCapsules->transform(), 0, 0.15f));
    }
    M_Audio::Effect(acLever);
    for (nw::GameObject* c :
         {c0.get(), c1.get(), c2.get(), c3.get(), c4.get(), c5.get(), c6.get(), c7.get()}) {
      if (!c) continue;
      // The side is drawn for each capsule separately, so the dome does not tilt as one block.
      const float angle = world().random().Range(0, 2) == 0 ? 4.0f : -4.0f;
      nw::DOSequence()
          .Append(nw::DOLocalRotateZ(c->transform(), angle, 0.15f))
          .Append(nw::DOLocalRotateZ(c->transform(), 0, 0.15f));
    }
    co_await nw::Wait(1);
  }
  // The handle rests where it started (a full turn), ready for the next draw.
  if (oHandle) oHandle->transform().SetLocalEulerZ(0);
}
