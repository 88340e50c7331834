// Drives advertising network B: rewarded videos only, used when network A has none loaded.
// Its game id and placement come from the settings (AdB_GameId, AdB_Placement).
#pragma once
#include <string>

#include "ads/AdSdk.h"
#include "platform/scene/Component.h"

class Ad_NetworkB : public nw::Component {
  NW_COMPONENT_BODY(Ad_NetworkB)

 public:
  static inline Ad_NetworkB* instance = nullptr;

  ~Ad_NetworkB() override;
  void Awake() override;

  // (Re)initialises the SDK with the game id and the test flag; a network without a video then
  // fetches one.
  void Video_Request();
  bool Video_Check();
  void Video_Play();
  // Finished: reward; skipped: no reward; failed: no result at all.
  void HandleShowResult(adsdk::b::ShowResult result);
};
