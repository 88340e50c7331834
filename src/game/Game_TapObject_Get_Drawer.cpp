#include "game/Game_TapObject_Get_Drawer.h"

#include "game/Game_Event.h"
#include "game/Game_TapObject_Switch.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_TapObject_Get_Drawer)

void Game_TapObject_Get_Drawer::Reflect(nw::Reflector& r) {
  r.Field("UnLockStoryName", UnLockStoryName);
  r.Field("GetItemName", GetItemName);
  r.Field("GetItemStoryName", GetItemStoryName);
  r.Field("HideImage", HideImage);
  r.Method("BagCheck", [this] { BagCheck(); });
}

void Game_TapObject_Get_Drawer::Awake() {
  tapobj::OnOwnClick(*this, [this] { BagCheck(); });
}

void Game_TapObject_Get_Drawer::Start() {
  tapobj::HideIfTaken(*this, GetItemStoryName, HideImage);
}

void Game_TapObject_Get_Drawer::BagCheck() {
  if (!tapobj::CanTake(*this, GetItemStoryName, UnLockStoryName)) return;
  NW_NEED(Game_Event::instance);
  if (!Game_Event::instance->BagEmptyCheck(true)) {
    // The same tap has opened the container (its switch hears the click too): shut it again, so
    // the item stays inside for later. Either order of the two handlers ends closed.
    if (auto* sw = gameObject().GetComponent<Game_TapObject_Switch>()) sw->Push_ActionChange();
    return;
  }
  tapobj::GiveItem(*this, GetItemName, GetItemStoryName, HideImage);
}
