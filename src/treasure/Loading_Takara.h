// A treasure box of the loading panel: waits high above its place, drops in StartTime seconds
// after its first frame and rocks to rest.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

class Loading_Takara : public nw::Component {
  NW_COMPONENT_BODY(Loading_Takara)

 public:
  static constexpr float kStartY = 200;
  float StartTime = 0;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

 private:
  nw::Co Drop();
};
