// An item inside a container that opens on the same tap (a Game_TapObject_Switch of type Change on
// the same object): taken like Game_TapObject_Get; when the bag is full the boy says so and the
// container closes again.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_Get_Drawer : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_Get_Drawer)

 public:
  std::string UnLockStoryName;
  std::string GetItemName;
  std::string GetItemStoryName;
  nw::Ref<nw::GameObject> HideImage;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  void BagCheck();
};
