// The turning rays behind something found or won: one endless turn in two half turns (to `half`,
// then to `2 × half` degrees), taken the long way round; each half turn on the default ease, so
// the rays slow into 180 and 360° and set off again. A negative `half` turns the other way.
#pragma once
#include "platform/time/Tween.h"

namespace nw {
class GameObject;
}

nw::Sequence TurnForever(nw::GameObject& ray, float half, float seconds);
