#include "game/Game_ItemNoUse.h"

#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_ItemNoUse)

namespace {
// Only the house: a close-up's gimmicks decide for themselves what an item does there.
constexpr const char* kHouse = "Asset/HomeView";

bool Under(const nw::GameObject* go, const nw::GameObject* root) {
  for (; go; go = go->parent())
    if (go == root) return true;
  return false;
}
}  // namespace

bool Game_ItemNoUse::LandsOnNothing(nw::Vec2 px) {
  nw::World& w = world();
  nw::GameObject* hit = w.events().Raycast(px);
  if (!hit) return false;
  nw::GameObject* house = w.FindByPath(kHouse);
  if (!house || !Under(hit, house)) return false;
  nw::GameObject* handler = nw::FindHandler(hit, nw::PointerHandler::Click);
  if (!handler) return true;
  // A switched-off button is the picture of a room or furniture the view is already in.
  auto* button = handler->GetComponent<nw::Button>();
  return button && !button->IsInteractable() && !handler->GetComponent<nw::EventTrigger>();
}

void Game_ItemNoUse::Update() {
  const nw::PointerState& p = world().events().pointer();
  if (p.down) {
    armed_ = Game_BagItem::sssSelectItem != Game_BagItem::kEmpty && LandsOnNothing(p.position);
    pressPx_ = p.position;
  }
  if (!p.up || !armed_) return;
  armed_ = false;
  const nw::Vec2 moved{p.position.x - pressPx_.x, p.position.y - pressPx_.y};
  if (moved.x * moved.x + moved.y * moved.y >
      world().events().dragThreshold * world().events().dragThreshold)
    return;
  NW_NEED(Game_Event::instance);
  Game_Event::instance->SendWord({kNoUse});
}
