#include "game/Game_BagItem.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(Game_BagItem)
