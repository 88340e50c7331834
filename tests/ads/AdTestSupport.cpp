#include "ads/AdTestSupport.h"

namespace nwtest {

bool VideoOnScreen(nw::Driver& d) {
  return d.IsActive(kVideoPath);
}

bool WatchVideoToTheEnd(nw::Driver& d, double timeout) {
  if (!d.RunUntil([&] { return VideoOnScreen(d); }, timeout)) return false;
  // The close button is there from the start on network A, only at the end on network B; the
  // end is when the "watched" banner comes up.
  if (!d.RunUntil([&] { return d.IsActive("AdNetworks/Video/Safe/Rewarded"); }, timeout))
    return false;
  d.Step();
  return d.Tap(kVideoClose);
}

bool LeaveVideoAfter(nw::Driver& d, double seconds, const std::string& button) {
  if (!d.RunUntil([&] { return VideoOnScreen(d); }, 40)) return false;
  d.Advance(seconds);
  return d.Tap(button);
}

}  // namespace nwtest
