// The treasure hunt's controller, on the scene object "Event": lays out the ten boxes of a game
// (five pairs of consecutive item kinds in ten of the nineteen hiding places), runs the start
// countdown, and keeps the hearts and the found pairs.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

namespace nw {
class Random;
}

class Treasure_Event : public nw::Component {
  NW_COMPONENT_BODY(Treasure_Event)

 public:
  static constexpr int kPlaces = 19;
  static constexpr int kKinds = 7;
  static constexpr int kPairs = 5;
  static constexpr int kHearts = 3;
  static constexpr float kRetryDelay = 0.2f;
  static constexpr int kWinCoins = 1;
  static constexpr const char* kFirstGame = "TreasureGame";

  nw::Ref<nw::Text> txtCounter;
  nw::Ref<nw::CanvasGroup> StartFilter;
  int iBoxItem = 0;  // kind of the box open and waiting for its match; 0 when none
  int iHeart = kHearts;
  int iSuccess = 0;  // raised by each box of a found pair
  nw::Ref<nw::GameObject> goBox;
  std::array<nw::Ref<nw::GameObject>, kPlaces> Boxes;  // Box1 ... Box19
  nw::Ref<nw::GameObject> Heart1, Heart2, Heart3;
  std::array<nw::Ref<nw::Image>, kPairs> oBoxes;  // oBox1 ... oBox5
  nw::Ref<nw::GameObject> PopFailed, Pop_Success, Pop_Tutorial;
  nw::Ref<nw::GameObject> NotTouch;
  // The loading cover of the scene's start: the game begins once it has gone (optional).
  nw::Ref<nw::GameObject> Loading;
  nw::SoundClip ac_Clear, ac_Failed, ac_Count, ac_Go;
  std::vector<int> listBox, listItem;
  // Dog coins before the win's coin was paid (shown counting up on the success popup).
  int iCoinBefore = 0;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // The tutorial's button: the first game has been started; the countdown runs.
  void StartGame();
  // Blocks input and loads the scene again: a new layout with full hearts.
  void RetryGame();
  // The popups' new-game button: the loading cover slides in and asks for RetryGame; without a
  // cover, RetryGame at once.
  void Push_Retry();
  void LifeCharge();
  // Hiding place i (1 ... 19); goBox for any other i.
  nw::GameObject* Box(int i) const;
  // A box of a found pair reports in; the fifth pair wins.
  void Success();
  // A mismatch costs a heart; the last one opens the failure popup.
  void UnMatched();

  // The five kinds in play for r (0 ... 6): five consecutive kinds from r + 1, 7 wrapping to 1.
  static std::array<int, kPairs> KindsInPlay(int r);
  void Layout(nw::Random& random);
  // Every character area shows the bubble of the waiting kind.
  void ReloadBubbles();

  static Treasure_Event* Find(nw::World& world);

 private:
  nw::Co Begin();
  nw::Co Countdown();
  void Reload();
  void Win();
  static void Open(nw::GameObject* pop);
};
