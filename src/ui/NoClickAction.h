// Marks a button that deliberately does nothing of its own when tapped: a hit blocker that keeps
// the tap from whatever lies under it, or a probe that the tests listen to. The content check of
// taps accepts a button that carries it; it has no behaviour.
#pragma once

#include "platform/scene/Component.h"

class NoClickAction : public nw::Component {
  NW_COMPONENT_BODY(NoClickAction)
};
