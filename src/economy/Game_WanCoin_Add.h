// The coin award after the coin video: a large coin pops up, flies into the coin bar, which has
// slid into view, and is counted there (+1, stored as the award starts); then the bar slides
// away. Plays each time its object becomes active and switches its object off at the end, ready
// for the next award.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class Game_WanCoin_Add : public nw::Component {
  NW_COMPONENT_BODY(Game_WanCoin_Add)

 public:
  static constexpr float kBarAwayX = 100;

  nw::Ref<nw::Image> WanCoin;          // the large coin
  nw::Ref<nw::GameObject> WanCoinBer;  // the coin bar with its CoinCounter

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;

  // Plays the award again.
  void AnimationAction();

 private:
  nw::Co Award();
};
