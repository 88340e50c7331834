/*
 * Computes the current time from one shared state: a clock mode, a start time and a shift.
 * StartClock replaces all three, ShiftClock adds to the shift, and Now combines them on each call.
 */
#include "platform/time/Clock.h"

#include <chrono>

#include "platform/App.h"

namespace nw {

namespace {
struct ClockState {
  bool virtualClock = false;
  DateTime start;  // system time when the virtual clock started
  double shiftSeconds = 0;
};
ClockState g_clock;

DateTime::duration Seconds(double s) {
  return std::chrono::duration_cast<DateTime::duration>(std::chrono::duration<double>(s));
}
}  // namespace

void StartClock(bool virtualClock) {
  g_clock = {virtualClock, std::chrono::system_clock::now(), 0};
}

void ShiftClock(double seconds) {
  g_clock.shiftSeconds += seconds;
}

DateTime Now() {
  App* app = App::Current();
  // Without a current app there is no world time to read, so even the virtual clock falls back to
  // system time.
  if (!g_clock.virtualClock || !app)
    return std::chrono::system_clock::now() + Seconds(g_clock.shiftSeconds);
  return g_clock.start + Seconds(app->world().time().unscaledTime + g_clock.shiftSeconds);
}

}  // namespace nw
