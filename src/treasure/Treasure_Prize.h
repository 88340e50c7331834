// What a win pays, on the success popup: the dog coin stored at the win, shown as a coin that
// pops in and the player's coin count going up by one.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class Treasure_Prize : public nw::Component {
  NW_COMPONENT_BODY(Treasure_Prize)

 public:
  static constexpr float kDelay = 0.6f;

  nw::Ref<nw::GameObject> imgCoin;  // the coin won
  nw::Ref<nw::Text> txt_Coin;       // the player's coins
  nw::SoundClip acCoin;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;

 private:
  nw::Co Show();
  nw::Tween count_;
};
