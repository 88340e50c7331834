#include "economy/WanCoin_Add.h"

#include "core/M_Data.h"
#include "economy/CoinCounter.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(WanCoin_Add)

void WanCoin_Add::Reflect(nw::Reflector& r) {
  r.Field("HeaderCoin", HeaderCoin);
  r.Field("PopCoin", PopCoin);
  r.Field("BarWanCoin", BarWanCoin);
  r.Field("NotTouch", NotTouch);
  r.Method("Flight", [this] { Flight(); });
}

void WanCoin_Add::Awake() {
  if (HeaderCoin) v3CoinPos = HeaderCoin->transform().position();
}

// The coin is paid at once, before its flight. The flight is a delayed call rather than a timed
// sequence: it outlives a switch-off of the object, so the blocker is always lifted.
void WanCoin_Add::Start() {
  if (CoinCounter* counter = BarWanCoin ? BarWanCoin->GetComponent<CoinCounter>() : nullptr)
    counter->Number(counter->CoinReload());
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_AddCoins(1);
  if (NotTouch) NotTouch->SetActive(true);
  Invoke("Flight", kFlightDelay);
}

void WanCoin_Add::Flight() {
  if (!PopCoin) return;
  nw::Transform& coin = PopCoin->transform();
  nw::Ref<WanCoin_Add> self(this);
  nw::DOSequence()
      .Append(nw::DOMove(coin, v3CoinPos, kFlightSeconds))
      .Join(nw::DOScale(coin, nw::Vec3{1, 1, 1}, kFlightSeconds))
      .OnComplete([self] {
        if (!self) return;
        if (CoinCounter* counter =
                self->BarWanCoin ? self->BarWanCoin->GetComponent<CoinCounter>() : nullptr)
          counter->ShowPaid(1);
        if (self->NotTouch) self->NotTouch->SetActive(false);
        if (self->PopCoin) self->PopCoin->SetActive(false);
      });
}
