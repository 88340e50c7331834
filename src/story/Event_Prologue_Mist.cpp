/*
 * Draws a one-way time of 3 to 5 s for each object, so several mists sway out of step.
 */
#include "story/Event_Prologue_Mist.h"

#include "platform/scene/World.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(Event_Prologue_Mist)

void Event_Prologue_Mist::Start() {
  float seconds = world().random().Range(kMinSeconds, kMaxSeconds);
  nw::DOLocalMoveX(transform(), kDriftX, seconds).SetLoops(-1, nw::LoopType::Yoyo);
}
