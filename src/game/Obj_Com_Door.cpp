#include "game/Obj_Com_Door.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(Obj_Com_Door)
