// Playing the simulated advert networks from a test, as a player would: wait for the video to
// come up, then watch it to its end, close it early or skip it, by tapping its buttons.
#pragma once
#include <string>

#include "platform/Driver.h"

namespace nwtest {

inline constexpr const char* kVideoPath = "AdNetworks/Video";
inline constexpr const char* kVideoClose = "AdNetworks/Video/Safe/Close";
inline constexpr const char* kVideoSkip = "AdNetworks/Video/Safe/Skip";
inline constexpr const char* kBanner = "AdNetworks/Banner";
inline constexpr const char* kBannerCreative = "AdNetworks/Banner/Creative";

bool VideoOnScreen(nw::Driver& d);
// Waits until either network has a video to show (they fetch for a few seconds after start).
bool WaitForVideoReady(nw::Driver& d, double timeout = 10);
// Waits for a video (up to `timeout` s), lets it run to its end and taps its close button.
bool WatchVideoToTheEnd(nw::Driver& d, double timeout = 40);
// Waits for a video, lets it run `seconds`, then taps close (network A) or skip (network B).
bool LeaveVideoAfter(nw::Driver& d, double seconds, const std::string& button);
// A caller's whole video: waits for a video to be ready, taps the caller's video button, watches
// the video to its end and gives the caller time to read the result (it looks every 2 s).
bool WatchRewardedVideo(nw::Driver& d, const std::string& videoButton);

}  // namespace nwtest
