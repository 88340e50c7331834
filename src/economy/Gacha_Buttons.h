// The capsule machine's three draw buttons (free, video, one coin), the handle and the capsules
// shaking in the dome. A draw is stored the moment it is paid for (the toy leaves the machine
// together with the coin that paid for it, or as the reward of the video); the handle then
// turns four times and the result popup opens on the toy.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class PopContents;
class CoinCounter;

class Gacha_Buttons : public nw::Component {
  NW_COMPONENT_BODY(Gacha_Buttons)

 public:
  static constexpr float kHandleSeconds = 3.5f;  // from the tap to the result popup
  static constexpr float kLastCoinAlpha = 0.5f;

  nw::Ref<PopContents> PopGet;
  nw::Ref<nw::GameObject> btnFree, btnAd, btnCoin;
  nw::Ref<nw::GameObject> oHandle;
  nw::Ref<CoinCounter> oWanCoin;
  nw::Ref<nw::GameObject> oCapsules;
  nw::Ref<nw::GameObject> c0, c1, c2, c3, c4, c5, c6, c7;
  nw::SoundClip acLever;
  nw::Ref<nw::GameObject> AdPanel;
  float adTime = 0;
  bool bAdPlay = false;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void Update() override;

  void ActionButtonFreePlayCapsuleToy();
  void ActionButtonAdPlayCapsuleToy();
  void ActionButtonCoinPlayCapsuleToy();

 private:
  // Draws and stores a toy paid with `coins`; false (nothing happens) when none could be drawn.
  bool DrawPaid(const std::string& paidBy, int coins);
  nw::Co DrawSequence();
  nw::Co TurnHandle();
  bool drawing_ = false;
};
