#include "economy/WanCoin_Add.h"

#include "economy/CoinCounter.h"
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

// A delayed call rather than a timed sequence: it outlives a switch-off of the object, so the
// coin is always paid and the blocker always lifted.
void WanCoin_Add::Start() {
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
          counter->SendCoin(1);
        if (self->NotTouch) self->NotTouch->SetActive(false);
        if (self->PopCoin) self->PopCoin->SetActive(false);
      });
}
