/*
 * Only registers the component type; there is nothing here to run.
 */
#include "ui/Timer.h"

#include "platform/scene/Reflect.h"

NW_REGISTER_COMPONENT(Timer)
