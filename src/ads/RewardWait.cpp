/*
 * Starts a rewarded video for a screen and watches the manager's xReward until it holds a result.
 */
#include "ads/RewardWait.h"

#include "ads/Ad_Manager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

void BeginRewardedVideo(bool& bAdPlay, nw::GameObject* adPanel) {
  NW_NEED(Ad_Manager::instance);
  Ad_Manager::instance->xReward = 0;
  bAdPlay = true;
  if (adPanel) adPanel->SetActive(true);
  NW_NEED(Ad_Manager::instance);
  Ad_Manager::instance->Video_Play();
}

int PollRewardedVideo(float dt, float& adTime, bool& bAdPlay, nw::GameObject* adPanel) {
  // The time also adds up between videos, so the first poll of a wait may read at once; a 0 just
  // waits on.
  adTime += dt;
  if (adTime < kRewardPollSeconds || !bAdPlay) return 0;
  adTime = 0;
  NW_NEED(Ad_Manager::instance, 0);
  const int result = Ad_Manager::instance->xReward;
  if (result == 0) return 0;
  bAdPlay = false;
  if (adPanel) adPanel->SetActive(false);
  return result;
}
