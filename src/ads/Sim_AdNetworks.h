// The game's own simulation of the two advertising networks behind adsdk (AdSdk.h).
//
// It lives on its own screen canvas over everything (prefab "Ads/AdNetworks"), created by the
// first SDK call and kept over every scene change, as a real SDK's views lie over the app. It
// draws the banner strip, the advertiser's page a banner tap opens, and the full-screen video
// with its countdown, progress bar, close button (network A) and skip button (network B).
//
// How the networks answer comes from the settings, read when it is created:
//   AdSimBannerFill, AdSimVideoFillA, AdSimVideoFillB   chance 0 … 1 that a request finds an advert
//   AdSimLoadSecondsA, AdSimReadySecondsB                time a fetch takes
//   AdSimShowFailB                                       chance 0 … 1 that a B show fails
//   AdSimVideoSeconds                                    length of a video
//   AdSimSkipSecondsB                                    when B's skip button appears
// So tests make a network empty (fill 0), slow (long fetch) or failing (show fail 1).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Random.h"
#include "platform/ui/UI.h"

struct SimAdSettings {
  double bannerFill = 1;
  double videoFillA = 1;
  double loadSecondsA = 2;
  double videoFillB = 1;
  double readySecondsB = 3;
  double showFailB = 0;
  double videoSeconds = 15;
  double skipSecondsB = 5;
  std::string testAppIdA;  // network A's test application id: its adverts carry the test tag

  // From the running app's settings (defaults above where a key is missing).
  static SimAdSettings FromConfig();
};

class Sim_AdNetworks : public nw::Component {
  NW_COMPONENT_BODY(Sim_AdNetworks)

 public:
  // Views (prefab "Ads/AdNetworks").
  nw::Ref<nw::GameObject> go_Banner;
  nw::Ref<nw::Image> img_BannerCreative;
  nw::Ref<nw::Text> txt_BannerHeadline;
  nw::Ref<nw::Text> txt_BannerAction;
  nw::Ref<nw::GameObject> go_BannerTag;
  nw::Ref<nw::GameObject> go_Landing;
  nw::Ref<nw::Image> img_LandingPage;
  nw::Ref<nw::Text> txt_LandingTitle;
  nw::Ref<nw::GameObject> go_Video;
  nw::Ref<nw::Image> img_VideoStage;
  nw::Ref<nw::Image> img_VideoProduct;
  nw::Ref<nw::Text> txt_Headline;
  nw::Ref<nw::Text> txt_Countdown;
  nw::Ref<nw::Image> img_Progress;
  nw::Ref<nw::GameObject> btn_Close;
  nw::Ref<nw::GameObject> btn_Skip;
  nw::Ref<nw::GameObject> go_Rewarded;
  nw::Ref<nw::Text> txt_Network;
  // Creatives: banners picked at random per load; video i belongs to network A (0) or B (1).
  // Banner creative i comes with headline i, the words of its button and advertiser's page i.
  std::vector<nw::PictureName> BannerCreatives;
  std::vector<std::string> BannerHeadlines;
  std::vector<std::string> BannerActions;
  std::vector<nw::PictureName> LandingPages;
  std::vector<nw::PictureName> VideoStages;
  std::vector<nw::PictureName> VideoProducts;
  std::vector<std::string> VideoHeadlines;
  nw::SoundClip ac_VideoStart, ac_Reward, ac_Tap;

  SimAdSettings settings;

  ~Sim_AdNetworks() override;
  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Update() override;

  // The networks of the running world, created on first use; nullptr without a world.
  static Sim_AdNetworks* Get();

  // Network A.
  void InitializeA(const std::string& appId);
  adsdk::a::BannerView* CreateBanner(adsdk::AdPosition position);
  void LoadBanner(adsdk::a::BannerView& banner);
  void ShowBanner(adsdk::a::BannerView& banner, bool shown);
  adsdk::a::RewardedVideo& VideoA();
  void LoadVideoA(const std::string& adUnitId);
  bool VideoLoadedA() const { return videoA_ == VideoState::Loaded; }
  void ShowVideoA();

  // Network B.
  void InitializeB(const std::string& gameId, bool testMode);
  bool ReadyB(const std::string& placementId) const;
  void ShowB(const std::string& placementId, const adsdk::b::ShowOptions& options);

  // The views' buttons.
  void Push_BannerTap();
  void Push_LandingClose();
  void Push_VideoClose();
  void Push_VideoSkip();

  // What is on screen (tests and tools).
  bool BannerOnScreen() const;
  bool VideoOnScreen() const { return showing_ != Showing::None; }

 private:
  enum class VideoState { Idle, Loading, Loaded, Showing };
  enum class Showing { None, A, B };

  // Runs `fn` after `seconds` of real time, from a later frame.
  void Later(double seconds, std::function<void()> fn);
  bool Roll(double chance);
  void FetchB();
  void StartVideo(Showing network);
  void EndVideo();
  void UpdateVideo(float dt);
  void RefreshBanner();
  void PlaySound(const nw::SoundClip& clip);

  struct Pending {
    double due;
    std::function<void()> fn;
  };
  std::vector<Pending> pending_;
  double now_ = 0;  // real seconds this object has run
  nw::Random random_{0xad5};

  // Network A.
  std::string appIdA_;
  std::vector<std::unique_ptr<adsdk::a::BannerView>> banners_;
  nw::Ref<adsdk::a::BannerView> shownBanner_;  // the banner whose advert is drawn
  bool bannerLoaded_ = false;
  bool bannerHidden_ = false;
  bool bannerLoading_ = false;
  int bannerCreative_ = 0;
  std::unique_ptr<adsdk::a::RewardedVideo> videoObjectA_;
  VideoState videoA_ = VideoState::Idle;

  // Network B.
  std::string gameIdB_;
  bool testModeB_ = false;
  bool readyB_ = false;
  bool fetchingB_ = false;
  std::function<void(adsdk::b::ShowResult)> resultB_;

  // The video on screen.
  Showing showing_ = Showing::None;
  double videoElapsed_ = 0;
  bool videoDone_ = false;  // watched to the end
};
