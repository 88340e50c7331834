/*
 * Opens the shared close-up popup for a room object and brings up the item panel. The template's
 * name travels through a static of Game_Pop_Look, so it must be written before the popup opens.
 * Open is static and takes the world as an argument, so a close-up can also be shown without a tap
 * object and without the flag checks of Push_Action.
 */
#include "game/Game_TapObject_View.h"

#include "core/M_Data.h"
#include "game/Game_Pop_Look.h"
#include "game/Game_UI.h"
#include "game/PopContents.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Game_TapObject_View)

void Game_TapObject_View::Reflect(nw::Reflector& r) {
  r.Field("UnlockStoryName", UnlockStoryName);
  r.Field("PrefabName", PrefabName);
  r.Field("ViewStoryName", ViewStoryName);
  r.Field("bOffAfterInuUnLock", bOffAfterInuUnLock);
  r.Method("Push_Action", [this] { Push_Action(); });
}

void Game_TapObject_View::Awake() {
  tapobj::OnOwnClick(*this, [this] { Push_Action(); });
}

void Game_TapObject_View::Start() {
  if (!bOffAfterInuUnLock || !tapobj::StoryFlag("InuUnLock")) return;
  if (auto* button = gameObject().GetComponent<nw::Button>()) button->interactable = false;
}

void Game_TapObject_View::Push_Action() {
  // This flag ends the close-up rather than allowing it: once it is set, taps do nothing.
  if (!UnlockStoryName.empty() && tapobj::StoryFlag(UnlockStoryName)) return;
  if (!ViewStoryName.empty() && !tapobj::StoryFlag(ViewStoryName)) {
    NW_NEED(M_Data::instance);
    M_Data::instance->Save_Story_UnLock(ViewStoryName);
  }
  Open(world(), PrefabName);
}

void Game_TapObject_View::Open(nw::World& world, const std::string& prefabName) {
  Game_Pop_Look::sssPopLookPrefabName = prefabName;
  nw::GameObject* pop = tapobj::FindUnderRoot(world, "Pop_Look", "Pop_Look");
  if (auto* look = pop ? pop->GetComponent<PopContents>() : nullptr) look->Push_PopOpen("");
  // 2 asks for the item panel whichever panel is up; 0 would toggle and might hide it.
  if (nw::GameObject* ui = world.FindByPath("UI"))
    if (auto* gameUi = ui->GetComponent<Game_UI>()) gameUi->Push_ItemPanelSwitch(2);
}
