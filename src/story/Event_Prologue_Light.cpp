/*
 * One 2 s sequence scales the object and, if it has a sprite, dims it alongside; Yoyo then plays
 * it backwards, 4 s a breath.
 */
#include "story/Event_Prologue_Light.h"

#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

NW_REGISTER_COMPONENT(Event_Prologue_Light)

void Event_Prologue_Light::Start() {
  nw::Sequence s = nw::DOSequence();
  s.Append(nw::DOScale(transform(), kScale, kSeconds));
  if (auto* sprite = gameObject().GetComponent<nw::SpriteRenderer>())
    s.Join(nw::DOFade(*sprite, kAlpha, kSeconds));
  s.SetLoops(-1, nw::LoopType::Yoyo);
}
