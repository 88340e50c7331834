/*
 * Plays the prize display each time the object is enabled. The coins are already stored by then,
 * so this only animates from Treasure_Event::iCoinBefore to the stored total.
 */
#include "treasure/Treasure_Prize.h"

#include <string>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "treasure/Treasure_Event.h"

NW_REGISTER_COMPONENT(Treasure_Prize)

void Treasure_Prize::Reflect(nw::Reflector& r) {
  r.Field("imgCoin", imgCoin);
  r.Field("txt_Coin", txt_Coin);
  r.Field("acCoin", acCoin);
}

void Treasure_Prize::OnEnable() {
  StartCoroutine(Show());
}

nw::Co Treasure_Prize::Show() {
  NW_CO_NEED(M_Data::instance);
  const int now = M_Data::instance->Data_WanCoin();
  Treasure_Event* ev = Treasure_Event::Find(world());
  // Without a controller both numbers are equal and the count stands still.
  const int before = ev ? ev->iCoinBefore : now;
  if (txt_Coin) txt_Coin->SetText(std::to_string(before));
  // Scaled to nothing before the wait, so the coin stays unseen until it pops in.
  if (imgCoin) imgCoin->transform().SetLocalScale({0, 0, 1});
  co_await nw::Wait(kDelay);
  M_Audio::Effect(acCoin);
  if (imgCoin)
    nw::DOScale(imgCoin->transform(), nw::Vec3{1, 1, 1}, 0.4f).SetEase(nw::Ease::OutBack);
  if (txt_Coin) {
    nw::Ref<nw::Text> text = txt_Coin;
    int shown = before;
    // Ends a count left from an earlier showing, so two tweens don't write the same text.
    count_.Kill();
    count_ = nw::DOInt([shown]() mutable { return shown; },
                       [text](int v) {
                         if (text) text->SetText(std::to_string(v));
                       },
                       now, 0.4f, this);
  }
}
