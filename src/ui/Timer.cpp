#include "ui/Timer.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(Timer)
