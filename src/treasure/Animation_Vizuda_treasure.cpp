#include "treasure/Animation_Vizuda_treasure.h"

#include "platform/scene/Reflect.h"

NW_REGISTER_COMPONENT(Animation_Vizuda_treasure)
