/*
 * Registers Animation_Tensuke with the component system; its methods are inline in the header.
 */
#include "story/Animation_Tensuke.h"

#include "platform/Reflect.h"

NW_REGISTER_COMPONENT(Animation_Tensuke)
