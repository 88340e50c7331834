// Coin counter, coin tab schedule, coin popup and the two coin awards, played on the AdTest scene
// (laid out as the game screen's header and popups) through the headless driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "ads/AdTestSupport.h"
#include "ads/Ad_Manager.h"
#include "core/M_Data.h"
#include "economy/CoinCounter.h"
#include "economy/Game_Pop_WanCoin.h"
#include "economy/Game_WanCoin.h"
#include "game/PopContents.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/Audio.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"

namespace {

constexpr const char* kCoin = "UI/SafeArea/Header/WanCoin";
constexpr const char* kTab = "UI/SafeArea/Header/WanCoin/btn_WanCoinTab";
constexpr const char* kBar = "UI/SafeArea/Header/WanCoin/BarSpot/WanCoinBer";
constexpr const char* kCount = "UI/SafeArea/Header/WanCoin/BarSpot/WanCoinBer/Count";
constexpr const char* kGetCoin = "UI/SafeArea/Header/WanCoin/GetCoin";
constexpr const char* kPop = "Pop/Pop_WanCoin";
constexpr const char* kPopPanel = "Pop/Pop_WanCoin/AdPanel";
constexpr const char* kBlocker = "Event/BlackPanel";

class CoinTest : public testing::Test {
 protected:
  void SetUp() override { Game_WanCoin::sssTimeSet = false; }
  void TearDown() override { driver_.reset(); }

  // The game screen with `coins` in the wallet; "ChargeStart" as given.
  void Start(int coins = 0, bool chargeStarted = false, uint64_t seed = 1) {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str(), .seed = seed});
    ASSERT_TRUE(driver_->LoadScene("AdTest"));  // brings up the managers and the store
    data().Data_WanCoin(coins);
    if (chargeStarted) data().Save_Story_UnLock("ChargeStart");
    ASSERT_TRUE(driver_->LoadScene("AdTest"));  // read again, as a screen opened now does
  }
  nw::Driver& d() { return *driver_; }
  M_Data& data() { return *M_Data::instance; }
  CoinCounter& counter() { return *d().Find(kBar)->GetComponent<CoinCounter>(); }
  Game_WanCoin& tab() { return *d().Find(kCoin)->GetComponent<Game_WanCoin>(); }
  float TabX() { return d().Find(kTab)->transform().localPosition().x; }
  float CountScale() { return d().Find(kCount)->transform().localScale().x; }
  int CoinSounds() {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio
               ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, "se_coin").size())
               : -1;
  }
  // Seconds from now to the tab's next change.
  double SecondsToNextChange() {
    return std::chrono::duration<double>(Game_WanCoin::sssSetTimeWanCoin - nw::Now()).count();
  }
  // Advances until the tab has slid fully in (or out) and returns how long that took.
  double RunUntilTab(float x, double timeout) {
    const double start = d().world().time().unscaledTime;
    EXPECT_TRUE(d().RunUntil([&] { return std::abs(TabX() - x) < 0.01f; }, timeout)) << x;
    return d().world().time().unscaledTime - start;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

// The coin counter ------------------------------------------------------------------------------

TEST_F(CoinTest, SpendingMoreThanTheBalanceDoesNothingAtAll) {
  Start(0);
  ASSERT_EQ(d().TextOf(kCount), "0");
  const int sounds = CoinSounds();
  counter().SendCoin(-1);
  d().Advance(1);
  EXPECT_EQ(data().Data_WanCoin(), 0);
  EXPECT_EQ(CoinSounds(), sounds);
  EXPECT_EQ(d().TextOf(kCount), "0");
  EXPECT_FLOAT_EQ(CountScale(), 1);
}

struct ChangeCase {
  int balance, change;
  float seconds;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.change << " at " << c.balance;
}

class CoinChangeTest : public CoinTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(CoinChangeTest, StoresAtOnceCountsOverItsTimeAndPopsTheNumber) {
  const ChangeCase& c = GetParam();
  Start(c.balance);
  const int sounds = CoinSounds();
  counter().SendCoin(c.change);
  const int after = c.balance + c.change;
  EXPECT_EQ(data().Data_WanCoin(), after);  // stored before anything is shown
  EXPECT_EQ(CoinSounds(), sounds + 1);
  EXPECT_FLOAT_EQ(counter().countTween().Duration(), c.seconds);
  d().Advance(0.1);
  EXPECT_NEAR(CountScale(), 1.5f, 0.05f);  // popped
  d().Advance(c.seconds / 2 - 0.1 + 0.001);
  if (std::abs(c.change) > 1) {  // counts step by step
    const int halfway = std::stoi(d().TextOf(kCount));
    EXPECT_NE(halfway, c.balance);
    EXPECT_NE(halfway, after);
  }
  d().Advance(c.seconds / 2 + 0.02);
  EXPECT_EQ(d().TextOf(kCount), std::to_string(after));
  d().Advance(0.1);
  EXPECT_FLOAT_EQ(CountScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, CoinChangeTest,
                         testing::Values(ChangeCase{4, 1, 0.2f}, ChangeCase{0, 30, 0.5f},
                                         ChangeCase{0, 100, 1.0f}, ChangeCase{20, -10, 0.2f},
                                         ChangeCase{20, -11, 0.5f}),
                         [](const auto& info) {
                           const int i = info.param.change;
                           return (i < 0 ? "Minus" : "Plus") + std::to_string(std::abs(i));
                         });

TEST_F(CoinTest, AChangeDuringTheCountOfAnotherKeepsBoth) {
  Start(4);
  counter().SendCoin(1);
  d().Advance(0.05);  // still shows 4
  counter().SendCoin(1);
  EXPECT_EQ(data().Data_WanCoin(), 6);
  d().Advance(0.5);
  EXPECT_EQ(d().TextOf(kCount), "6");
}

// The coin tab ----------------------------------------------------------------------------------

TEST_F(CoinTest, TabNeverComesBeforeTheChargerHasBeenStarted) {
  Start(0, false);
  EXPECT_FLOAT_EQ(TabX(), Game_WanCoin::kHiddenX);
  d().Advance(600);
  EXPECT_FLOAT_EQ(TabX(), Game_WanCoin::kHiddenX);
}

TEST_F(CoinTest,
       ChargeStartShowsTheTabAboutTenSecondsLaterForAMinuteThenHidesItFiveToSevenMinutes) {
  Start(0, false);
  tab().ViewWanCoin();  // the charger has both batteries
  d().Advance(9.9);
  EXPECT_FLOAT_EQ(TabX(), Game_WanCoin::kHiddenX);
  const std::string count = kTab + std::string("/ViewCount");
  EXPECT_EQ(d().TextOf(count), "60");
  RunUntilTab(Game_WanCoin::kShownX, 0.5);
  d().Advance(1);
  EXPECT_EQ(d().TextOf(count), "59");
  // Whole seconds, truncated: 0 shows for up to a second before the tab goes.
  ASSERT_TRUE(d().RunUntil([&] { return d().TextOf(count) == "0"; }, 60));
  const double zeroFor = RunUntilTab(Game_WanCoin::kHiddenX, 2) - Game_WanCoin::kSlideSeconds;
  EXPECT_LE(zeroFor, 1.0 + 0.05);
  const double hidden = SecondsToNextChange();
  EXPECT_GE(hidden, 299.9);
  EXPECT_LE(hidden, 419.1);
  // It comes back at the first look (every 10 s) after its time.
  const double back = RunUntilTab(Game_WanCoin::kShownX, 440);
  EXPECT_GE(back, 300);
  EXPECT_LE(back, 419 + Game_WanCoin::kPollSeconds + Game_WanCoin::kSlideSeconds + 0.1);
}

TEST_F(CoinTest, HiddenIntervalsAreDrawnFromThreeHundredTo419Seconds) {
  Start(0, false);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    tab().HideWanCoinBer();
    const int s = static_cast<int>(std::lround(SecondsToNextChange()));
    EXPECT_GE(s, 300);
    EXPECT_LE(s, 419);
    seen.insert(s);
  }
  EXPECT_GT(seen.size(), 50u);  // drawn, not fixed
  EXPECT_TRUE(seen.count(300) || seen.count(301) || *seen.begin() < 310);
}

TEST_F(CoinTest, AScreenOpenedAfterTheChargeStartedCountsDownAndDrawsTheNextAppearance) {
  Start(0, true);
  // The moment set when the class was first used has passed: the tab stays hidden, a new
  // appearance is drawn.
  d().Advance(2);
  EXPECT_FLOAT_EQ(TabX(), Game_WanCoin::kHiddenX);
  EXPECT_TRUE(tab().SetTimeActive);
  EXPECT_GE(SecondsToNextChange(), 297);
  EXPECT_LE(SecondsToNextChange(), 419);
}

// The coin popup and its award ------------------------------------------------------------------

TEST_F(CoinTest, WatchingTheCoinVideoPaysOneCoinThroughTheHeaderBar) {
  Start(4);
  tab().ViewWanCoin();
  RunUntilTab(Game_WanCoin::kShownX, 11);
  ASSERT_TRUE(d().Tap(kTab));
  d().Advance(0.5);
  ASSERT_TRUE(d().IsActive(kPop));
  nw::LogCapture log;
  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap(std::string(kPop) + "/btn_Video"));
  EXPECT_TRUE(d().IsActive(kPopPanel));
  ASSERT_TRUE(nwtest::WatchVideoToTheEnd(d()));
  // The popup reads the result within 2 s: the award starts and the popup closes.
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kGetCoin); }, 2.1));
  EXPECT_TRUE(log.Contains("@AnalyticsAD:AD/Video/WanCoin"));
  EXPECT_TRUE(d().IsActive(kBlocker));
  EXPECT_FLOAT_EQ(d().Find(kBar)->transform().localPosition().x, 0);
  // Stored as it is granted, before the award plays; the bar shows it when the coin lands.
  EXPECT_EQ(data().Data_WanCoin(), 5);
  EXPECT_EQ(d().TextOf(kCount), "4");
  d().Advance(0.5);
  EXPECT_FALSE(d().IsActive(kPop));
  d().Advance(1.5);
  EXPECT_EQ(d().TextOf(kCount), "4");
  d().Advance(1.7);
  EXPECT_EQ(d().TextOf(kCount), "5");
  EXPECT_FALSE(d().IsActive(kGetCoin));
  EXPECT_FALSE(d().IsActive(kBlocker));
  EXPECT_FLOAT_EQ(d().Find(kBar)->transform().localPosition().x, 100);
}

TEST_F(CoinTest, AVideoWithoutRewardLeavesThePopupOpenAndPaysNothing) {
  Start(4);
  d().Find(kPop)->GetComponent<PopContents>()->Push_PopOpen("");
  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap(std::string(kPop) + "/btn_Video"));
  ASSERT_TRUE(nwtest::LeaveVideoAfter(d(), 3, nwtest::kVideoClose));
  d().Advance(2.5);
  EXPECT_TRUE(d().IsActive(kPop));
  EXPECT_FALSE(d().IsActive(kPopPanel));
  EXPECT_FALSE(d().IsActive(kGetCoin));
  d().Advance(5);
  EXPECT_EQ(data().Data_WanCoin(), 4);
}

TEST_F(CoinTest, AWaitGivenUpIsNotPaidByALaterVideoOfAnotherOffer) {
  Start(4);
  auto* pop = d().Find(kPop)->GetComponent<PopContents>();
  pop->Push_PopOpen("");
  d().Advance(0.5);
  // No network has a video yet: the player waits, cancels and closes the popup at once.
  ASSERT_TRUE(d().Tap(std::string(kPop) + "/btn_Video"));
  ASSERT_FALSE(nwtest::VideoOnScreen(d()));
  d().Advance(10.2);
  ASSERT_TRUE(d().Tap(std::string(kPopPanel) + "/btn_Cancel"));
  pop->Push_PopClose();
  d().Advance(1);
  // Another screen's video is watched to its reward; then the coin popup is opened again.
  Ad_Manager::instance->xReward = 1;
  pop->Push_PopOpen("");
  d().Advance(5);
  EXPECT_FALSE(d().IsActive(kGetCoin));
  EXPECT_EQ(data().Data_WanCoin(), 4);
}

// The self-running award ------------------------------------------------------------------------

// The coin is stored as the award starts, so a game stopped during its flight keeps it; the
// counter shows it arriving when it lands.
TEST_F(CoinTest, SelfRunningAwardBlocksInputFliesToTheHeaderCoinAndCountsOne) {
  Start(7);
  nw::GameObject* award = d().world().FindByPath("Award");
  ASSERT_NE(award, nullptr);
  award->SetActive(true);
  d().Step();
  EXPECT_TRUE(d().IsActive("Award/NotTouch"));
  EXPECT_EQ(data().Data_WanCoin(), 8);
  d().Advance(1.8);
  EXPECT_EQ(d().TextOf("Award/Counter/Count"), "7");
  d().Advance(0.8);
  EXPECT_EQ(data().Data_WanCoin(), 8);
  EXPECT_FALSE(d().IsActive("Award/NotTouch"));
  EXPECT_FALSE(d().IsActive("Award/PopCoin"));
  const nw::Vec3 landed = d().world().FindByPath("Award/PopCoin")->transform().position();
  const nw::Vec3 target = d().Find("Award/Counter/Icon")->transform().position();
  EXPECT_NEAR(landed.x, target.x, 0.01f);
  EXPECT_NEAR(landed.y, target.y, 0.01f);
  d().Advance(0.5);
  EXPECT_EQ(d().TextOf("Award/Counter/Count"), "8");
}

// The flight is a delayed call of the award, which outlives a switch-off of its object: the coin
// is paid and the blocker lifted even when the award is switched off during its 2 s.
TEST_F(CoinTest, SelfRunningAwardPaysAndFreesInputWhenSwitchedOffBeforeItsFlight) {
  Start(7);
  nw::GameObject* award = d().world().FindByPath("Award");
  ASSERT_NE(award, nullptr);
  award->SetActive(true);
  d().Step();
  d().Advance(1);
  award->SetActive(false);
  d().Advance(1.6);
  EXPECT_EQ(data().Data_WanCoin(), 8);
  award->SetActive(true);
  d().Advance(3);
  EXPECT_FALSE(d().IsActive("Award/NotTouch"));
  EXPECT_EQ(data().Data_WanCoin(), 8) << "one award, one coin";
}

}  // namespace
