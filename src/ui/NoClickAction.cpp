/*
 * Only registers the component type; the class in the header adds no members of its own.
 */
#include "ui/NoClickAction.h"

#include "platform/scene/Reflect.h"

NW_REGISTER_COMPONENT(NoClickAction)
