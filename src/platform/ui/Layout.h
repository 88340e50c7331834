// Stacks the active children of a UI rectangle from its top down, so a list whose entries come
// and go (a scroll view's content) has no holes. With fitHeight the rectangle grows to hold them
// all (give it anchor and pivot at the top, as a scroll view's content). Children keep their x;
// their top edges are placed, whatever their pivots.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

namespace nw {

class VerticalLayout : public Component {
  NW_COMPONENT_BODY(VerticalLayout)

 public:
  float paddingTop = 0;
  float paddingBottom = 0;
  float spacing = 0;
  bool fitHeight = true;

  void Reflect(Reflector& r) override;
  void OnEnable() override { Arrange(); }
  void Update() override { Arrange(); }
  void Arrange();
};

}  // namespace nw
