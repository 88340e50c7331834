// The diary popup of the PC: one scrolling page out of three, always shown from the top.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class Pop_Diary : public nw::Component {
  NW_COMPONENT_BODY(Pop_Diary)

 public:
  nw::Ref<nw::GameObject> rtContent;  // the scroll content, sized to the page shown
  nw::Ref<nw::GameObject> Diary_a, Diary_b, Diary_c;
  nw::Ref<nw::ScrollRect> scrollRect;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;

  // Shows page 1, 2 or 3; any other number leaves every page hidden.
  void OpenPopDairy(int i);
};
