// The milk bottle's close-up (Item_View/Milk_A, Milk_B): its button turns the bottle round, from
// the front to the back and back again.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Reflect.h"

class Item_Milk : public nw::Component {
  NW_COMPONENT_BODY(Item_Milk)

 public:
  nw::Ref<nw::GameObject> oFront, oBack;
  bool bReverse = false;  // the back is shown

  void Reflect(nw::Reflector& r) override;
  void Action();
};
