#include "ads/AdPanel.h"

#include "ads/Ad_Manager.h"
#include "core/M_Audio.h"
#include "game/PopContents.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(AdPanel)

void AdPanel::Reflect(nw::Reflector& r) {
  r.Field("btn_Cancel", btn_Cancel);
  r.Method("CancelButton", [this] { CancelButton(); });
  r.Method("Push_Cancel", [this] { Push_Cancel(); });
}

void AdPanel::OnEnable() {
  // A delayed call outlives the panel: one left from an earlier wait must not show the button
  // early in this one.
  CancelInvoke("CancelButton");
  Invoke("CancelButton", kCancelDelay);
  if (btn_Cancel) btn_Cancel->SetActive(false);
  // Last: a missing sound manager costs only the mute.
  NW_NEED(M_Audio::instance);
  M_Audio::instance->SoundOneMute(true);
}

void AdPanel::OnDisable() {
  CancelInvoke("CancelButton");
  // Also called while the process shuts down, after the managers have gone.
  if (M_Audio::instance) M_Audio::instance->SoundOneMute(false);
}

void AdPanel::Update() {
  aTime += world().time().deltaTime;
  if (aTime < kCheckEvery) return;
  aTime = 0;
  NW_NEED(Ad_Manager::instance);
  if (Ad_Manager::instance->xReward > 0) Close();
}

void AdPanel::CancelButton() {
  if (btn_Cancel) btn_Cancel->SetActive(true);
}

void AdPanel::Push_Cancel() {
  GiveUpWaiting();
  Close();
}

// A wait still open ends without reward.
void AdPanel::GiveUpWaiting() {
  NW_NEED(Ad_Manager::instance);
  if (Ad_Manager::instance->xReward == 0) Ad_Manager::instance->xReward = 2;
}

void AdPanel::Close() {
  // A panel opened as a popup closes as one, so its dimming filter goes with it.
  if (auto* pop = gameObject().GetComponent<PopContents>(); pop && gameObject().activeInHierarchy())
    pop->Push_PopClose();
  else
    gameObject().SetActive(false);
}
