// Drives advertising network A: the bottom banner and the preferred rewarded videos.
//
// At its first frame it initialises the SDK with the application id, creates the banner view at
// the bottom of the screen and loads it 3 s later, and takes the SDK's rewarded-video object. A
// failed video load is retried every 5 s. Identifiers come from the settings, test or release
// by Ad_Manager.TestMode.
#pragma once
#include <string>

#include "ads/AdSdk.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"

class Ad_NetworkA : public nw::Component {
  NW_COMPONENT_BODY(Ad_NetworkA)

 public:
  static constexpr float kBannerDelay = 3;  // seconds from set-up to the banner's load
  static constexpr float kRetryDelay = 5;   // seconds from a failed video load to the next

  static inline Ad_NetworkA* instance = nullptr;
  // Created once, kept for the whole run (they read as empty once the SDK is gone).
  static inline nw::Ref<adsdk::a::BannerView> bannerView;
  static inline nw::Ref<adsdk::a::RewardedVideo> VideoView;

  adsdk::AdRequest Request_Banner = adsdk::AdRequest::Builder().Build();
  adsdk::AdRequest Request_Video = adsdk::AdRequest::Builder().Build();
  std::string appId;
  std::string adUnitId_Banner;
  std::string adUnitId_Video;
  // The video on screen has granted its reward, so its close reports nothing.
  bool Ad_Video_Comp = false;

  ~Ad_NetworkA() override;
  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  void RequestAppID();
  void RequestAdID();
  void ReqestCoolBack();
  void AdRequest();
  void Ad_Banner(bool b);
  void Video_Request();
  bool Video_Check();
  void Video_Play();

  // SDK events.
  void HandleOnAdOpened_Banner();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoRewarded(const adsdk::Reward& reward);
  void HandleRewardBasedVideoClosed();

 private:
  bool TestMode() const;
  // The set-up runs at the first frame, or earlier when the manager's first request comes first.
  void EnsureSetUp();
};
