#include "game/Game_Pop_GetItemView.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_UI.h"
#include "game/PopContents_Items.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "ui/LightRays.h"

NW_REGISTER_COMPONENT(Game_Pop_GetItemView)

void Game_Pop_GetItemView::Reflect(nw::Reflector& r) {
  r.Field("Light_a", Light_a);
  r.Field("Light_b", Light_b);
  r.Field("ac_Ger", ac_Ger);
}

void Game_Pop_GetItemView::Grant(names::Item item, names::Story storyFlag) {
  sssSelectPopItem = item.str();
  sssSelectPopStoryName = storyFlag.str();
  if (storyFlag.view().empty()) return;
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_GetItem(storyFlag, item);
}

bool Game_Pop_GetItemView::Open(names::Item item, names::Story storyFlag) {
  nw::World* w = nw::World::Current();
  nw::GameObject* go = w ? w->FindByPath(kPopPath) : nullptr;
  auto* pop = go ? go->GetComponent<PopContents_Items>() : nullptr;
  if (!pop) return false;
  Grant(item, storyFlag);
  pop->Push_PopOpen("");
  return true;
}

void Game_Pop_GetItemView::OnEnable() {
  M_Audio::Effect(ac_Ger);
  nw::Log("sssSelectPopItem::" + sssSelectPopItem);
  nw::Log("sssSelectPopStoryName::" + sssSelectPopStoryName);
  ShowCloseUp();
  // Flag and item in one step; nothing when the giver granted them already (the flag is set).
  // The bag panel shows the item when the popup closes. With the bag full nothing is stored, so
  // the item is still there to be taken (every giver checks for room first).
  if (xObj) nw::DOScale(xObj->transform(), kPopScale, kPopSeconds).SetEase(nw::Ease::OutBack);
  if (sssSelectPopItem.empty()) return;
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_GetItem(sssSelectPopStoryName, sssSelectPopItem);
}

void Game_Pop_GetItemView::Start() {
  if (Light_a) raysA_ = TurnForever(*Light_a, 180, kRaySeconds);
  if (Light_b) raysB_ = TurnForever(*Light_b, -180, kRaySeconds);
}

void Game_Pop_GetItemView::OnDisable() {
  if (Game_UI* ui = Game_UI::OnScene()) {
    ui->Push_ItemPanelSwitch(2);
    ui->Reload();  // the stone on the hint button may just have been taken
  }
  // Also called while the game scene is unloaded, its hub maybe gone before this popup.
  if (Game_Event::instance) Game_Event::instance->BagItemReload();
  sssSelectPopItem.clear();
  sssSelectPopStoryName.clear();
  DropCloseUp();
}
