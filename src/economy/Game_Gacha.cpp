/*
 * Holds three independent components of the game screen. One shows a badge while the flag under
 * the current capsule key is unset, one runs a countdown in a coroutine, and one shows the stored
 * favourite toy and swings it on a tap.
 */
#include "economy/Game_Gacha.h"

#include "core/M_Data.h"
#include "economy/Capsules.h"
#include "economy/Collect.h"
#include "economy/Gacha_Button_Timer.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_Gacha_Button_Batch)
NW_REGISTER_COMPONENT(Game_Gacha_Timer)
NW_REGISTER_COMPONENT(Game_Favorite)

void Game_Gacha_Button_Batch::Reflect(nw::Reflector& r) {
  r.Field("go_Batch", go_Batch);
  r.Method("Reload", [this] { Reload(); });
}

void Game_Gacha_Button_Batch::Start() {
  Reload();
}

void Game_Gacha_Button_Batch::Reload() {
  if (go_Batch) go_Batch->SetActive(!M_Data::SpeakFlag(capsules::CurrentPopKey()));
}

void Game_Gacha_Timer::Reflect(nw::Reflector& r) {
  r.Field("txt_Timer", txt_Timer);
  r.Field("TimerName", TimerName);
  r.Method("GachaTimer", [this] { GachaTimer(); });
}

void Game_Gacha_Timer::OnEnable() {
  GachaTimer();
}

void Game_Gacha_Timer::GachaTimer() {
  // Ends the earlier countdown first, so enabling again or calling this directly does not leave
  // two loops writing the same text.
  if (countdown_) StopCoroutine(countdown_);
  countdown_ = StartCoroutine(Countdown());
}

nw::Co Game_Gacha_Timer::Countdown() {
  for (;;) {
    const int s = Gacha_Button_Timer::SecondsLeft(TimerName);
    if (!txt_Timer) co_return;
    // Zero is still shown; a negative value hides the text and ends the loop until GachaTimer is
    // called again.
    txt_Timer->gameObject().SetActive(s >= 0);
    if (s < 0) co_return;
    txt_Timer->SetText(Gacha_Button_Timer::TimerText(s));
    co_await nw::Wait(1);
  }
}

void Game_Favorite::Reflect(nw::Reflector& r) {
  r.Field("Area_Goods", Area_Goods);
  r.Field("gr_Chain", gr_Chain);
  r.Field("gr_Toy", gr_Toy);
  r.Field("ac_Key", ac_Key);
  r.Method("TapHolderAnimation", [this] { TapHolderAnimation(); });
}

void Game_Favorite::Start() {
  NW_NEED(M_Data::instance);
  const std::string favorite = M_Data::instance->Data_Favorite();
  // The text "null", not an empty string, stands for no favourite here.
  if (Area_Goods) Area_Goods->SetActive(favorite != "null");
  if (favorite != "null") ShowOnlyToy(gr_Toy.get(), favorite);
}

void Game_Favorite::TapHolderAnimation() {
  TapSwing(gr_Chain.get(), gr_Toy.get(), ac_Key);
}
