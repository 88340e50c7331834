// The device's local clock as the game reads it: timers, cool-downs and schedules that run on
// wall-clock time rather than on frames.
//
// A windowed app reads the system clock. A headless app (tests, bots, screenshots) runs on a
// virtual clock instead: it starts at the system time when the app is created and then moves
// with the world's unscaled time, so a test that plays ten minutes on the virtual clock in a
// second sees ten minutes pass on every timer. ShiftClock moves either clock further, for a jump
// over a long wait or a player who winds the device clock.
#pragma once
#include "platform/services/SaveStore.h"

namespace nw {

// Local wall-clock time now.
DateTime Now();
// Moves the clock by `seconds` (negative: back) until the next app is created.
void ShiftClock(double seconds);
// Called when an app is created: virtual (headless) or system clock, no shift.
void StartClock(bool virtualClock);

}  // namespace nw
