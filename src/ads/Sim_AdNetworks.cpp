/*
 * Stands in for both advertising networks inside the game: the adsdk calls at the end go to one
 * Sim_AdNetworks object, which draws the banner strip, its landing page and the video panel and
 * decides by chance whether a load succeeds. Network A's video moves through the states Idle,
 * Loading, Loaded and Showing, while network B uses readyB_ and fetchingB_. Both share showing_,
 * so one video is on screen at a time. SDK events are queued with Later and fired from Update, so
 * a handler does not run inside the call that caused it.
 */
#include "ads/Sim_AdNetworks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/App.h"
#include "platform/audio/Audio.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(Sim_AdNetworks)

namespace {

constexpr const char* kPrefab = "Ads/AdNetworks";
constexpr float kSoundVolume = 0.5f;

// Built at first use, and shared by Get and the destructor.
nw::Ref<Sim_AdNetworks>& Current() {
  static nw::Ref<Sim_AdNetworks> current;
  return current;
}

template <class F, class... Args>
void Fire(const F& handler, Args&&... args) {
  // Handlers are optional: one that was not set is skipped.
  if (handler) handler(std::forward<Args>(args)...);
}

void SetActive(const nw::Ref<nw::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

template <class T>
const T* At(const std::vector<T>& list, size_t i) {
  // Callers change a picture or text just when they get an entry, so a short or empty list leaves
  // what the scene object already shows.
  return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

SimAdSettings SimAdSettings::FromConfig() {
  SimAdSettings s;
  nw::App* app = nw::App::Current();
  if (!app) return s;
  const nw::Config& c = app->config();
  // The field's own default is passed as the fallback, so a missing setting leaves it as it was.
  s.bannerFill = c.GetDouble("AdSimBannerFill", s.bannerFill);
  s.videoFillA = c.GetDouble("AdSimVideoFillA", s.videoFillA);
  s.loadSecondsA = c.GetDouble("AdSimLoadSecondsA", s.loadSecondsA);
  s.videoFillB = c.GetDouble("AdSimVideoFillB", s.videoFillB);
  s.readySecondsB = c.GetDouble("AdSimReadySecondsB", s.readySecondsB);
  s.showFailB = c.GetDouble("AdSimShowFailB", s.showFailB);
  // At least one second, because UpdateVideo divides by this length: a setting of 0 becomes 1.
  s.videoSeconds = std::max(1.0, c.GetDouble("AdSimVideoSeconds", s.videoSeconds));
  s.skipSecondsB = c.GetDouble("AdSimSkipSecondsB", s.skipSecondsB);
  s.testAppIdA = c.GetString("AdA_AppId_Test");
  return s;
}

Sim_AdNetworks::~Sim_AdNetworks() {
  // A later simulator may already have taken the place; it must not be cleared by the end of an
  // older one.
  if (Current().get() == this) Current().reset();
}

void Sim_AdNetworks::Reflect(nw::Reflector& r) {
  r.Field("go_Banner", go_Banner);
  r.Field("img_BannerCreative", img_BannerCreative);
  r.Field("txt_BannerHeadline", txt_BannerHeadline);
  r.Field("txt_BannerAction", txt_BannerAction);
  r.Field("go_BannerTag", go_BannerTag);
  r.Field("go_Landing", go_Landing);
  r.Field("img_LandingPage", img_LandingPage);
  r.Field("txt_LandingTitle", txt_LandingTitle);
  r.Field("go_Video", go_Video);
  r.Field("img_VideoStage", img_VideoStage);
  r.Field("img_VideoProduct", img_VideoProduct);
  r.Field("txt_Headline", txt_Headline);
  r.Field("txt_Countdown", txt_Countdown);
  r.Field("img_Progress", img_Progress);
  r.Field("btn_Close", btn_Close);
  r.Field("btn_Skip", btn_Skip);
  r.Field("go_Rewarded", go_Rewarded);
  r.Field("txt_Network", txt_Network);
  r.Field("BannerCreatives", BannerCreatives);
  r.Field("BannerHeadlines", BannerHeadlines);
  r.Field("BannerActions", BannerActions);
  r.Field("LandingPages", LandingPages);
  r.Field("VideoStages", VideoStages);
  r.Field("VideoProducts", VideoProducts);
  r.Field("VideoHeadlines", VideoHeadlines);
  r.Field("ac_VideoStart", ac_VideoStart);
  r.Field("ac_Reward", ac_Reward);
  r.Field("ac_Tap", ac_Tap);
  r.Method("Push_BannerTap", [this] { Push_BannerTap(); });
  r.Method("Push_LandingClose", [this] { Push_LandingClose(); });
  r.Method("Push_VideoClose", [this] { Push_VideoClose(); });
  r.Method("Push_VideoSkip", [this] { Push_VideoSkip(); });
}

void Sim_AdNetworks::Awake() {
  settings = SimAdSettings::FromConfig();
  SetActive(go_Banner, false);
  SetActive(go_Landing, false);
  SetActive(go_Video, false);
}

Sim_AdNetworks* Sim_AdNetworks::Get() {
  nw::World* world = nw::World::Current();
  if (!world) return nullptr;
  // A simulator left from another world is passed over and a new one is made for the current
  // world.
  if (Sim_AdNetworks* sim = Current().get(); sim && &sim->world() == world) return sim;
  nw::GameObject* root =
      world->resources().HasPrefab(kPrefab) ? world->Instantiate(kPrefab) : nullptr;
  // Without the prefab a bare object does the job: the widget references are tested before use, so
  // loads, timing and events work with nothing drawn.
  if (!root) root = world->CreateObject("AdNetworks");
  Sim_AdNetworks* sim = root->GetComponent<Sim_AdNetworks>();
  if (!sim) sim = root->AddComponent<Sim_AdNetworks>();
  world->DontDestroyOnLoad(root);
  Current() = sim;
  return sim;
}

void Sim_AdNetworks::Later(double seconds, std::function<void()> fn) {
  // The due time is on the simulator's own clock. A delay of 0 means the next sweep in Update:
  // from a button that is the coming one, from an event being fired it is a later frame's.
  pending_.push_back({now_ + seconds, std::move(fn)});
}

bool Sim_AdNetworks::Roll(double chance) {
  // The two ends are certain and draw no random number; in between, a chance of 0.25 succeeds when
  // the drawn value is below 0.25.
  if (chance >= 1) return true;
  if (chance <= 0) return false;
  return random_.Value() < chance;
}

void Sim_AdNetworks::PlaySound(const nw::SoundClip& clip) {
  if (!clip.empty() && world().audio()) world().audio()->PlayEffect(clip.name, kSoundVolume);
}

void Sim_AdNetworks::Update() {
  // Unscaled time, so adverts run on while the game's time is stopped.
  const float dt = world().time().unscaledDeltaTime;
  now_ += dt;
  // Runs ahead of the sweep, so a reward queued at the end of the video is fired in the same
  // frame.
  UpdateVideo(dt);
  // Events that fall due now; those they schedule wait for a later frame.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small margin lets an event through when rounding leaves its due time a hair above the
    // clock.
    if (it->due <= now_ + 1e-9) {
      due.push_back(std::move(it->fn));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Run after the walk, because a handler may call Later, which adds to pending_ and would disturb
  // the loop above.
  for (auto& fn : due) fn();
}

// Network A ------------------------------------------------------------------------------------

void Sim_AdNetworks::InitializeA(const std::string& appId) {
  appIdA_ = appId;
  if (appId.empty()) nw::LogWarning("AdNetworkA: initialised without an application id");
  // The test tag on the strip depends on the application id just stored.
  RefreshBanner();
}

adsdk::a::BannerView* Sim_AdNetworks::CreateBanner(adsdk::AdPosition position) {
  banners_.push_back(std::make_unique<adsdk::a::BannerView>());
  // banners_ keeps ownership; the caller gets a bare pointer and must not delete it.
  adsdk::a::BannerView* banner = banners_.back().get();
  // A new banner view takes the strip's place; nothing is drawn until it has loaded.
  shownBanner_ = banner;
  bannerLoaded_ = false;
  if (go_Banner) {
    nw::Transform& t = go_Banner->transform();
    const float y = position == adsdk::AdPosition::Top ? 1.0f : 0.0f;
    // Anchor and pivot share the same y, so a zero offset sets the strip flush with its edge: 0
    // for the bottom, 1 for the top.
    t.SetAnchorMin({0.5f, y});
    t.SetAnchorMax({0.5f, y});
    t.SetPivot({0.5f, y});
    t.SetAnchoredPosition({0, 0});
  }
  RefreshBanner();
  return banner;
}

void Sim_AdNetworks::LoadBanner(adsdk::a::BannerView& banner) {
  // One banner load runs at a time, whichever view asks; a request made meanwhile is dropped
  // without an event.
  if (bannerLoading_) return;
  bannerLoading_ = true;
  nw::Ref<adsdk::a::BannerView> view(&banner);
  Later(settings.loadSecondsA, [this, view] {
    // Cleared before any handler is fired, so that a handler may ask for the next load itself.
    bannerLoading_ = false;
    if (!view) return;
    if (appIdA_.empty() || view->adUnitId().empty() || !Roll(settings.bannerFill)) {
      Fire(view->OnAdFailedToLoad, std::string(appIdA_.empty() ? "not initialised" : "no fill"));
      return;
    }
    if (!BannerCreatives.empty())
      bannerCreative_ = random_.Range(0, static_cast<int>(BannerCreatives.size()));
    // A view that lost the strip to a newer one while loading still gets its event, but does not
    // make the strip appear.
    if (shownBanner_ == view.get()) bannerLoaded_ = true;
    RefreshBanner();
    Fire(view->OnAdLoaded);
  });
}

void Sim_AdNetworks::ShowBanner(adsdk::a::BannerView& banner, bool shown) {
  if (shownBanner_ != &banner) return;
  // Kept apart from bannerLoaded_, so a hide that comes before the load has finished still holds
  // when it does.
  bannerHidden_ = !shown;
  RefreshBanner();
}

bool Sim_AdNetworks::BannerOnScreen() const {
  return go_Banner ? go_Banner->activeInHierarchy()
                   : (shownBanner_ && bannerLoaded_ && !bannerHidden_);
}

void Sim_AdNetworks::RefreshBanner() {
  const bool on = shownBanner_ && bannerLoaded_ && !bannerHidden_;
  SetActive(go_Banner, on);
  const auto i = static_cast<size_t>(bannerCreative_);
  if (img_BannerCreative)
    if (const nw::PictureName* p = At(BannerCreatives, i)) img_BannerCreative->sprite = *p;
  if (txt_BannerHeadline)
    if (const std::string* h = At(BannerHeadlines, i)) txt_BannerHeadline->SetText(*h);
  if (txt_BannerAction)
    if (const std::string* a = At(BannerActions, i)) txt_BannerAction->SetText(*a);
  // The test for an empty setting comes first because two missing ids would compare equal and
  // bring up the tag.
  SetActive(go_BannerTag, !settings.testAppIdA.empty() && appIdA_ == settings.testAppIdA);
}

void Sim_AdNetworks::Push_BannerTap() {
  // A tap counts while the strip is visible and no landing page is open, so one opening is
  // reported for each page.
  if (!BannerOnScreen() || (go_Landing && go_Landing->activeSelf())) return;
  PlaySound(ac_Tap);
  const auto i = static_cast<size_t>(bannerCreative_);
  if (img_LandingPage)
    if (const nw::PictureName* p = At(LandingPages, i)) img_LandingPage->sprite = *p;
  if (txt_LandingTitle)
    if (const std::string* h = At(BannerHeadlines, i)) txt_LandingTitle->SetText(*h);
  SetActive(go_Landing, true);
  nw::Ref<adsdk::a::BannerView> view = shownBanner_;
  Later(0, [view] {
    if (!view) return;
    Fire(view->OnAdOpening);
    Fire(view->OnAdLeavingApplication);
  });
}

void Sim_AdNetworks::Push_LandingClose() {
  // Without a landing page object there is nothing to test, and the close is still reported.
  if (go_Landing && !go_Landing->activeSelf()) return;
  SetActive(go_Landing, false);
  nw::Ref<adsdk::a::BannerView> view = shownBanner_;
  Later(0, [view] {
    if (view) Fire(view->OnAdClosed);
  });
}

adsdk::a::RewardedVideo& Sim_AdNetworks::VideoA() {
  // Created once and then reused, so handlers set on it stay in force from one video to the next.
  if (!videoObjectA_) videoObjectA_ = std::make_unique<adsdk::a::RewardedVideo>();
  return *videoObjectA_;
}

void Sim_AdNetworks::LoadVideoA(const std::string& adUnitId) {
  // A request is taken up from Idle alone. While a video is loading, loaded or showing it is
  // ignored without an event, so repeated requests do no harm to the one under way.
  if (videoA_ != VideoState::Idle) return;
  videoA_ = VideoState::Loading;
  Later(settings.loadSecondsA, [this, adUnitId] {
    if (videoA_ != VideoState::Loading) return;
    if (appIdA_.empty() || adUnitId.empty() || !Roll(settings.videoFillA)) {
      // Back to Idle before the event, so that a handler asking again at once is not ignored.
      videoA_ = VideoState::Idle;
      Fire(VideoA().OnAdFailedToLoad, std::string(appIdA_.empty()    ? "not initialised"
                                                  : adUnitId.empty() ? "no ad unit"
                                                                     : "no fill"));
      return;
    }
    videoA_ = VideoState::Loaded;
    Fire(VideoA().OnAdLoaded);
  });
}

void Sim_AdNetworks::ShowVideoA() {
  // showing_ is tested too, as network B's video may hold the panel. A refusal here changes no
  // state and fires no event.
  if (videoA_ != VideoState::Loaded || showing_ != Showing::None) {
    nw::Log("AdNetworkA: no video to show");
    return;
  }
  videoA_ = VideoState::Showing;
  StartVideo(Showing::A);
  Later(0, [this] {
    Fire(VideoA().OnAdOpening);
    Fire(VideoA().OnAdStarted);
  });
}

// Network B ------------------------------------------------------------------------------------

void Sim_AdNetworks::InitializeB(const std::string& gameId, bool testMode) {
  // An empty id leaves an earlier initialisation in force.
  if (gameId.empty()) {
    nw::LogWarning("AdNetworkB: initialised without a game id");
    return;
  }
  gameIdB_ = gameId;
  testModeB_ = testMode;
  // Initialising again serves as a request for a video. None is fetched while B's video is
  // showing, because its close or skip starts the next fetch.
  if (!readyB_ && !fetchingB_ && showing_ != Showing::B) FetchB();
}

void Sim_AdNetworks::FetchB() {
  if (fetchingB_) return;
  fetchingB_ = true;
  Later(settings.readySecondsB, [this] {
    fetchingB_ = false;
    // A failed roll leaves nothing ready and no timer running; the next fetch comes from another
    // InitializeB call.
    readyB_ = Roll(settings.videoFillB);
  });
}

bool Sim_AdNetworks::ReadyB(const std::string& placementId) const {
  return !gameIdB_.empty() && readyB_ && !placementId.empty();
}

void Sim_AdNetworks::ShowB(const std::string& placementId, const adsdk::b::ShowOptions& options) {
  auto callback = options.resultCallback;
  // Even a refusal seen at once is reported through the queue, after ShowB has returned.
  auto fail = [this, callback] {
    Later(0, [callback] { Fire(callback, adsdk::b::ShowResult::Failed); });
  };
  if (!ReadyB(placementId) || showing_ != Showing::None) {
    fail();
    return;
  }
  // The video is used up even when the show then fails by chance, which is why that branch fetches
  // another.
  readyB_ = false;
  if (Roll(settings.showFailB)) {
    fail();
    FetchB();
    return;
  }
  resultB_ = callback;
  StartVideo(Showing::B);
}

// The video on screen --------------------------------------------------------------------------

void Sim_AdNetworks::StartVideo(Showing network) {
  showing_ = network;
  videoElapsed_ = 0;
  videoDone_ = false;
  // The video lists hold network A's entry at index 0 and network B's at 1.
  const size_t i = network == Showing::A ? 0 : 1;
  if (img_VideoStage)
    if (const nw::PictureName* p = At(VideoStages, i)) img_VideoStage->sprite = *p;
  if (img_VideoProduct) {
    if (const nw::PictureName* p = At(VideoProducts, i)) img_VideoProduct->sprite = *p;
    nw::Transform& t = img_VideoProduct->transform();
    // The last tween on this picture is stopped before the scale is reset, or two would pull at it
    // together.
    nw::DOKill(&t);
    t.SetLocalScale({1, 1, 1});
    // Swells to 1.08 in 0.6 s and back in the same time, without end, until EndVideo stops it.
    nw::DOScale(t, 1.08f, 0.6f).SetEase(nw::Ease::InOutSine).SetLoops(-1, nw::LoopType::Yoyo);
  }
  if (txt_Headline)
    if (const std::string* h = At(VideoHeadlines, i)) txt_Headline->SetText(*h);
  if (txt_Network) {
    const bool test = network == Showing::A
                          ? !settings.testAppIdA.empty() && appIdA_ == settings.testAppIdA
                          : testModeB_;
    txt_Network->SetText(std::string(network == Showing::A ? "AD NETWORK A" : "AD NETWORK B") +
                         (test ? "  テスト広告" : ""));
  }
  // The end of the previous video hid the countdown's frame, so it is shown again.
  if (txt_Countdown && txt_Countdown->gameObject().parent())
    txt_Countdown->gameObject().parent()->SetActive(true);
  // Network A's video can be closed from the start, at the cost of the reward; network B's close
  // appears at the end, with a skip button before that.
  SetActive(btn_Close, network == Showing::A);
  SetActive(btn_Skip, false);
  SetActive(go_Rewarded, false);
  SetActive(go_Video, true);
  // A step of zero seconds sets the countdown and the bar, so the panel does not open with the
  // last video's values.
  UpdateVideo(0);
  PlaySound(ac_VideoStart);
}

void Sim_AdNetworks::UpdateVideo(float dt) {
  if (showing_ == Showing::None) return;
  videoElapsed_ += dt;
  const double length = settings.videoSeconds;
  const double left = std::max(0.0, length - videoElapsed_);
  // Rounded up, so 0 appears at the very end: of 10 s, 0.4 s in leaves 9.6 and shows 10, and 9.5 s
  // in leaves 0.5 and shows 1.
  if (txt_Countdown) txt_Countdown->SetText(std::to_string(static_cast<int>(std::ceil(left))));
  if (img_Progress)
    img_Progress->fillAmount = static_cast<float>(std::min(1.0, videoElapsed_ / length));
  if (showing_ == Showing::B && !videoDone_ && videoElapsed_ >= settings.skipSecondsB)
    SetActive(btn_Skip, true);
  // The panel stays open after the end until it is closed; videoDone_ keeps the steps below, and
  // so the reward, from running again in those frames.
  if (videoDone_ || videoElapsed_ < length) return;
  videoDone_ = true;
  if (txt_Countdown && txt_Countdown->gameObject().parent())
    txt_Countdown->gameObject().parent()->SetActive(false);
  SetActive(btn_Skip, false);
  SetActive(btn_Close, true);
  SetActive(go_Rewarded, true);
  PlaySound(ac_Reward);
  // Network A grants its reward here, at the end of the video and before the close. Network B
  // reports nothing yet: its Finished result is sent when the player closes the panel.
  if (showing_ == Showing::A)
    Later(0, [this] { Fire(VideoA().OnAdRewarded, adsdk::Reward{"coin", 1}); });
}

void Sim_AdNetworks::EndVideo() {
  // The pulse loops without end, so it has to be stopped by hand.
  if (img_VideoProduct) nw::DOKill(&img_VideoProduct->transform());
  SetActive(go_Video, false);
  showing_ = Showing::None;
}

void Sim_AdNetworks::Push_VideoClose() {
  if (showing_ == Showing::A) {
    EndVideo();
    // Idle again before OnAdClosed is fired, so a load asked for from that handler is accepted.
    // After an early close this event comes with no reward before it.
    videoA_ = VideoState::Idle;
    Later(0, [this] { Fire(VideoA().OnAdClosed); });
  } else if (showing_ == Showing::B && videoDone_) {
    EndVideo();
    // Takes the callback out of the member, so this result is reported once and nothing is left
    // over for the next video.
    auto callback = std::exchange(resultB_, nullptr);
    Later(0, [callback] { Fire(callback, adsdk::b::ShowResult::Finished); });
    FetchB();
  }
}

void Sim_AdNetworks::Push_VideoSkip() {
  // Once the video has run to its end a skip no longer counts, and closing reports Finished.
  if (showing_ != Showing::B || videoDone_) return;
  EndVideo();
  auto callback = std::exchange(resultB_, nullptr);
  Later(0, [callback] { Fire(callback, adsdk::b::ShowResult::Skipped); });
  FetchB();
}

// The SDK calls --------------------------------------------------------------------------------

namespace adsdk {

namespace a {

void Initialize(const std::string& appId) {
  // Get creates the simulator on first need and returns null when there is no world; the call then
  // does nothing. The wrappers below follow the same rule.
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->InitializeA(appId);
}

BannerView* BannerView::Create(const std::string& adUnitId, AdSize, AdPosition position) {
  Sim_AdNetworks* sim = Sim_AdNetworks::Get();
  if (!sim) return nullptr;
  BannerView* banner = sim->CreateBanner(position);
  // Filled in after the view is made; LoadBanner reads the id when the load falls due and fails it
  // if the id is empty.
  banner->adUnitId_ = adUnitId;
  banner->position_ = position;
  return banner;
}

void BannerView::LoadAd(const AdRequest&) {
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->LoadBanner(*this);
}

void BannerView::Show() {
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->ShowBanner(*this, true);
}

void BannerView::Hide() {
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->ShowBanner(*this, false);
}

RewardedVideo* RewardedVideo::Instance() {
  Sim_AdNetworks* sim = Sim_AdNetworks::Get();
  // The object belongs to the simulator, so callers hold it without owning it.
  return sim ? &sim->VideoA() : nullptr;
}

void RewardedVideo::LoadAd(const AdRequest&, const std::string& adUnitId) {
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->LoadVideoA(adUnitId);
}

bool RewardedVideo::IsLoaded() const {
  Sim_AdNetworks* sim = Sim_AdNetworks::Get();
  // With no simulator the answer is false, the same as for a video that has not loaded.
  return sim && sim->VideoLoadedA();
}

void RewardedVideo::Show() {
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->ShowVideoA();
}

}  // namespace a

namespace b {

void Initialize(const std::string& gameId, bool testMode) {
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->InitializeB(gameId, testMode);
}

bool IsReady(const std::string& placementId) {
  Sim_AdNetworks* sim = Sim_AdNetworks::Get();
  // True when a game id has been given, a video has been fetched and the placement is not empty.
  return sim && sim->ReadyB(placementId);
}

void Show(const std::string& placementId, const ShowOptions& options) {
  if (Sim_AdNetworks* sim = Sim_AdNetworks::Get()) sim->ShowB(placementId, options);
}

}  // namespace b

}  // namespace adsdk
