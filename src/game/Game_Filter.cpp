/*
 * Registers the component type, whose behaviour is all inherited from nw::Component.
 */
#include "game/Game_Filter.h"

#include "platform/scene/Reflect.h"

NW_REGISTER_COMPONENT(Game_Filter)
