#include "economy/Game_WanCoin.h"

#include <chrono>
#include <string>

#include "core/M_Data.h"
#include "game/PopContents.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_WanCoin)

namespace {
nw::DateTime::duration Seconds(int s) {
  return std::chrono::duration_cast<nw::DateTime::duration>(std::chrono::seconds(s));
}
}  // namespace

void Game_WanCoin::Reflect(nw::Reflector& r) {
  r.Field("btn_WanCoinTab", btn_WanCoinTab);
  r.Field("ViewCount", ViewCount);
  r.Method("ViewWanCoin", [this] { ViewWanCoin(); });
  r.Method("HideWanCoinBer", [this] { HideWanCoinBer(); });
  r.Method("Push_WanCoinTab", [this] { Push_WanCoinTab(); });
}

void Game_WanCoin::Awake() {
  if (!sssTimeSet) {
    sssSetTimeWanCoin = nw::Now();
    sssTimeSet = true;
  }
}

void Game_WanCoin::Start() {
  if (btn_WanCoinTab) btn_WanCoinTab->transform().SetLocalPosition({kHiddenX, 0, 0});
  NW_NEED(M_Data::instance);
  if (M_Data::StoryFlag("ChargeStart")) RunSchedule();
}

void Game_WanCoin::ViewWanCoin() {
  Slide(kHiddenX);
  sssSetTimeWanCoin = nw::Now() + Seconds(kFirstShowAfter);
  SetTimeActive = true;
  RunSchedule();
}

void Game_WanCoin::HideWanCoinBer() {
  Hide();
  RunSchedule();
}

void Game_WanCoin::Hide() {
  Slide(kHiddenX);
  sssSetTimeWanCoin =
      nw::Now() + Seconds(world().random().Range(kHideMinSeconds, kHideMaxSeconds + 1));
  SetTimeActive = true;
}

void Game_WanCoin::Show() {
  Slide(kShownX);
  sssSetTimeWanCoin = nw::Now() + Seconds(kShowSeconds);
  SetTimeActive = false;
}

void Game_WanCoin::Push_WanCoinTab() {
  nw::GameObject* pop = world().FindByPath(kPopPath);
  if (PopContents* contents = pop ? pop->GetComponent<PopContents>() : nullptr)
    contents->Push_PopOpen("");
}

void Game_WanCoin::RunSchedule() {
  // A new start replaces the loop that runs, so the tab never follows two schedules at once.
  if (schedule_) StopCoroutine(schedule_);
  schedule_ = StartCoroutine(Schedule());
}

nw::Co Game_WanCoin::Schedule() {
  double tick = world().time().time;
  while (true) {
    if (!SetTimeActive) {
      // Countdown: whole seconds left, truncated toward zero, once a second. The ticks keep to
      // whole seconds from the first one and count from when each was due, so a frame's delay
      // neither adds up over the minute nor skips a number.
      const double late = world().time().time - tick;
      const double left =
          std::chrono::duration<double>(sssSetTimeWanCoin - nw::Now()).count() + late;
      // (A whole number of seconds give or take rounding; the nudge keeps 59.9999999 from
      // reading as 59.)
      const int s = static_cast<int>(left + (left < 0 ? -1e-6 : 1e-6));
      if (s < 0) {
        Hide();
        continue;
      }
      if (ViewCount) ViewCount->SetText(std::to_string(s));
      tick += 1;
      co_await nw::WaitUntil([this, tick] { return world().time().time >= tick - 1e-6; });
      continue;
    }
    co_await nw::Wait(kPollSeconds);
    if (sssSetTimeWanCoin <= nw::Now()) {
      Show();
      tick = world().time().time;
    }
  }
}

void Game_WanCoin::Slide(float x) {
  if (!btn_WanCoinTab) return;
  slide_.Kill();
  slide_ =
      nw::DOLocalMoveX(btn_WanCoinTab->transform(), x, kSlideSeconds).SetEase(nw::Ease::InOutBack);
}
