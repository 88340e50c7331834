#include "platform/ui/Layout.h"

#include "platform/scene/GameObject.h"

namespace nw {

NW_REGISTER_COMPONENT(VerticalLayout)

void VerticalLayout::Reflect(Reflector& r) {
  r.Field("paddingTop", paddingTop);
  r.Field("paddingBottom", paddingBottom);
  r.Field("spacing", spacing);
  r.Field("fitHeight", fitHeight);
}

void VerticalLayout::Arrange() {
  float top = -paddingTop;  // below the parent's top edge
  bool first = true;
  for (auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    Transform& t = child->transform();
    if (!first) top -= spacing;
    first = false;
    // Anchor the child at the top so its place does not depend on this rectangle's height.
    Vec2 amin = t.anchorMin(), amax = t.anchorMax();
    t.SetAnchorMin({amin.x, 1});
    t.SetAnchorMax({amax.x, 1});
    const float h = t.rect().height;
    t.SetAnchoredPosition({t.anchoredPosition().x, top - h * (1 - t.pivot().y)});
    top -= h;
  }
  if (fitHeight) {
    Transform& own = gameObject().transform();
    own.SetSizeDelta({own.sizeDelta().x, -top + paddingBottom});
  }
}

}  // namespace nw
