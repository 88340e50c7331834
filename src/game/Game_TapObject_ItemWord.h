// A remark when the player tries an item on something it looks as if it might fit but does not
// (the drawer knob on drawers that have their handles): with WrongItem selected in the bag, a tap
// says the room's remark Remark ("room/Name", content/rooms/<room>/texts.yaml) 0.5 s later. The
// object's other tap components react to the same tap as they always do.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_ItemWord : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_ItemWord)

 public:
  static constexpr float kDelay = 0.5f;

  std::string WrongItem;  // item name
  std::string Remark;     // "room/Name"

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Action();
};
