#include "economy/Gacha_Button_Timer.h"

#include <chrono>
#include <cmath>

#include "core/M_Data.h"
#include "economy/Capsules.h"
#include "economy/Gacha_Event.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Gacha_Button_Timer)

namespace {

std::chrono::seconds CoolDown() {
  return std::chrono::seconds(capsules::kCoolDownSeconds);
}

}  // namespace

void Gacha_Button_Timer::Reflect(nw::Reflector& r) {
  r.Field("oButton", oButton);
  r.Field("oFilter", oFilter);
  r.Field("txtTimer", txtTimer);
  r.Field("TimerName", TimerName);
}

int Gacha_Button_Timer::SecondsLeft(const std::string& timerName) {
  NW_NEED(M_Data::instance, -1);
  const auto timers = M_Data::instance->Data_TimerList();
  auto it = timers.find(timerName);
  if (it == timers.end()) return -1;
  const nw::DateTime now = nw::Now();
  nw::DateTime readyAt = it->second;
  if (readyAt - now > CoolDown()) {
    // The device's clock has gone back since the draw: the wait starts again from now instead
    // of lasting until the clock is back where it was.
    readyAt = now + CoolDown();
    M_Data::instance->Save_TimerList(timerName, readyAt);
  }
  const double left = std::chrono::duration<double>(readyAt - now).count();
  // Whole seconds still to go after the current one: 180 s left reads 2:59, and the timer has
  // run out (negative) once its moment is reached.
  return static_cast<int>(std::ceil(left)) - 1;
}

std::string Gacha_Button_Timer::TimerText(int seconds) {
  if (seconds < 0) seconds = 0;
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void Gacha_Button_Timer::Start() {
  if (SecondsLeft(TimerName) < 0) return;
  if (oButton) oButton->interactable = false;
  if (oFilter) oFilter->SetActive(true);
  StartCountdown();
}

void Gacha_Button_Timer::SetTimer() {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_TimerList(TimerName, nw::Now() + CoolDown());
  if (oButton) oButton->interactable = false;
  if (oFilter) oFilter->SetActive(true);
  StartCountdown();
}

bool Gacha_Button_Timer::SoldOutCheck() {
  if (!capsules::SoldOut()) return false;
  if (oButton) oButton->interactable = false;
  if (oFilter) oFilter->SetActive(false);
  return true;
}

void Gacha_Button_Timer::StartCountdown() {
  if (countdown_) StopCoroutine(countdown_);
  countdown_ = StartCoroutine(Countdown());
}

nw::Co Gacha_Button_Timer::Countdown() {
  for (;;) {
    const int s = SecondsLeft(TimerName);
    if (txtTimer) txtTimer->SetText(TimerText(s));
    if (s < 0) {
      if (oFilter) oFilter->SetActive(false);
      if (!SoldOutCheck() && oButton) oButton->interactable = true;
      co_return;
    }
    SoldOutCheck();
    co_await nw::Wait(1);
  }
}
