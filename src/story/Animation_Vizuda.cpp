/*
 * Registers Animation_Vizuda with the component system and defines nothing else.
 */
#include "story/Animation_Vizuda.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(Animation_Vizuda)
