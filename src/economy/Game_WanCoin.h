// The coin tab of the game screen ("UI/SafeArea/Header/WanCoin"): once the Sun room's charger has
// been started, a tab slides in from the right edge now and then, offering a coin for a video
// (its tap opens the coin popup "Pop/Pop_WanCoin"). It stays for a minute with a countdown, then
// hides for five to seven minutes. Times are the device's clock; the schedule lasts for the run.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Clock.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class Game_WanCoin : public nw::Component {
  NW_COMPONENT_BODY(Game_WanCoin)

 public:
  static constexpr float kShownX = 0, kHiddenX = 70, kSlideSeconds = 0.3f;
  static constexpr int kFirstShowAfter = 8;  // seconds after the charger starts
  static constexpr int kShowSeconds = 60;
  static constexpr int kHideMinSeconds = 300, kHideMaxSeconds = 419;
  static constexpr float kPollSeconds = 10;
  static constexpr const char* kPopPath = "Pop/Pop_WanCoin";

  nw::Ref<nw::GameObject> btn_WanCoinTab;
  nw::Ref<nw::Text> ViewCount;  // seconds left while the tab is shown
  // The tab is hidden, waiting for sssSetTimeWanCoin to show it.
  bool SetTimeActive = false;
  // While hidden: when the tab comes next; while shown: when it goes. Set to the moment the class
  // is first used; kept over scene changes for the whole run, never saved.
  static inline nw::DateTime sssSetTimeWanCoin{};
  static inline bool sssTimeSet = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // The Sun room's charger has both batteries: the tab comes 8 s from now (at the next look).
  void ViewWanCoin();
  // Hides the tab now and draws its next appearance.
  void HideWanCoinBer();
  // The tab's tap: opens the coin popup.
  void Push_WanCoinTab();

 private:
  // The waiting loop and the countdown, one running at a time.
  nw::Co Schedule();
  void RunSchedule();
  void Show();
  void Hide();
  void Slide(float x);
  nw::CoroutineId schedule_ = 0;
  nw::Tween slide_;
};
