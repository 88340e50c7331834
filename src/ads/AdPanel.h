// The covering panel a screen shows while it waits for a rewarded video's result. It mutes the
// music while it is up, offers its cancel button after 10 s (for when no video could play) and
// closes itself within a second of a result. Its cancel button calls Push_Cancel.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class AdPanel : public nw::Component {
  NW_COMPONENT_BODY(AdPanel)

 public:
  static constexpr float kCancelDelay = 10;  // seconds
  static constexpr float kCheckEvery = 1;    // seconds

  nw::Ref<nw::GameObject> btn_Cancel;
  float aTime = 0;  // since the last look at the result

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void CancelButton();
  // The player gives up waiting: the wait ends without reward (xReward 2, unless a result has
  // already come), so the caller stops waiting, and the panel closes.
  void Push_Cancel();

 private:
  void GiveUpWaiting();
  void Close();
};
