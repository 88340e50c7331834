#include "economy/Game_Pop_WanCoin.h"

#include "ads/RewardWait.h"
#include "core/M_Analytics.h"
#include "game/PopContents.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_Pop_WanCoin)

void Game_Pop_WanCoin::Reflect(nw::Reflector& r) {
  r.Field("AdPanel", AdPanel);
  r.Field("GetCoin", GetCoin);
  r.Method("AdButtonAction", [this] { AdButtonAction(); });
}

void Game_Pop_WanCoin::Awake() {
  if (!GetCoin) GetCoin = world().FindByPath(kGetCoinPath);
}

void Game_Pop_WanCoin::AdButtonAction() {
  BeginRewardedVideo(bAdPlay, AdPanel.get());
}

void Game_Pop_WanCoin::Update() {
  if (PollRewardedVideo(world().time().deltaTime, adTime, bAdPlay, AdPanel.get()) != kRewardGranted)
    return;
  if (GetCoin) GetCoin->SetActive(true);
  if (auto* pop = gameObject().GetComponent<PopContents>()) pop->Push_PopClose();
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendAdVideo("WanCoin");
}

void Game_Pop_WanCoin::OnDisable() {
  // A wait left behind when the popup closes (its panel cancelled) must not pay out later for a
  // video watched at another offer.
  bAdPlay = false;
}
