/*
 * Runs the popup that gives back the hearts. AdVideoPlay starts a rewarded video, Update polls it
 * each frame through bAdPlay and adTime, and a granted reward leads through AdView to the Refill
 * coroutine. Refill ends by restoring the controller's hearts and closing the popup.
 */
#include "treasure/Dog_Food.h"

#include "ads/RewardWait.h"
#include "core/M_Analytics.h"
#include "game/PopContents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "treasure/Treasure_Event.h"

NW_REGISTER_COMPONENT(Dog_Food)

void Dog_Food::Reflect(nw::Reflector& r) {
  r.Field("gr_X", gr_X);
  r.Field("gr_O", gr_O);
  r.Field("Heart1", Heart1);
  r.Field("Heart2", Heart2);
  r.Field("Heart3", Heart3);
  r.Field("Event", Event);
  r.Field("NotTouch", NotTouch);
  r.Field("AdPanel", AdPanel);
  r.Method("AdVideoPlay", [this] { AdVideoPlay(); });
  r.Method("AdView", [this] { AdView(); });
}

void Dog_Food::OnEnable() {
  if (gr_X) gr_X->SetActive(true);
  if (gr_O) gr_O->SetActive(false);
  for (auto* heart : {Heart1.get(), Heart2.get(), Heart3.get()})
    if (heart) heart->SetActive(false);
}

void Dog_Food::OnDisable() {
  // A wait left behind when the popup closes must not refill later for another video.
  bAdPlay = false;
}

void Dog_Food::AdVideoPlay() {
  BeginRewardedVideo(bAdPlay, AdPanel.get());
}

void Dog_Food::Update() {
  if (PollRewardedVideo(world().time().deltaTime, adTime, bAdPlay, AdPanel.get()) != kRewardGranted)
    return;
  AdView();
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendAdVideo(kPlacement);
}

void Dog_Food::AdView() {
  StartCoroutine(Refill());
}

// The popup's hearts light at 1, 2 and 3 s, and the game's own hearts come back at 4 s. NotTouch
// stays on for the whole run.
nw::Co Dog_Food::Refill() {
  if (NotTouch) NotTouch->SetActive(true);
  if (gr_X) gr_X->SetActive(false);
  if (gr_O) gr_O->SetActive(true);
  for (auto* heart : {Heart1.get(), Heart2.get(), Heart3.get()}) {
    // The wait stands outside the null check, so a missing heart doesn't shorten the timing.
    co_await nw::Wait(1);
    if (heart) heart->SetActive(true);
  }
  co_await nw::Wait(1);
  if (auto* ev = Event ? Event->GetComponent<Treasure_Event>() : nullptr) ev->LifeCharge();
  if (NotTouch) NotTouch->SetActive(false);
  // Closing comes last, once the hearts are restored and NotTouch is off.
  if (auto* pop = gameObject().GetComponent<PopContents>()) pop->Push_PopClose();
}
