/*
 * Connects network B's SDK to the manager: a request initialises the SDK, a play passes it a
 * callback, and the result given to the callback becomes a Video_Reward call. The driver stores
 * nothing about the video itself, so readiness is asked of the SDK at each check.
 */
#include "ads/Ad_NetworkB.h"

#include "ads/Ad_Manager.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Ad_NetworkB)

Ad_NetworkB::~Ad_NetworkB() {
  if (instance == this) instance = nullptr;
}

void Ad_NetworkB::Awake() {
  instance = this;
}

void Ad_NetworkB::Video_Request() {
  NW_NEED(Ad_Manager::instance);
  adsdk::b::Initialize(Ad_Manager::Setting("AdB_GameId"), Ad_Manager::instance->TestMode);
}

bool Ad_NetworkB::Video_Check() {
  return adsdk::b::IsReady(Ad_Manager::Setting("AdB_Placement"));
}

void Ad_NetworkB::Video_Play() {
  // The callback tests this reference, so a result that comes after the driver is destroyed is
  // dropped.
  nw::Ref<Ad_NetworkB> self(this);
  adsdk::b::ShowOptions options;
  options.resultCallback = [self](adsdk::b::ShowResult result) {
    if (self) self->HandleShowResult(result);
  };
  adsdk::b::Show(Ad_Manager::Setting("AdB_Placement"), options);
}

void Ad_NetworkB::HandleShowResult(adsdk::b::ShowResult result) {
  NW_NEED(Ad_Manager::instance);
  switch (result) {
    case adsdk::b::ShowResult::Finished:
      Ad_Manager::instance->Video_Reward(true);
      break;
    case adsdk::b::ShowResult::Skipped:
      Ad_Manager::instance->Video_Reward(false);
      break;
    case adsdk::b::ShowResult::Failed:
      break;
  }
}
