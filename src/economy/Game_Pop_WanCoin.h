// The coin popup behind the coin tab: its video button plays a rewarded video, and a video
// watched to its end starts the coin award (GetCoin, a Game_WanCoin_Add) and closes the popup.
// A video that ends without reward only takes the waiting panel away.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_Pop_WanCoin : public nw::Component {
  NW_COMPONENT_BODY(Game_Pop_WanCoin)

 public:
  // Where the game screen keeps the award, for a popup placed without its GetCoin set.
  static constexpr const char* kGetCoinPath = "UI/SafeArea/Header/WanCoin/GetCoin";

  nw::Ref<nw::GameObject> AdPanel;
  nw::Ref<nw::GameObject> GetCoin;
  float adTime = 0;
  bool bAdPlay = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // The video button.
  void AdButtonAction();
};
