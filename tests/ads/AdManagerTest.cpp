// The reward protocol over the two simulated networks, the re-requests, the banner and the
// waiting panel, played on the AdTest scene through the headless driver.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdPanel.h"
#include "ads/AdTestSupport.h"
#include "ads/Ad_Manager.h"
#include "ads/Ad_NetworkA.h"
#include "ads/Ad_NetworkB.h"
#include "ads/Sim_AdNetworks.h"
#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Log.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPanel = "Canvas/AdPanel";
constexpr const char* kCancel = "Canvas/AdPanel/btn_Cancel";

// Writes down, frame by frame, every new value of xReward and when the waiting panel went.
class ResultRecorder : public nw::Component {
  NW_COMPONENT_BODY(ResultRecorder)
 public:
  std::vector<int> results;
  double firstResultAt = -1;
  double panelGoneAt = -1;
  void Update() override {
    const int now = Ad_Manager::instance ? Ad_Manager::instance->xReward : 0;
    const double t = world().time().unscaledTime;
    if (now != last_ && now != 0) {
      results.push_back(now);
      if (firstResultAt < 0) firstResultAt = t;
    }
    last_ = now;
    nw::GameObject* panel = world().FindByPath(kPanel);
    if (panelGoneAt < 0 && panel && !panel->activeInHierarchy() && wasUp_) panelGoneAt = t;
    if (panel && panel->activeInHierarchy()) wasUp_ = true;
  }

 private:
  int last_ = 0;
  bool wasUp_ = false;
};

class AdTest : public testing::Test {
 protected:
  void TearDown() override { driver_.reset(); }

  void Start(const Settings& settings = {}) {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    for (auto& [key, value] : settings) driver_->app().config().Set(key, value);
    ASSERT_TRUE(driver_->LoadScene("AdTest"));
    recorder_ = d().world().CreateObject("Recorder")->AddComponent<ResultRecorder>();
  }
  nw::Driver& d() { return *driver_; }
  Ad_Manager& manager() { return *Ad_Manager::instance; }
  Sim_AdNetworks& sim() { return *Sim_AdNetworks::Get(); }
  double Now() { return d().world().time().unscaledTime; }
  // Both networks have fetched (A takes 2 s, B 3 s).
  void Settle() { d().Advance(4); }
  // What a caller does on the tap of its video button.
  void AskForVideo() {
    manager().xReward = 0;
    d().Find(kPanel)->SetActive(true);
    manager().Video_Play();
  }
  std::string NetworkShown() { return d().TextOf("AdNetworks/Video/Safe/Network"); }
  bool MusicMuted() { return M_Audio::instance->audioSource_BGM->mute(); }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  ResultRecorder* recorder_ = nullptr;
};

// The protocol with each state of the networks ---------------------------------------------------

// AsksAgain watches to the end, and the caller asks for the next video before the player closes
// this one (as the hint view does on its reward).
enum class Player { Watches, AsksAgain, ClosesEarly, Skips, WaitsOnly };

struct ProtocolCase {
  const char* name;
  Settings settings;
  Player player;
  const char* network;  // the video that comes up, "" for none
  std::vector<int> results;
};

void PrintTo(const ProtocolCase& c, std::ostream* os) {
  *os << c.name;
}

class AdProtocolTest : public AdTest, public testing::WithParamInterface<ProtocolCase> {};

TEST_P(AdProtocolTest, OneResultPerVideoAndThePanelClosesWithinASecond) {
  const ProtocolCase& c = GetParam();
  Start(c.settings);
  Settle();
  AskForVideo();
  switch (c.player) {
    case Player::Watches:
      ASSERT_TRUE(nwtest::WatchVideoToTheEnd(d()));
      break;
    case Player::AsksAgain:
      ASSERT_TRUE(d().RunUntil([&] { return d().IsActive("AdNetworks/Video/Safe/Rewarded"); }, 40));
      d().Step();
      manager().Video_Request();
      ASSERT_TRUE(d().Tap(nwtest::kVideoClose));
      break;
    case Player::ClosesEarly:
      ASSERT_TRUE(nwtest::LeaveVideoAfter(d(), 5, nwtest::kVideoClose));
      break;
    case Player::Skips:
      ASSERT_TRUE(nwtest::LeaveVideoAfter(d(), 6, nwtest::kVideoSkip));
      break;
    case Player::WaitsOnly:
      d().Advance(1);
      EXPECT_FALSE(nwtest::VideoOnScreen(d()));
      break;
  }
  if (c.network[0]) {
    EXPECT_EQ(NetworkShown().rfind(c.network, 0), 0u) << NetworkShown();
  }
  d().Advance(10);  // past the 4 s re-request: a second video is fetched, but nothing plays it
  EXPECT_EQ(recorder_->results, c.results);
  EXPECT_FALSE(nwtest::VideoOnScreen(d()));
  if (c.results.empty()) {
    EXPECT_EQ(manager().xReward, 0);
    EXPECT_TRUE(d().IsActive(kPanel));  // the player can only cancel
    EXPECT_TRUE(d().IsActive(kCancel));
  } else {
    ASSERT_GE(recorder_->panelGoneAt, 0);
    EXPECT_LE(recorder_->panelGoneAt - recorder_->firstResultAt, 1.0 + 1.0 / 60);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, AdProtocolTest,
    testing::Values(
        ProtocolCase{"ALoaded", {}, Player::Watches, "AD NETWORK A", {1}},
        ProtocolCase{"AAskedAgainWhileShowing", {}, Player::AsksAgain, "AD NETWORK A", {1}},
        ProtocolCase{
            "AEmptyBReady", {{"AdSimVideoFillA", "0"}}, Player::Watches, "AD NETWORK B", {1}},
        ProtocolCase{"Neither",
                     {{"AdSimVideoFillA", "0"}, {"AdSimVideoFillB", "0"}},
                     Player::WaitsOnly,
                     "",
                     {}},
        ProtocolCase{"AClosedEarly", {}, Player::ClosesEarly, "AD NETWORK A", {2}},
        ProtocolCase{"BSkipped", {{"AdSimVideoFillA", "0"}}, Player::Skips, "AD NETWORK B", {2}},
        ProtocolCase{"BFailed",
                     {{"AdSimVideoFillA", "0"}, {"AdSimShowFailB", "1"}},
                     Player::WaitsOnly,
                     "",
                     {}},
        // A network that is slow to fetch has nothing to show yet: network B plays.
        ProtocolCase{"ASlow", {{"AdSimLoadSecondsA", "30"}}, Player::Watches, "AD NETWORK B", {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdTest, VideoCheckClearsTheResultAndTellsWhetherAnyNetworkIsReady) {
  Start({{"AdSimVideoFillB", "0"}});
  manager().xReward = 2;
  EXPECT_FALSE(manager().Video_Check());  // nothing fetched yet
  EXPECT_EQ(manager().xReward, 0);
  Settle();
  EXPECT_TRUE(manager().Video_Check());
}

TEST_F(AdTest, PlayNetworkBPlaysTheSecondNetworkEvenWhenTheFirstHasAVideo) {
  Start();
  Settle();
  ASSERT_TRUE(Ad_NetworkA::instance->Video_Check());
  manager().Play_NetworkB();
  d().Step();
  ASSERT_TRUE(nwtest::VideoOnScreen(d()));
  EXPECT_EQ(NetworkShown().rfind("AD NETWORK B", 0), 0u);
}

// Re-requests ------------------------------------------------------------------------------------

TEST_F(AdTest, BothNetworksAreAskedAgainFourSecondsAfterAResult) {
  Start({{"AdSimVideoFillB", "0"}});
  Settle();
  AskForVideo();
  ASSERT_TRUE(nwtest::LeaveVideoAfter(d(), 1, nwtest::kVideoClose));
  ASSERT_TRUE(d().RunUntil([&] { return manager().xReward == 2; }, 1));
  const double result = Now();
  EXPECT_FALSE(Ad_NetworkA::instance->Video_Check());  // the video was used up
  // Asked again at +4 s; the fetch takes 2 s.
  sim().settings.videoFillB = 1;
  d().Advance(result + 5.8 - Now());
  EXPECT_FALSE(Ad_NetworkA::instance->Video_Check());
  EXPECT_FALSE(Ad_NetworkB::instance->Video_Check());
  d().Advance(0.4);
  EXPECT_TRUE(Ad_NetworkA::instance->Video_Check());
  d().Advance(1.2);  // network B's fetch takes 3 s
  EXPECT_TRUE(Ad_NetworkB::instance->Video_Check());
}

TEST_F(AdTest, TheFirstNetworkRetriesAFailedLoadEveryFiveSeconds) {
  Start({{"AdSimVideoFillA", "0"}});
  // Loads at start fail after 2 s; the retry comes at 7 s and fails at 9 s, and so on.
  d().Advance(3);
  EXPECT_FALSE(Ad_NetworkA::instance->Video_Check());
  sim().settings.videoFillA = 1;
  d().Advance(5.7);
  EXPECT_FALSE(Ad_NetworkA::instance->Video_Check());
  d().Advance(0.6);
  EXPECT_TRUE(Ad_NetworkA::instance->Video_Check());
}

// The banner -------------------------------------------------------------------------------------

TEST_F(AdTest, BannerComesUpAtTheBottomAfterItsDelayAndLoad) {
  Start();
  d().Advance(4.7);
  EXPECT_FALSE(d().IsActive(nwtest::kBanner));
  d().Advance(0.6);
  EXPECT_TRUE(d().IsActive(nwtest::kBanner));
  EXPECT_TRUE(d().IsActive("AdNetworks/Banner/Tag"));  // test identifiers: marked as a test
  nw::Vec2 centre;
  ASSERT_TRUE(d().ScreenCenter(d().Find(nwtest::kBanner), centre));
  EXPECT_GT(centre.y, d().world().screenHeight() * 0.9f);
  EXPECT_FALSE(d().TextOf("AdNetworks/Banner/Creative/Headline").empty());
}

TEST_F(AdTest, OpeningTheBannerIsReportedWithTheSceneAndThePlayerCanComeBack) {
  Start();
  M_Static::NowScene = "Title";
  d().Advance(6);
  nw::LogCapture log;
  ASSERT_TRUE(d().Tap(nwtest::kBannerCreative));
  d().Step();
  EXPECT_TRUE(log.Contains("@AnalyticsAD:AD/Banner/Title"));
  EXPECT_TRUE(d().IsActive("AdNetworks/Landing"));
  ASSERT_TRUE(d().Tap("AdNetworks/Landing/Safe/Back"));
  EXPECT_FALSE(d().IsActive("AdNetworks/Landing"));
  EXPECT_TRUE(d().IsActive(nwtest::kBanner));
  M_Static::NowScene.clear();
}

TEST_F(AdTest, BannerViewHidesAndShowsTheBanner) {
  Start();
  d().Advance(6);
  manager().BannerView(false);
  EXPECT_FALSE(d().IsActive(nwtest::kBanner));
  manager().BannerView(true);
  EXPECT_TRUE(d().IsActive(nwtest::kBanner));
}

// The story scenes are watched without the banner, whether the run starts on one (before the
// network has made its banner) or comes to it from a screen with the banner up; the scene after
// shows it again.
TEST_F(AdTest, StoryScenesAreWatchedWithoutTheBanner) {
  for (bool startOnTheStory : {true, false}) {
    SCOPED_TRACE(startOnTheStory ? "run starts on the prologue" : "prologue after a banner");
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    if (!startOnTheStory) {
      ASSERT_TRUE(d().LoadScene("AdTest"));
      d().Advance(6);
      ASSERT_TRUE(d().IsActive(nwtest::kBanner));
    }
    ASSERT_TRUE(d().LoadScene("xPrologue"));
    d().Advance(8);  // long past the banner's load
    EXPECT_FALSE(d().IsActive(nwtest::kBanner));
    ASSERT_TRUE(d().LoadScene("AdTest"));
    d().Step();
    EXPECT_TRUE(d().IsActive(nwtest::kBanner));
  }
}

TEST_F(AdTest, ABannerThatFailsToLoadIsNotAskedForAgain) {
  Start({{"AdSimBannerFill", "0"}});
  d().Advance(6);
  sim().settings.bannerFill = 1;  // it would load now, if asked
  d().Advance(60);
  EXPECT_FALSE(d().IsActive(nwtest::kBanner));
}

// Identifiers ------------------------------------------------------------------------------------

struct ModeCase {
  const char* testMode;
  const char* appId;
  const char* bannerUnit;
  const char* videoUnit;
  bool marked;  // the adverts carry the test mark
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "TestMode " << c.testMode;
}

class AdModeTest : public AdTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(AdModeTest, TestModePicksTheIdentifiersAndTheTestMark) {
  const ModeCase& c = GetParam();
  Start({{"AdTestMode", c.testMode}, {"AdSimVideoFillA", "0"}});
  const nw::Config& config = d().app().config();
  Ad_NetworkA& a = *Ad_NetworkA::instance;
  EXPECT_EQ(a.appId, config.GetString(c.appId));
  EXPECT_EQ(a.adUnitId_Banner, config.GetString(c.bannerUnit));
  EXPECT_EQ(a.adUnitId_Video, config.GetString(c.videoUnit));
  EXPECT_FALSE(a.appId.empty());
  d().Advance(6);
  EXPECT_EQ(d().IsActive("AdNetworks/Banner/Tag"), c.marked);
  AskForVideo();  // network B's video, with its test flag
  d().Step();
  EXPECT_EQ(NetworkShown().find("テスト広告") != std::string::npos, c.marked) << NetworkShown();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdModeTest,
    testing::Values(ModeCase{"true", "AdA_AppId_Test", "AdA_BannerUnit_Test", "AdA_VideoUnit_Test",
                             true},
                    ModeCase{"false", "AdA_AppId", "AdA_BannerUnit", "AdA_VideoUnit", false}),
    [](const auto& info) { return std::string(info.param.marked ? "Test" : "Release"); });

// The waiting panel ------------------------------------------------------------------------------

TEST_F(AdTest, PanelMutesTheMusicAndOffersCancelAfterTenSeconds) {
  Start({{"AdSimVideoFillA", "0"}, {"AdSimVideoFillB", "0"}});
  Settle();
  AskForVideo();
  EXPECT_TRUE(MusicMuted());
  EXPECT_FALSE(d().IsActive(kCancel));
  d().Advance(9.8);
  EXPECT_FALSE(d().IsActive(kCancel));
  d().Advance(0.4);
  ASSERT_TRUE(d().IsActive(kCancel));
  // Cancelling ends the wait without a reward, so the caller stops waiting too.
  ASSERT_TRUE(d().Tap(kCancel));
  EXPECT_FALSE(d().IsActive(kPanel));
  EXPECT_EQ(manager().xReward, 2);
  EXPECT_FALSE(MusicMuted());
}

TEST_F(AdTest, CancelKeepsAResultThatHasAlreadyCome) {
  Start();
  d().Find(kPanel)->SetActive(true);
  manager().xReward = 1;
  d().Find(kPanel)->GetComponent<AdPanel>()->Push_Cancel();
  EXPECT_EQ(manager().xReward, 1);
  EXPECT_FALSE(d().IsActive(kPanel));
}

TEST_F(AdTest, APanelShownAgainWaitsItsFullTenSecondsForTheCancelButton) {
  Start({{"AdSimVideoFillA", "0"}, {"AdSimVideoFillB", "0"}});
  AskForVideo();
  d().Advance(3);
  d().Find(kPanel)->SetActive(false);
  d().Advance(2);
  AskForVideo();
  d().Advance(9.5);  // 14.5 s after the first showing
  EXPECT_FALSE(d().IsActive(kCancel));
  d().Advance(0.7);
  EXPECT_TRUE(d().IsActive(kCancel));
}

}  // namespace
