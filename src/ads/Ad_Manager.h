// The one place the game asks for adverts: the banner and rewarded videos over two networks.
//
// Reward protocol, the same for every caller: set xReward to 0, show the caller's AdPanel, call
// Video_Play(), then read xReward every 2 s until it is 1 (grant the reward) or 2 (no reward).
// The reward itself is granted by the caller. Network A is preferred whenever it has a video
// loaded; network B plays only when A has none.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Ad_Manager : public nw::Component {
  NW_COMPONENT_BODY(Ad_Manager)

 public:
  static constexpr float kRequestAfterResult = 4;  // seconds

  static inline Ad_Manager* instance = nullptr;
  // Test identifiers and network B's test flag. Set on the scene object; the setting
  // AdTestMode, where present, decides instead.
  bool TestMode = true;
  // 0 no result yet, 1 watched to its reward, 2 ended without reward.
  int xReward = 0;

  ~Ad_Manager() override;
  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Asks each network that has no video ready for one.
  void Video_Request();
  // xReward := 0; whether either network has a video ready.
  bool Video_Check();
  // xReward := 0; plays network A's video, else network B's, else nothing (xReward stays 0).
  void Video_Play();
  // A video ended (from the network drivers): xReward := 1 or 2; new requests 4 s later. Only the
  // first report of each video shown counts: a network that reports the same video again (a
  // close after its reward, once a new video has been asked for meanwhile) changes nothing.
  void Video_Reward(bool b);
  // Plays network B's video if it is ready.
  void Play_NetworkB();
  // Shows or hides the banner (the share hides it for its screenshot).
  void BannerView(bool _b);

  // An advert setting of the running app (identifiers, placement); empty when missing.
  static std::string Setting(const char* key);

 private:
  // A video is on show and has not reported its result yet.
  bool awaitingResult_ = false;
};
