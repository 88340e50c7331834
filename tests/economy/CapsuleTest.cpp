// The capsule machine: which series a draw takes, drawing without replacement until sold out,
// the three draw buttons with their cool-downs, and the result popup, on the capsule scene
// through the headless driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "ads/AdTestSupport.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "economy/Capsules.h"
#include "economy/Collect_GoodsName.h"
#include "economy/Gacha_Button_Timer.h"
#include "game/GameSceneSupport.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Clock.h"
#include "platform/ui/Input.h"

namespace {

constexpr const char* kFree = "Canvas/Screen/Draw/btnFree";
constexpr const char* kAd = "Canvas/Screen/Draw/btnAd";
// All three draw buttons end in the popup whose close button is kClose, so the tests take its
// appearance as the end of a draw.
constexpr const char* kCoin = "Canvas/Screen/Draw/btnCoin";
constexpr const char* kFreeTime = "Canvas/Screen/Draw/btnFree/Filter/Time";
constexpr const char* kClose = "POP/Pop_Get/Buttons/btn_Close";
constexpr const char* kSoldOut = "Canvas/Screen/Machine/SoldOut";

nw::StringList Toys(const std::string& prefix, int count) {
  nw::StringList toys;
  for (int i = 1; i <= count; ++i) toys.push_back(prefix + std::to_string(i));
  return toys;
}

// ChooseSeries over every roll, for each kind of progress and stock ----------------------------

TEST(CapsuleSeries, EachRollTakesItsSeriesAndFallsBackInOrder) {
  const capsules::Stock full = {{{"1_N_1"}, {"2_N_1"}, {"3_SR_1"}}};
  // Progress holds two flags, dog door open and game escaped. With full stock, the dog door sends
  // roll 0 to series 2 and the other rolls to series 1; after the escape, rolls 0, 1 and 2 give
  // series 3, 1 and 2. An empty series is passed over: after the escape with series 3 empty, roll
  // 0 falls to series 1.
  const struct {
    const char* what;
    capsules::Progress progress;
    std::array<bool, 3> empty;  // series 1, 2, 3 empty
    std::array<int, 3> byRoll;  // series taken for r = 0, 1, 2
  } cases[] = {
      {"before the dog door", {false, false}, {false, false, false}, {1, 1, 1}},
      {"dog door open", {true, false}, {false, false, false}, {2, 1, 1}},
      {"dog door, series 2 empty", {true, false}, {false, true, false}, {1, 1, 1}},
      {"dog door, series 1 empty", {true, false}, {true, false, false}, {2, 2, 2}},
      {"after the escape", {false, true}, {false, false, false}, {3, 1, 2}},
      {"after the escape, series 3 empty", {false, true}, {false, false, true}, {1, 1, 2}},
      {"after the escape, 3 and 1 empty", {true, true}, {true, false, true}, {2, 2, 2}},
      {"after the escape, 1 and 2 empty", {false, true}, {true, true, false}, {3, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, since the next loop empties some of its series.
    capsules::Stock stock = full;
    for (size_t s = 0; s < 3; ++s)
      if (c.empty[s]) stock[s].clear();
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(capsules::ChooseSeries(c.progress, stock, r), c.byRoll[r]);
  }
}

TEST(CapsuleSeries, SoldOutOnlyWhenEverySeriesOpenIsEmpty) {
  const capsules::Progress before{false, false}, dogDoor{true, false}, escaped{false, true};
  // Series 1 and 2 are empty here. The toy left in series 3 does not count until the escape opens
  // that series, so the first two kinds of progress are sold out and the third is not.
  const capsules::Stock onlySeries3 = {{{}, {}, {"3_SR_1"}}};
  const capsules::Stock only3Empty = {{{"1_N_1"}, {"2_N_1"}, {}}};
  EXPECT_TRUE(capsules::SoldOut(before, onlySeries3));
  EXPECT_TRUE(capsules::SoldOut(dogDoor, onlySeries3));
  EXPECT_FALSE(capsules::SoldOut(escaped, onlySeries3));
  EXPECT_FALSE(capsules::SoldOut(escaped, only3Empty));
  // The three series hold 60 toys together and two are left in this stock, so 60 - 2 = 58 are
  // drawn.
  EXPECT_EQ(capsules::ToysDrawn(only3Empty), 58);
}

// Draws on a save ---------------------------------------------------------------------------------

class CapsuleTest : public testing::Test {
 protected:
  void SetUp() override {
    // This flag is static and may still be set from an earlier test, so it is cleared before the
    // scene loads.
    M_Static::bTitle = false;
    Start();
  }
  void TearDown() override {
    driver_.reset();
    nw::ShiftClock(0);
  }
  // A new run of the app on the same save, on the capsule scene.
  void Start(uint64_t seed = 1) {
    // The old driver has to go before the new one is built, because a save folder admits one
    // running game at a time. Assigning over it directly would build the second while the first
    // still held the folder.
    driver_.reset();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str(), .seed = seed});
    ASSERT_TRUE(driver_->LoadScene("Gacha"));
  }
  // Loads the scene again within the same run, so that its buttons are set up from data a test has
  // just changed.
  void Reload() { ASSERT_TRUE(driver_->LoadScene("Gacha")); }
  nw::Driver& d() { return *driver_; }
  // Looked up at each call, because Start replaces the whole world and M_Data with it.
  M_Data& data() { return *M_Data::instance; }
  nw::Button* Button(const char* path) { return d().Find(path)->GetComponent<nw::Button>(); }
  // The announcement of a new series is closed, as the player would.
  void CloseNews() {
    d().Advance(0.5);
    // The announcement is not there on every load, so its absence is accepted.
    if (d().IsActive("POP/Pop_NewGacha")) ASSERT_TRUE(d().Tap("POP/Pop_NewGacha/btn_Close"));
    d().Advance(0.5);
  }
  // Scrolls the collection so that the toy's place is in the middle of the view, and taps it.
  bool TapInCollection(const std::string& button) {
    const std::string view = "Canvas/Collection/SafeArea/Card/Scroll";
    auto* scroll = d().Find(view)->GetComponent<nw::ScrollRect>();
    const float contentH = d().Find(view + "/GoodsButtons")->transform().sizeDelta().y;
    const float viewH = d().Find(view)->transform().rect().height;
    // Positions below the top edge are negative, so the sign is turned to get a distance from the
    // top.
    const float fromTop = -d().Find(button)->transform().parent()->anchoredPosition().y;
    // A scroll position of 1 is the top and 0 the bottom. With content 2000 high, a view of 800
    // and a toy 1000 from the top, p = 1 - (1000 - 400) / 1200 = 0.5. A toy at 300 gives about
    // 1.08, which the clamp turns into 1. The content must be taller than the view.
    const float p = 1 - (fromTop - viewH / 2) / (contentH - viewH);
    scroll->SetVerticalNormalizedPosition(std::clamp(p, 0.0f, 1.0f));
    d().Step();
    return d().Tap(button);
  }
  // Taps a draw button and plays the draw to its close; the toy drawn.
  std::string DrawWith(const char* button) {
    // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value;
    // a failed step is reported and the draw goes on.
    EXPECT_TRUE(d().Tap(button));
    EXPECT_TRUE(d().RunUntil([&] { return d().IsActive(kClose); }, 8));
    d().Advance(0.3);
    const std::string toy = M_Static::sGoodsName;
    EXPECT_TRUE(d().Tap(kClose));
    d().Advance(0.6);
    return toy;
  }

  // Declared before driver_, so the folder outlives it. Start uses the same folder again, which is
  // what lets a save carry over a restart.
  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(CapsuleTest, EveryToyOfTheOpenSeriesComesOnceThenTheMachineIsSoldOut) {
  // Series 1 holds 36 toys, series 2 adds 16 and series 3 adds 8. The last case sets no dog door
  // flag and still reaches 60, so clearing the game opens series 2 as well.
  const struct {
    const char* what;
    names::Story story;
    names::Event once;
    int toys;
  } cases[] = {
      {"series 1 only", "", "", 36},
      {"with the dog door", "DoorDogOpen", "", 52},
      {"after the game is cleared", "", "GameClear", 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh installation's stock and events.
    data().Data_Story_UnLock(data().Story_UnLock);
    // The cases share one save. The stock and the events left by the case before have to be put
    // back, or this case would not count as a new installation for the check on the first toy.
    data().Set_OneEvent(data().OneEvent);
    data().Data_Gacha_Capsules_1(data().Gacha_Capsules_1);
    data().Data_Gacha_Capsules_2(data().Gacha_Capsules_2);
    data().Data_Gacha_Capsules_3(data().Gacha_Capsules_3);
    if (!c.story.view().empty()) data().Save_Story_UnLock(c.story);
    if (!c.once.view().empty()) data().Save_OneEvent(c.once);
    std::set<std::string> drawn;
    std::string first;
    // The limit is above the 60 toys there are, so a machine that never ran out would end the loop
    // and fail the count instead of running forever.
    for (int i = 0; i < 70; ++i) {
      const std::string toy = capsules::Draw(d().world().random(), 0);
      if (toy.empty()) break;
      // A toy's identifier starts with the digit of its series. Draws from other series are passed
      // over here, as the rule about the first toy concerns series 1.
      if (first.empty() && toy[0] == '1') first = toy;
      EXPECT_TRUE(drawn.insert(toy).second) << toy << " drawn twice";
      EXPECT_FALSE(capsules::InMachine(toy));
    }
    EXPECT_EQ(static_cast<int>(drawn.size()), c.toys);
    EXPECT_TRUE(capsules::SoldOut());
    // The first series-1 toy of an installation is one of four super-rare toys.
    EXPECT_TRUE(first == "1_SR_1" || first == "1_SR_3" || first == "1_SR_4" || first == "1_SR_5")
        << first;
  }
}

TEST_F(CapsuleTest, ACoinDrawTakesTheCoinAndTheToyTogetherAndTheLastCoinTurnsTheButtonOff) {
  data().Data_WanCoin(2);
  // The coins were changed behind the scene's back, so it is loaded again before the button is
  // looked at.
  Reload();
  CloseNews();
  EXPECT_TRUE(Button(kCoin)->interactable);
  const std::string first = DrawWith(kCoin);
  EXPECT_EQ(data().Data_WanCoin(), 1);
  EXPECT_FALSE(capsules::InMachine(first));
  EXPECT_TRUE(Button(kCoin)->interactable);

  ASSERT_TRUE(d().Tap(kCoin));
  // The last coin: the button goes off at once, before the handle has turned.
  EXPECT_FALSE(Button(kCoin)->interactable);
  // Coin and toy are both settled at the tap, before the handle turns, so closing the game during
  // the animation cannot lose one without the other.
  EXPECT_EQ(data().Data_WanCoin(), 0);
  EXPECT_FALSE(capsules::InMachine(M_Static::sGoodsName));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kClose); }, 8));
  d().Advance(0.3);
  EXPECT_EQ(capsules::ToysDrawn(capsules::CurrentStock()), 2);
  // No coin, no draw: a further tap does nothing.
  ASSERT_TRUE(d().Tap(kClose));
  d().Advance(1);
  // The result of the tap is left unchecked, since the button is off; what counts is that the
  // stock is the same after 5 seconds, time enough for a draw to show.
  d().Tap(kCoin);
  d().Advance(5);
  EXPECT_EQ(capsules::ToysDrawn(capsules::CurrentStock()), 2);
  // A coin draw sets no cool-down.
  EXPECT_TRUE(Button(kFree)->interactable);
}

TEST_F(CapsuleTest, FreeDrawRestsThreeMinutesOverARestartAndAClockWoundBack) {
  CloseNews();
  DrawWith(kFree);
  EXPECT_FALSE(Button(kFree)->interactable);
  EXPECT_TRUE(d().IsActive("Canvas/Screen/Draw/btnFree/Filter"));
  // The rest lasts 180 seconds, and a little less than that reads 2:59.
  EXPECT_EQ(d().TextOf(kFreeTime), "2:59");
  EXPECT_TRUE(Button(kAd)->interactable) << "the video button is not affected";

  // The app is closed and opened again a minute later: the wait goes on where it was.
  Start();
  nw::ShiftClock(60);
  Reload();
  CloseNews();
  const int left = Gacha_Button_Timer::SecondsLeft("Gacha_Free");
  // About 180 - 60 = 120 seconds remain, less the few played since the draw, so the check allows a
  // range instead of one value.
  EXPECT_GT(left, 100);
  EXPECT_LT(left, 125);
  EXPECT_FALSE(Button(kFree)->interactable);
  EXPECT_EQ(d().TextOf(kFreeTime), Gacha_Button_Timer::TimerText(left));
  // Winds away just the rest that remains; the 1.5 seconds after it let the button notice that its
  // time has come.
  nw::ShiftClock(left);
  d().Advance(1.5);
  EXPECT_TRUE(Button(kFree)->interactable);
  EXPECT_FALSE(d().IsActive("Canvas/Screen/Draw/btnFree/Filter"));

  // The device's clock is put back a day after a draw: the wait is one cool-down, not a day.
  DrawWith(kFree);
  Start();
  nw::ShiftClock(-24 * 3600);
  Reload();
  // Measured by the clock that was put back, the stored end lies a day and three minutes ahead.
  // The rest is limited to one cool-down, so it starts again at 2:59.
  EXPECT_FALSE(Button(kFree)->interactable);
  EXPECT_EQ(d().TextOf(kFreeTime), "2:59");
  CloseNews();
  // CloseNews has already used 1 second, so 1 + 179.5 = 180.5 goes just past the 180 of the rest.
  d().Advance(179.5);
  EXPECT_TRUE(Button(kFree)->interactable);
}

TEST_F(CapsuleTest, AVideoWatchedToItsEndDrawsAndRestsTheVideoButtonOnly) {
  CloseNews();
  nw::LogCapture log;
  ASSERT_TRUE(nwtest::WatchRewardedVideo(d(), kAd));
  // The toy is stored when the reward is granted, before the handle turns.
  const std::string toy = M_Static::sGoodsName;
  EXPECT_FALSE(capsules::InMachine(toy));
  EXPECT_TRUE(log.Contains("@AnalyticsAD:AD/Video/Gacha"));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kClose); }, 8));
  d().Advance(0.3);
  ASSERT_TRUE(d().Tap(kClose));
  d().Advance(0.6);
  EXPECT_FALSE(Button(kAd)->interactable);
  EXPECT_EQ(d().TextOf("Canvas/Screen/Draw/btnAd/Filter/Time"), "2:59");
  EXPECT_TRUE(Button(kFree)->interactable);

  // A video left early draws nothing.
  data().Data_TimerList(data().TimerList);
  // The timer list was put back to its start value, which ends the video button's rest; the reload
  // makes the scene take that up.
  Reload();
  ASSERT_TRUE(nwtest::WaitForVideoReady(d()));
  ASSERT_TRUE(d().Tap(kAd));
  ASSERT_TRUE(nwtest::LeaveVideoAfter(d(), 1, nwtest::kVideoClose));
  d().Advance(4);
  // The one toy counted is from the first video, so the abandoned one added nothing.
  EXPECT_EQ(capsules::ToysDrawn(capsules::CurrentStock()), 1);
  EXPECT_FALSE(d().IsActive("POP/Pop_Get"));
}

TEST_F(CapsuleTest, ALastDrawSellsOutTheMachineWithoutACoolDown) {
  // One toy left in series 1; series 3 is empty after the escape, series 2 not open.
  data().Data_Gacha_Capsules_1({"1_N_1"});
  // Marks the first draw as done, because a stock holding only 1_N_1 could not meet the rule that
  // the first series-1 toy is super rare.
  data().Save_OneEvent("FirstGacha");
  Reload();
  CloseNews();
  EXPECT_FALSE(d().IsActive(kSoldOut));
  EXPECT_EQ(DrawWith(kFree), "1_N_1");
  EXPECT_TRUE(d().IsActive(kSoldOut));
  for (const char* b : {kFree, kAd, kCoin}) EXPECT_FALSE(Button(b)->interactable) << b;
  EXPECT_FALSE(d().IsActive("Canvas/Screen/Draw/btnFree/Filter"));
  // A value below 0 means that no rest is running, so the draw that emptied the machine started
  // none.
  EXPECT_LT(Gacha_Button_Timer::SecondsLeft("Gacha_Free"), 0);

  // After the escape with only series 3 empty the machine is not sold out, and the free draw
  // rests as usual.
  data().Data_Gacha_Capsules_3({});
  data().Save_OneEvent("GameClear");
  Reload();
  CloseNews();
  EXPECT_FALSE(d().IsActive(kSoldOut));
  const std::string toy = DrawWith(kFree);
  // Series 1 was emptied by the draw above and series 3 by hand, so whatever the roll, only series
  // 2 can answer.
  EXPECT_EQ(toy[0], '2');
  EXPECT_EQ(d().TextOf(kFreeTime), "2:59");
}

TEST_F(CapsuleTest, TheToyDrawnIsShownNamedAndNewInTheCollectionUntilItsPopupOpens) {
  CloseNews();
  EXPECT_TRUE(d().Tap(kFree));
  ASSERT_TRUE(d().RunUntil([&] { return d().IsActive(kClose); }, 8));
  d().Advance(0.3);
  const std::string toy = M_Static::sGoodsName;
  EXPECT_EQ(d().TextOf("POP/Pop_Get/txt_Title"), Collect_GoodsName::NameOf(toy));
  EXPECT_FALSE(d().TextOf("POP/Pop_Get/txt_Title").empty());
  // This text is certain whatever the seed, since the first draw on a new save gives a super-rare
  // toy.
  EXPECT_EQ(d().TextOf("POP/Pop_Get/txt_Rare"), "すーぱーレア！");
  EXPECT_TRUE(d().IsActive("POP/Pop_Get/Capsule/Toy/imgToy/" + toy));
  ASSERT_TRUE(d().Tap(kClose));
  d().Advance(0.6);

  // In the collection: its button, with the new mark; the toys still in the machine are hidden.
  ASSERT_TRUE(d().Tap("Canvas/Screen/btn_Collection"));
  const std::string slot = "Canvas/Collection/SafeArea/Card/Scroll/GoodsButtons/Slot_";
  EXPECT_TRUE(d().IsActive(slot + toy + "/" + toy));
  EXPECT_TRUE(d().IsActive(slot + toy + "/" + toy + "/NewMark"));
  EXPECT_EQ(d().TextOf(slot + toy + "/" + toy + "/Name"), Collect_GoodsName::NameOf(toy));
  // 1_N_1 cannot be the toy just drawn, which is super rare, so it is a sure example of one still
  // in the machine.
  EXPECT_FALSE(d().IsActive(slot + "1_N_1/1_N_1"));
  EXPECT_EQ(d().TextOf("Canvas/Collection/SafeArea/Card/Count"), "1 / 60");

  ASSERT_TRUE(TapInCollection(slot + toy + "/" + toy));
  d().Advance(0.5);
  EXPECT_TRUE(d().IsActive("POP/Pop_ToyView/gr_Toy/" + toy));
  EXPECT_EQ(d().TextOf("POP/Pop_ToyView/txt_Title"), Collect_GoodsName::NameOf(toy));
  EXPECT_FALSE(d().IsActive(slot + toy + "/" + toy + "/NewMark"));
  nw::StringList marks = data().Data_Gacha_NewMark();
  EXPECT_EQ(std::find(marks.begin(), marks.end(), toy), marks.end());
  // The list of new marks starts with all 60 toys, drawn or not, and opening a toy's popup takes
  // that toy out: 60 - 1 = 59.
  EXPECT_EQ(marks.size(), 59u);

  // The favourite, and its removal.
  const std::string remove = "Canvas/Collection/SafeArea/Card/btn_Remove";
  EXPECT_FALSE(d().IsActive(remove));
  ASSERT_TRUE(d().Tap("POP/Pop_ToyView/btn_Favorite"));
  EXPECT_EQ(data().Data_Favorite(), toy);
  EXPECT_FALSE(Button("POP/Pop_ToyView/btn_Favorite")->interactable);
  ASSERT_TRUE(d().Tap("POP/Pop_ToyView/btn_Close"));
  d().Advance(0.6);
  EXPECT_TRUE(d().IsActive(remove));
  ASSERT_TRUE(TapInCollection(slot + toy + "/" + toy));
  d().Advance(0.5);
  EXPECT_TRUE(Button("POP/Pop_ToyView/btn_Favorite")->interactable) << "offered again";
  ASSERT_TRUE(d().Tap("POP/Pop_ToyView/btn_Close"));
  d().Advance(0.6);
  ASSERT_TRUE(d().Tap(remove));
  // The absence of a favourite is stored as the text "null", not as an empty string.
  EXPECT_EQ(data().Data_Favorite(), "null");
  EXPECT_FALSE(d().IsActive(remove));
}

TEST(CapsuleNames, NamesAndRarityTextsByIdentifier) {
  const struct {
    const char* toy;
    const char* name;
    const char* rare;
  } cases[] = {
      {"1_SR_1", "お風呂に入るいぬ", "すーぱーレア！"},
      {"2_SR_4", "お風呂に入るいぬ", "すーぱーレア！"},
      {"1_R_5", "いぬのテレビ", "レア！"},
      {"1_N_5", "観葉植物といぬ", ""},
      {"3_SR_2", "月といぬ（くろ）", "すーぱーレア！"},
      {"2_N_2", "いぬのスランドライト（くろ）", ""},
      {"4_N_1", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Collect_GoodsName::NameOf(c.toy), c.name) << c.toy;
    // Rarity is compared only for toys that have a name; the unknown rarity letter is tested on
    // its own after the loop.
    if (*c.name) EXPECT_EQ(Collect_GoodsName::RareOf(c.toy), c.rare) << c.toy;
  }
  EXPECT_EQ(Collect_GoodsName::RareOf("9_Q_1"), "");
}

}  // namespace

// The game screen's pieces ---------------------------------------------------------------------

namespace {

constexpr const char* kFavorite = "UI/SafeArea/Header/Favorite";
constexpr const char* kBadge =
    "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel/go_Gacha/Machine/Badge";

class CapsuleGameScreenTest : public nwtest::GameSceneTest {
 protected:
  void Reload() {
    // The static flags outlive the scene, so they are reset before the game loads again, or the
    // new scene would start with those of the old one.
    nwtest::ResetGameStatics();
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  }
};

TEST_F(CapsuleGameScreenTest, TheFavouriteHangsInTheHouseAndSwingsWhenTapped) {
  EXPECT_FALSE(d().IsActive(kFavorite + std::string("/Area_Goods")));
  M_Data::instance->Data_Favorite("2_R_7");
  Reload();
  const std::string toy = kFavorite + std::string("/Area_Goods/gr_Toy/2_R_7");
  ASSERT_TRUE(d().IsActive(toy));
  // Looked up after Reload, since the objects of the scene before it are gone by then.
  nw::GameObject* holder = d().Find(kFavorite + std::string("/Area_Goods/gr_Toy"));
  ASSERT_TRUE(d().Tap(kFavorite + std::string("/Area_Goods/gr_Toy")));
  // The swing is caught in its first part, turned more than 5 degrees to one side; 0.15 + 0.75 =
  // 0.9 seconds after the tap it has to hang straight again.
  d().Advance(0.15);
  EXPECT_LT(holder->transform().localEulerZ(), -5) << "it swings";
  d().Advance(0.75);
  EXPECT_NEAR(holder->transform().localEulerZ(), 0, 0.01);
  // Saves a picture for a person to look at when the variable names a folder; the outcome of the
  // test does not depend on it.
  if (const char* dir = std::getenv("NW_SHOT_DIR"))
    nw::CaptureScreen(d().world(), d().world().screenWidth(), d().world().screenHeight(),
                      std::string(dir) + "/favorite.png");
}

TEST_F(CapsuleGameScreenTest, TheCapsuleButtonWearsABadgeUntilTheNewestSeriesIsAnnounced) {
  const struct {
    names::Story story;
    names::Speech seen;
    bool badge;
  } cases[] = {
      {"", "", true},
      {"", "GachaPop1", false},
      {"DoorDogOpen", "GachaPop1", true},
      {"DoorDogOpen", "GachaPop2", false},
      {"EscapeHouse", "GachaPop2", true},
      {"EscapeHouse", "GachaPop3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story.str() + " seen " + c.seen.str());
    M_Data& data = *M_Data::instance;
    // Both lists go back to their start values, because flags saved by an earlier case would
    // otherwise still count here.
    data.Data_Story_UnLock(data.Story_UnLock);
    data.Data_Speak_UnLock(data.Speak_UnLock);
    if (!c.story.view().empty()) data.Save_Story_UnLock(c.story);
    if (!c.seen.view().empty()) data.Save_Speak_UnLock(c.seen);
    Reload();
    EXPECT_EQ(d().IsActive(kBadge), c.badge);
  }
}

TEST_F(CapsuleGameScreenTest, TheCapsulePanelCountsDownTheFreeDrawsRest) {
  const std::string timer = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel/go_Gacha/FreeTimer/Text";
  // Stores the end of a rest directly, without a draw, so the time left is known: shortly after,
  // just under 100 seconds remain and the text reads 1:39.
  M_Data::instance->Save_TimerList("Gacha_Free", nw::Now() + std::chrono::seconds(100));
  Reload();
  ASSERT_TRUE(d().Tap("UI_F/SafeArea/Footer/btn_Switch"));  // the capsule panel comes up
  d().Advance(0.5);
  EXPECT_TRUE(d().IsActive(timer));
  EXPECT_EQ(d().TextOf(timer), "1:39");
  if (const char* dir = std::getenv("NW_SHOT_DIR"))
    nw::CaptureScreen(d().world(), d().world().screenWidth(), d().world().screenHeight(),
                      std::string(dir) + "/capsule_panel_timer.png");
  // With the half second already played this goes past the stored end, so the countdown has to be
  // gone.
  d().Advance(100);
  EXPECT_FALSE(d().IsActive(timer)) << "gone once the free draw is back";
}

}  // namespace
