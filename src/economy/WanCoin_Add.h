// A coin award that runs by itself when its object first becomes active: input is blocked, and
// 2 s later a coin flies to the coin icon of the screen's header and is counted (+1) by the
// header's coin counter. The coin is stored at the first frame, before it flies.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Reflect.h"

class WanCoin_Add : public nw::Component {
  NW_COMPONENT_BODY(WanCoin_Add)

 public:
  static constexpr float kFlightDelay = 2;
  static constexpr float kFlightSeconds = 0.5f;

  nw::Ref<nw::GameObject> HeaderCoin;  // the coin icon the coin flies to
  nw::Ref<nw::GameObject> PopCoin;     // the coin that flies
  nw::Ref<nw::GameObject> BarWanCoin;  // the object with the CoinCounter
  nw::Ref<nw::GameObject> NotTouch;    // input blocker while the coin flies
  nw::Vec3 v3CoinPos;                  // world position of HeaderCoin, taken when created

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

 private:
  void Flight();
};
