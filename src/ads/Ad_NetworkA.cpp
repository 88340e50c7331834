/*
 * Connects network A's SDK to the manager: set-up reads the identifiers, takes the banner and
 * video objects and hangs handlers on them, and SDK events come back through those handlers.
 * Set-up is a chain, RequestAppID, RequestAdID, ReqestCoolBack, started by whichever of Start,
 * Ad_Banner, Video_Request or Video_Check comes first. A video's outcome goes to
 * Ad_Manager::Video_Reward, and Ad_Video_Comp lets the close tell a rewarded video from one left
 * early.
 */
#include "ads/Ad_NetworkA.h"

#include "ads/Ad_Manager.h"
#include "core/M_Analytics.h"
#include "core/M_Static.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Ad_NetworkA)

Ad_NetworkA::~Ad_NetworkA() {
  if (instance == this) instance = nullptr;
}

void Ad_NetworkA::Reflect(nw::Reflector& r) {
  r.Method("AdRequest", [this] { AdRequest(); });
  r.Method("Video_Request", [this] { Video_Request(); });
}

void Ad_NetworkA::Awake() {
  instance = this;
}

void Ad_NetworkA::Start() {
  EnsureSetUp();
}

bool Ad_NetworkA::TestMode() const {
  // With no manager to ask, the test identifiers are the ones used.
  NW_NEED(Ad_Manager::instance, true);
  return Ad_Manager::instance->TestMode;
}

void Ad_NetworkA::EnsureSetUp() {
  // VideoView doubles as the mark of a finished set-up. If the SDK gave no video object it stays
  // empty, and the next call runs the whole chain again.
  if (!VideoView) RequestAppID();
}

void Ad_NetworkA::RequestAppID() {
  appId = Ad_Manager::Setting(TestMode() ? "AdA_AppId_Test" : "AdA_AppId");
  adsdk::a::Initialize(appId);
  RequestAdID();
}

void Ad_NetworkA::RequestAdID() {
  adUnitId_Banner = Ad_Manager::Setting(TestMode() ? "AdA_BannerUnit_Test" : "AdA_BannerUnit");
  adUnitId_Video = Ad_Manager::Setting(TestMode() ? "AdA_VideoUnit_Test" : "AdA_VideoUnit");
  ReqestCoolBack();
}

void Ad_NetworkA::ReqestCoolBack() {
  // The banner view exists once for the run; a second set-up keeps it.
  if (!bannerView)
    bannerView = adsdk::a::BannerView::Create(adUnitId_Banner, adsdk::AdSize::Banner,
                                              adsdk::AdPosition::Bottom);
  VideoView = adsdk::a::RewardedVideo::Instance();
  // The SDK may outlive this object in a test; a handler of a destroyed driver does nothing.
  nw::Ref<Ad_NetworkA> self(this);
  if (adsdk::a::BannerView* banner = bannerView.get()) {
    banner->OnAdLoaded = [] {};
    banner->OnAdFailedToLoad = [](const std::string&) {};
    banner->OnAdOpening = [self] {
      if (self) self->HandleOnAdOpened_Banner();
    };
    banner->OnAdClosed = [] {};
    banner->OnAdLeavingApplication = [] {};
  }
  if (adsdk::a::RewardedVideo* video = VideoView.get()) {
    video->OnAdLoaded = [] {};
    video->OnAdFailedToLoad = [self](const std::string& message) {
      if (self) self->HandleRewardBasedVideoFailedToLoad(message);
    };
    video->OnAdOpening = [] {};
    video->OnAdStarted = [] {};
    video->OnAdRewarded = [self](const adsdk::Reward& reward) {
      if (self) self->HandleRewardBasedVideoRewarded(reward);
    };
    video->OnAdClosed = [self] {
      if (self) self->HandleRewardBasedVideoClosed();
    };
    video->OnAdLeavingApplication = [] {};
  }
  Invoke("AdRequest", kBannerDelay);
}

void Ad_NetworkA::AdRequest() {
  if (bannerView) bannerView->LoadAd(Request_Banner);
}

void Ad_NetworkA::Ad_Banner(bool b) {
  // A scene that starts without the banner may ask before this object's first frame.
  EnsureSetUp();
  if (!bannerView) return;
  if (b)
    bannerView->Show();
  else
    bannerView->Hide();
}

void Ad_NetworkA::Video_Request() {
  EnsureSetUp();
  // A rewarded video may still be open when the manager asks again 4 s after the reward. This then
  // clears the mark and the close reports false, which the manager drops because its
  // awaitingResult_ is already clear.
  Ad_Video_Comp = false;
  if (VideoView) VideoView->LoadAd(Request_Video, adUnitId_Video);
}

bool Ad_NetworkA::Video_Check() {
  EnsureSetUp();
  return VideoView && VideoView->IsLoaded();
}

void Ad_NetworkA::Video_Play() {
  if (VideoView) VideoView->Show();
}

void Ad_NetworkA::HandleOnAdOpened_Banner() {
  NW_NEED(M_Analytics::instance);
  M_Analytics::instance->SendAdBanner(M_Static::NowScene);
}

void Ad_NetworkA::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  nw::Log("AdNetworkA: video failed to load (" + message + ")");
  // Goes through Video_Request again, so a load that keeps failing is repeated 5 s after each
  // failure.
  Invoke("Video_Request", kRetryDelay);
}

void Ad_NetworkA::HandleRewardBasedVideoRewarded(const adsdk::Reward&) {
  Ad_Video_Comp = true;
  NW_NEED(Ad_Manager::instance);
  Ad_Manager::instance->Video_Reward(true);
}

void Ad_NetworkA::HandleRewardBasedVideoClosed() {
  if (Ad_Video_Comp) return;
  NW_NEED(Ad_Manager::instance);
  Ad_Manager::instance->Video_Reward(false);
}
