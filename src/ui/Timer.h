// A marker the scene content puts on objects; it has no behaviour.
#pragma once

#include "platform/scene/Component.h"

class Timer : public nw::Component {
  NW_COMPONENT_BODY(Timer)
};
