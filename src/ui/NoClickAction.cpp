#include "ui/NoClickAction.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(NoClickAction)
