// Marks a filter object of the game screen for the scene content; it has no behaviour.
#pragma once

#include "platform/scene/Component.h"

class Game_Filter : public nw::Component {
  NW_COMPONENT_BODY(Game_Filter)
};
