#include "ads/AdTestSupport.h"

#include "ads/Ad_NetworkA.h"
#include "ads/Ad_NetworkB.h"

namespace nwtest {

bool VideoOnScreen(nw::Driver& d) {
  return d.IsActive(kVideoPath);
}

bool WaitForVideoReady(nw::Driver& d, double timeout) {
  return d.RunUntil(
      [] {
        return (Ad_NetworkA::instance && Ad_NetworkA::instance->Video_Check()) ||
               (Ad_NetworkB::instance && Ad_NetworkB::instance->Video_Check());
      },
      timeout);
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

bool WatchRewardedVideo(nw::Driver& d, const std::string& videoButton) {
  if (!WaitForVideoReady(d) || !d.Tap(videoButton) || !WatchVideoToTheEnd(d)) return false;
  d.Advance(2.5);
  return true;
}

}  // namespace nwtest
