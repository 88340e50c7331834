/*
 * Registers Animation_Boy with the component system; its methods are inline in the header.
 */
#include "story/Animation_Boy.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(Animation_Boy)
