/*
 * Places one copy of a marker prefab per new press, choosing between two prefabs by the state of
 * Game_Event's black panel.
 */
#include "game/TapMarker.h"

#include "game/Game_Event.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(TapMarker)

namespace {
constexpr float kDepth = 10;
}

void TapMarker::Reflect(nw::Reflector& r) {
  r.Field("oMarker", oMarker);
  r.Field("oBusyMarker", oBusyMarker);
  r.Field("oParent", oParent);
}

bool TapMarker::InputBlocked() const {
  // Scenes without the game screen's hub have no blocker.
  if (!Game_Event::instance) return false;
  const nw::Ref<nw::GameObject>& blocker = Game_Event::instance->go_BlackPanel;
  return blocker && blocker->activeInHierarchy();
}

void TapMarker::Update() {
  nw::World& w = world();
  // An empty oMarker turns off the busy marker too.
  if (!w.events().pointer().down || oMarker.empty()) return;
  nw::GameObject* parent = oParent ? oParent.get() : &gameObject();
  const std::string& marker = !oBusyMarker.empty() && InputBlocked() ? oBusyMarker : oMarker;
  nw::GameObject* copy = w.Instantiate(marker, parent);
  if (!copy) return;
  copy->name = kCopyName;
  nw::Vec2 at = w.camera().ScreenToWorld(w.events().pointer().position);
  // The position is set in world space after parenting, so the parent's own offset does not shift
  // it; a local scale of 1 leaves the size to the parent.
  copy->transform().SetPosition({at.x, at.y, kDepth});
  copy->transform().SetLocalScale({1, 1, 1});
  copy->SetActive(true);
}
