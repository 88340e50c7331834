#include "game/TapMarker.h"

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
  r.Field("oParent", oParent);
}

void TapMarker::Update() {
  nw::World& w = world();
  if (!w.events().pointer().down || oMarker.empty()) return;
  nw::GameObject* parent = oParent ? oParent.get() : &gameObject();
  nw::GameObject* copy = w.Instantiate(oMarker, parent);
  if (!copy) return;
  copy->name = kCopyName;
  nw::Vec2 at = w.camera().ScreenToWorld(w.events().pointer().position);
  copy->transform().SetPosition({at.x, at.y, kDepth});
  copy->transform().SetLocalScale({1, 1, 1});
  copy->SetActive(true);
}
