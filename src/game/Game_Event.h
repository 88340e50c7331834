// The game scene's hub on the object "Event": adds and removes bag items, checks for room in the
// bag, shows remarks and blocks input. (Minimal version: the bag side fills it in.)
#pragma once
#include "platform/Component.h"

class Game_Event : public nw::Component {
  NW_COMPONENT_BODY(Game_Event)

 public:
  static inline Game_Event* instance = nullptr;

  ~Game_Event() override;
  void Awake() override;

  // Removes the selected item from the bag.
  void BagItemRemove();
  // Switches the invisible full-screen input blocker.
  void BlackPanel(bool b);
};
