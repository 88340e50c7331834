// Frame-by-frame picture from a sprite atlas, looping for as long as its object is active.
//
// `spriteatlas` is the atlas's folder under content/ ("art/ui/sparkle"); its last name is the
// atlas name, so frame 3 is the picture "art/ui/sparkle/sparkle_3". Each cycle shows frame 0 for
// `LoopSpeed` seconds and frames 1 … ImageCount − 1 for `AnimationSpeed` each; the first frame
// shown after creation is 2, and a re-enabled animation carries on from its current frame.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class AtlasAnimationUI : public nw::Component {
  NW_COMPONENT_BODY(AtlasAnimationUI)

 public:
  std::string spriteatlas;
  int ImageCount = 0;
  int imageNo = 1;
  float AnimationSpeed = 0.1f;  // seconds per frame
  float LoopSpeed = 1;          // seconds on frame 0
  nw::Ref<nw::Image> image;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;

  // Picture of a frame.
  std::string FrameName(int frame) const;

 private:
  nw::Co Run();
  nw::CoroutineId running_ = 0;
};
