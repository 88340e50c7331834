// The five-slot item bag in the footer of the game screen. (Minimal version: the bag side fills
// it in.)
#pragma once
#include <string>

#include "platform/Component.h"

class Game_BagItem : public nw::Component {
  NW_COMPONENT_BODY(Game_BagItem)

 public:
  // Name of the item selected in the bag, "null" when none.
  static inline std::string sssSelectItem = "null";
};
