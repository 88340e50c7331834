/*
 * Keeps the shared dog behaviour and sets AreaSizeX once: width 420 gives 200.
 */
#include "story/characters/Animation_Vizuda.h"

NW_REGISTER_COMPONENT(Animation_Vizuda)

void Animation_Vizuda::Reflect(nw::Reflector& r) {
  ReflectCharacter(r, "Vizuda", Vizuda);
}

void Animation_Vizuda::Awake() {
  Animation_Dog::Awake();
  AreaSizeX = (AreaWidth() - 20) * 0.5f;
}
