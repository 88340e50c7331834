/*
 * Sets up the shared dog behaviour for a treasure room, with the walking half-width taken from the
 * area's width.
 */
#include "treasure/Animation_Vizuda_treasure.h"

#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(Animation_Vizuda_treasure)

void Animation_Vizuda_treasure::Reflect(nw::Reflector& r) {
  ReflectCharacter(r, "Vizuda", Vizuda);
}

void Animation_Vizuda_treasure::Awake() {
  // Filled before the base Awake, so Character() already has the dog there.
  if (!Vizuda)
    if (nw::Transform* dog = transform().Find("vizuda_treasure")) Vizuda = &dog->gameObject();
  Animation_Dog::Awake();
  AreaSizeX = (AreaWidth() - 20) * 0.5f;
}
