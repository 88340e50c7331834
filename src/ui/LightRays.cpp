/*
 * Chains two rotation tweens on the ray into one looping sequence and returns it to the caller.
 */
#include "ui/LightRays.h"

#include "platform/scene/GameObject.h"

nw::Sequence TurnForever(nw::GameObject& ray, float half, float seconds) {
  nw::Transform& t = ray.transform();
  nw::Sequence s = nw::DOSequence();
  s.Append(nw::DOLocalRotateZ(t, half, seconds, nw::RotateMode::FastBeyond360));
  s.Append(nw::DOLocalRotateZ(t, 2 * half, seconds, nw::RotateMode::FastBeyond360));
  // With `half` 180 a pass ends at 360 degrees, which looks the same as 0, so a ray that began at
  // 0 starts over without a visible jump.
  s.SetLoops(-1);
  return s;
}
