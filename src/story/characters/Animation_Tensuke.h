// Tensuke, the old man's dog, in a character area: walks start 13 to 19 s apart, and after coming
// in he stands 1.5 s before his first walk. His child "tensuke" is shown only once he has been
// let out of his cage (story flag "InuUnLock"); until then his sequences run on the inactive
// child. See Animation_Dog.h.
#pragma once
#include "platform/scene/Reflect.h"
#include "story/characters/Animation_Dog.h"

class Animation_Tensuke : public Animation_Dog {
  NW_COMPONENT_BODY(Animation_Tensuke)

 public:
  Animation_Tensuke() : Animation_Dog({.waitMin = 13, .waitMax = 19, .settle = 1.5f}) {}

  nw::Ref<nw::GameObject> Tensuke;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  nw::GameObject* Character() const override { return Tensuke.get(); }
};
