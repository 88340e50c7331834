// The caller's side of a rewarded video, shared by every screen that offers one:
//
//   void Push_Video() { BeginRewardedVideo(bAdPlay, AdPanel.get()); }
//   void Update() {
//     if (PollRewardedVideo(dt, adTime, bAdPlay, AdPanel.get()) == kRewardGranted) Grant();
//   }
//
// Begin resets the manager's result, marks the caller as waiting, shows its panel and plays a
// video. Poll adds the frame time and, every 2 s while waiting, reads the result: 0 waits on;
// 1 or anything else ends the wait and hides the panel. It returns the result it ended on, or 0.
#pragma once

namespace nw {
class GameObject;
}

constexpr float kRewardPollSeconds = 2;
constexpr int kRewardGranted = 1;

void BeginRewardedVideo(bool& bAdPlay, nw::GameObject* adPanel);
int PollRewardedVideo(float dt, float& adTime, bool& bAdPlay, nw::GameObject* adPanel);
