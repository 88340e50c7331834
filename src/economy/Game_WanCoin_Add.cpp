#include "economy/Game_WanCoin_Add.h"

#include "core/M_Data.h"
#include "economy/CoinCounter.h"
#include "game/Game_Event.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(Game_WanCoin_Add)

namespace {
void BlackPanel(bool b) {
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(b);
}
void PayCoin() {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_AddCoins(1);
}
}  // namespace

void Game_WanCoin_Add::Reflect(nw::Reflector& r) {
  r.Field("WanCoin", WanCoin);
  r.Field("WanCoinBer", WanCoinBer);
  r.Method("AnimationAction", [this] { AnimationAction(); });
}

void Game_WanCoin_Add::OnEnable() {
  AnimationAction();
}

void Game_WanCoin_Add::AnimationAction() {
  StopAllCoroutines();
  StartCoroutine(Award());
}

nw::Co Game_WanCoin_Add::Award() {
  BlackPanel(true);
  nw::Transform* coin = WanCoin ? &WanCoin->transform() : nullptr;
  if (WanCoin) {
    WanCoin->gameObject().SetActive(true);
    coin->SetLocalPosition({-85, -185, 0});
    coin->SetLocalScale({2, 2, 1});
    WanCoin->color = nw::Color{1, 1, 1, 0};
  }
  nw::Ref<CoinCounter> counter = WanCoinBer ? WanCoinBer->GetComponent<CoinCounter>() : nullptr;
  if (WanCoinBer) WanCoinBer->transform().SetLocalPosition({0, 0, 0});
  // The bar comes into view with the balance as it is now: coins spent or won on other counters
  // since this screen opened count too. The coin is paid at once, before the animation, so a
  // game stopped meanwhile keeps it; the counter shows it arriving at the end.
  if (counter) counter->Number(counter->CoinReload());
  PayCoin();
  co_await nw::Wait(0.7);

  if (WanCoin) {
    nw::DOSequence()
        .Append(nw::DOFade(*WanCoin, 1, 0.3f))
        .Join(nw::DOScale(*coin, nw::Vec3{3, 3, 1}, 0.3f).SetEase(nw::Ease::OutBack));
  }
  co_await nw::Wait(0.7);

  if (WanCoin) {
    nw::DOSequence()
        .Append(nw::DOLocalMove(*coin, {0, 0, 0}, 0.7f))
        .Join(nw::DOScale(*coin, nw::Vec3{1, 1, 1}, 0.7f));
  }
  co_await nw::Wait(0.7);

  if (counter) counter->ShowPaid(1);
  if (WanCoin) WanCoin->gameObject().SetActive(false);
  co_await nw::Wait(0.5);

  if (WanCoinBer) nw::DOLocalMoveX(WanCoinBer->transform(), kBarAwayX, 0.7f);
  BlackPanel(false);
  co_await nw::Wait(0.1);

  gameObject().SetActive(false);
}
