// A remark when the player tries an item on something it looks as if it might fit but does not
// (the drawer knob on drawers that have their handles): with WrongItem selected in the bag, a tap
// says the room's remark WrongItemRemark 0.5 s later; with anything else, or nothing, selected it
// says Remark (empty: nothing). Remarks are named "room/Name" (content/rooms/<room>/texts.yaml).
// The object's other tap components react to the same tap as they always do.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_ItemWord : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_ItemWord)

 public:
  static constexpr float kDelay = 0.5f;

  std::string WrongItem;        // item name
  std::string WrongItemRemark;  // "room/Name"
  std::string Remark;           // "room/Name", may be empty

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Action();
};
