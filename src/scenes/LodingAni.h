// The running dog of a loading panel: frames "Loding_inu_1", 11, 10 ... 2, 1, 11 ... at 10 fps.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class LodingAni : public nw::Component {
  NW_COMPONENT_BODY(LodingAni)

 public:
  std::string spriteatlas;  // folder of the frames under content/art
  nw::Ref<nw::Image> image;
  int imageNo = 1;  // survives deactivation: the next run continues where this one stopped

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;

 private:
  nw::Co Run();
};
