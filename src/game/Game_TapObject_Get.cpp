/*
 * Turns a tap on a room item into a gift, provided the story flags allow it and the bag has room.
 * Start and OnEnable only set what is visible; BagCheck tests the flags again at each tap, so the
 * mark never decides whether the item is given.
 */
#include "game/Game_TapObject_Get.h"

#include "game/Game_Event.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_TapObject_Get)

void Game_TapObject_Get::Reflect(nw::Reflector& r) {
  r.Field("UnLockStoryName", UnLockStoryName);
  r.Field("GetItemName", GetItemName);
  r.Field("GetItemStoryName", GetItemStoryName);
  r.Field("HideImage", HideImage);
  r.Field("ac_Get", ac_Get);
  r.Field("ReachWord", ReachWord);
  r.Field("ReachMark", ReachMark);
  r.Method("BagCheck", [this] { BagCheck(); });
}

void Game_TapObject_Get::Awake() {
  tapobj::OnOwnClick(*this, [this] { BagCheck(); });
}

void Game_TapObject_Get::Start() {
  tapobj::HideIfTaken(*this, GetItemStoryName, HideImage);
}

void Game_TapObject_Get::OnEnable() {
  if (ReachMark) ReachMark->SetActive(tapobj::CanTake(*this, GetItemStoryName, UnLockStoryName));
}

void Game_TapObject_Get::BagCheck() {
  if (!tapobj::CanTake(*this, GetItemStoryName, UnLockStoryName)) {
    // Asking again without the unlock flag tells the two refusals apart: an item merely out of
    // reach gets the line, one already taken stays silent.
    if (!ReachWord.empty() && tapobj::CanTake(*this, GetItemStoryName, ""))
      tapobj::SayLine(ReachWord);
    return;
  }
  NW_NEED(Game_Event::instance);
  if (!Game_Event::instance->BagEmptyCheck(false)) return;
  tapobj::PlaySE(ac_Get);
  tapobj::GiveItem(*this, GetItemName, GetItemStoryName, HideImage);
}
