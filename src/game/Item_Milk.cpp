/*
 * With bReverse false, Action hides oFront, shows oBack and sets the flag; the next call undoes
 * all three.
 */
#include "game/Item_Milk.h"

#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(Item_Milk)

void Item_Milk::Reflect(nw::Reflector& r) {
  r.Field("oFront", oFront);
  r.Field("oBack", oBack);
  r.Field("bReverse", bReverse);
  r.Method("Action", [this] { Action(); });
}

void Item_Milk::Action() {
  if (oFront) oFront->SetActive(bReverse);
  if (oBack) oBack->SetActive(!bReverse);
  bReverse = !bReverse;
}
