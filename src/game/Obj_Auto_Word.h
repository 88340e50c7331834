// A remark that comes by itself: each time the object is switched on, Word is said 0.5 s later.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Obj_Auto_Word : public nw::Component {
  NW_COMPONENT_BODY(Obj_Auto_Word)

 public:
  static constexpr float kDelay = 0.5f;

  std::string Word;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
};
