// The heart refill of the treasure hunt, a popup: a rewarded video fills the three hearts one by
// one, and the game goes on with the same boxes.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

class Dog_Food : public nw::Component {
  NW_COMPONENT_BODY(Dog_Food)

 public:
  static constexpr const char* kPlacement = "Treasure";

  nw::Ref<nw::GameObject> gr_X, gr_O;  // before the video, and after it
  nw::Ref<nw::GameObject> Heart1, Heart2, Heart3;
  nw::Ref<nw::GameObject> Event;  // the object with Treasure_Event
  nw::Ref<nw::GameObject> NotTouch;
  nw::Ref<nw::GameObject> AdPanel;
  float adTime = 0;
  bool bAdPlay = false;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The video button.
  void AdVideoPlay();
  // The refill without a video.
  void AdView();

 private:
  nw::Co Refill();
};
