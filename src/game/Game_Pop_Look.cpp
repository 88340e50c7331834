/*
 * Registers the close-up content; its overrides stand inline in the header.
 */
#include "game/Game_Pop_Look.h"

NW_REGISTER_COMPONENT(Game_Pop_Look)
