// The cool-down of the free or the video draw button: after its draw the button rests for three
// minutes of the device's clock, under a cover that counts down ("2:59"). The moment it is free
// again is saved (TimerName in the timer list), so the wait runs on over a restart.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Clock.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

namespace nw {
class Button;
}

class Gacha_Button_Timer : public nw::Component {
  NW_COMPONENT_BODY(Gacha_Button_Timer)

 public:
  nw::Ref<nw::Button> oButton;
  nw::Ref<nw::GameObject> oFilter;  // the cover with the countdown
  nw::Ref<nw::Text> txtTimer;
  std::string TimerName = "Gacha_Free";  // or "Gacha_Ad"

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  // The draw of this button has been closed: it rests for the cool-down from now.
  void SetTimer();
  // A machine sold out keeps the button disabled and shows no countdown; true when sold out.
  bool SoldOutCheck();

  // Whole seconds until the timer runs out (negative once it has), and the countdown's text.
  // A moment further ahead than one cool-down means the clock has been wound back: the wait is
  // one cool-down at most.
  static int SecondsLeft(const std::string& timerName);
  static std::string TimerText(int seconds);

 private:
  nw::Co Countdown();
  void StartCountdown();
  nw::CoroutineId countdown_ = 0;
};
