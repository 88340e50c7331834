#include "ui/AtlasAnimationUI.h"

#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(AtlasAnimationUI)

void AtlasAnimationUI::Reflect(nw::Reflector& r) {
  r.Field("spriteatlas", spriteatlas);
  r.Field("ImageCount", ImageCount);
  r.Field("imageNo", imageNo);
  r.Field("AnimationSpeed", AnimationSpeed);
  r.Field("LoopSpeed", LoopSpeed);
}

void AtlasAnimationUI::Awake() {
  image = gameObject().GetComponent<nw::Image>();
}

void AtlasAnimationUI::OnEnable() {
  // Re-enabling only the component would otherwise leave the old loop running beside a new one.
  if (running_) StopCoroutine(running_);
  running_ = StartCoroutine(Run());
}

std::string AtlasAnimationUI::FrameName(int frame) const {
  const size_t slash = spriteatlas.find_last_of('/');
  const std::string atlas =
      slash == std::string::npos ? spriteatlas : spriteatlas.substr(slash + 1);
  return spriteatlas + "/" + atlas + "_" + std::to_string(frame);
}

nw::Co AtlasAnimationUI::Run() {
  while (true) {
    ++imageNo;
    float wait = AnimationSpeed;
    // ">=": a frame number past the count (a smaller count set later) still wraps round.
    if (imageNo >= ImageCount) {
      imageNo = 0;
      wait = LoopSpeed;
    }
    if (image) image->sprite.name = FrameName(imageNo);
    co_await nw::Wait(wait);
  }
}
