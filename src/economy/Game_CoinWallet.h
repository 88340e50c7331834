// The coin count of the game screen's capsule panel: the stored balance, read again twice a
// second while the panel is in the scene, so a coin won from the header's coin tab or spent on a
// draw shows here without its own animation (the header's coin bar plays that).
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/UI.h"

class Game_CoinWallet : public nw::Component {
  NW_COMPONENT_BODY(Game_CoinWallet)

 public:
  static constexpr float kRefreshSeconds = 0.5f;

  nw::Ref<nw::Text> txt_Coin;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows the stored balance.
  void Refresh();
};
