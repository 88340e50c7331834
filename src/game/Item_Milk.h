// The milk bottle's close-up (Item_View/Milk_A, Milk_B): its button turns the bottle round, from
// the front to the back and back again.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"

class Item_Milk : public nw::Component {
  NW_COMPONENT_BODY(Item_Milk)

 public:
  nw::Ref<nw::GameObject> oFront, oBack;
  bool bReverse = false;  // the back is shown

  void Reflect(nw::Reflector& r) override;
  void Action();
};
