// The coin counter widget: the number of dog coins on a screen, and the one way to change the
// balance with feedback. SendCoin stores the new balance at once, plays the coin sound, counts
// the shown number to it and makes it pop.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class CoinCounter : public nw::Component {
  NW_COMPONENT_BODY(CoinCounter)

 public:
  nw::Ref<nw::Text> txt_Coin;
  int NowCoin = 0;  // the number shown
  nw::SoundClip acCoin;

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  // Shows i.
  int Number() const { return NowCoin; }
  void Number(int i);
  // The stored balance.
  int CoinReload() const;
  void CoinReload(int coins);

  // Adds i coins (spends for i < 0). A change that would leave the balance below 0 does nothing.
  void SendCoin(int i);
  // Shows a change of i coins that is stored already (a reward paid when it was granted, before
  // its animation): the coin sound, and the shown number counts to the stored balance and pops.
  void ShowPaid(int i);
  // Picks the animation time by the size of the change (0.2, 0.5 or 1 s) and runs the change.
  void CoinAnimationSpeed(int i);
  // Counts the shown number from NowCoin to NowCoin + i over f seconds.
  void CountAnimation(int i, float f);
  // The number pops to 1.5 times its size and shrinks back over f seconds.
  void CoinTextAnimation(float f);

  // Animation time of a change of i coins.
  static float AnimationSeconds(int i);
  // The counting of the last change (tests read its length).
  const nw::Tween& countTween() const { return count_; }

 private:
  // A number given before the first frame (an award that paid its coin already and shows the
  // balance before it) is kept instead of the stored balance.
  bool shown_ = false;
  nw::Tween count_;
  nw::Sequence pop_;
};
