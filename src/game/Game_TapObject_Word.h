// A remark on tap, 0.5 s after it: at every tap, or, with a speech flag in OunUnlock, only until
// that flag is set (the flag is saved at the tap, so the remark never comes again).
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_Word : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_Word)

 public:
  static constexpr float kDelay = 0.5f;

  std::string OunUnlock;  // speech flag; empty: the remark comes at every tap
  std::string Word;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Action();
};
