// The title screen by progress: where the start button leads, which buttons show, the one-time
// bonus and review popups, New Game, the stars and the settings, through the headless driver.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <ostream>
#include <string>

#include "core/M_Audio.h"
#include "game/PopContents.h"
#include "platform/content/SceneLoader.h"
#include "platform/services/Locale.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "scenes/SceneTestSupport.h"
#include "scenes/Title.h"
#include "scenes/TransitionMove.h"

namespace {

using nwtest::Progress;
using nwtest::SceneFlowFixture;

const std::string kButtons = "Canvas/SafeArea/Buttons/";
const std::string kStart = kButtons + "btnGameStart";
const std::string kNewGame = kButtons + "btnNewGame";

class TitleTest : public SceneFlowFixture {
 protected:
  bool PopOpen(const std::string& name) { return Active("Canvas/Pops/" + name); }
  bool SideButtonsShown() {
    return Active(kButtons + "btnGacha") && Active(kButtons + "btnTreasure") &&
           Active(kButtons + "btnShop");
  }
  bool SideButtonsHidden() {
    return !Active(kButtons + "btnGacha") && !Active(kButtons + "btnTreasure") &&
           !Active(kButtons + "btnShop");
  }
  nw::CanvasGroup* Fade() { return Get<nw::CanvasGroup>("Canvas/FadePanel"); }
  nw::Color FadeColor() { return Get<nw::Image>("Canvas/FadePanel/Panel")->color; }
  bool TransitionOpen() {
    return TransitionMove::instance && TransitionMove::instance->TransitionSwitc;
  }
  // Taps a popup's button and lets it close.
  void TapAndSettle(const std::string& path) {
    ASSERT_TRUE(d().Tap(path));
    d().Advance(0.6);
  }
};

// What the title offers, by progress -------------------------------------------------------

enum class Way { Black, Normal, White, None };

struct ProgressCase {
  const char* name;
  Progress progress;
  bool startShown;
  bool newGameShown;
  bool sideShown;
  Way way;
  const char* leadsTo;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << c.name;
}

class TitleProgressTest : public TitleTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(TitleProgressTest, StartButtonAndOffersFollowProgress) {
  const ProgressCase& c = GetParam();
  Save(c.progress);
  data().Save_OneEvent("FastBonus");  // the bonus popup has its own tests
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(0.5);

  EXPECT_EQ(Active(kStart), c.startShown);
  EXPECT_EQ(Active(kNewGame), c.newGameShown);
  if (c.sideShown)
    EXPECT_TRUE(SideButtonsShown());
  else
    EXPECT_TRUE(SideButtonsHidden());
  if (!c.startShown) return;

  ASSERT_TRUE(d().Tap(kStart));
  switch (c.way) {
    case Way::Black:
    case Way::White:
      EXPECT_TRUE(Active("Canvas/FadePanel"));
      EXPECT_EQ(FadeColor(), c.way == Way::Black ? nw::Color::Black() : nw::Color::White());
      EXPECT_FALSE(TransitionOpen());
      d().Advance(0.2 + 1.0);  // a 0.2 s pause, then 1 s of fade
      EXPECT_NEAR(Fade()->alpha, 1, 0.02f);
      d().Advance(1.9);
      EXPECT_FALSE(WentTo(c.leadsTo));  // and 2 s fully faded
      d().Advance(0.2);
      break;
    case Way::Normal:
      EXPECT_TRUE(TransitionOpen());
      EXPECT_FALSE(Active("Canvas/FadePanel"));
      d().Advance(1.9);
      EXPECT_FALSE(WentTo(c.leadsTo));
      d().Advance(0.2);
      break;
    case Way::None:
      FAIL() << "a shown start button leads somewhere";
  }
  EXPECT_TRUE(WentTo(c.leadsTo));
}

INSTANTIATE_TEST_SUITE_P(
    , TitleProgressTest,
    testing::Values(ProgressCase{"FirstStart", {}, true, false, false, Way::Black, "xPrologue"},
                    ProgressCase{"OpeningSeen",
                                 {.story = {}, .speak = {"StoryFirst"}, .once = {}},
                                 true,
                                 true,
                                 false,
                                 Way::Normal,
                                 "Game"},
                    ProgressCase{"Escaped",
                                 {.story = {"EscapeHouse"}, .speak = {"StoryFirst"}, .once = {}},
                                 true,
                                 true,
                                 false,
                                 Way::White,
                                 "xEndRoll"},
                    // The closing picture sets "GameClear" 8 s before "Ending".
                    ProgressCase{
                        "ClearedBeforeTheEndingFlag",
                        {.story = {"EscapeHouse"}, .speak = {"StoryFirst"}, .once = {"GameClear"}},
                        true,
                        true,
                        true,
                        Way::White,
                        "xEndRoll"},
                    ProgressCase{"EndingSeen",
                                 {.story = {"EscapeHouse", "Ending"},
                                  .speak = {"StoryFirst", "PopReview"},
                                  .once = {"GameClear"}},
                                 false,
                                 true,
                                 true,
                                 Way::None,
                                 ""},
                    // New Game after a full playthrough: "GameClear" stays, the story starts over.
                    ProgressCase{"NewGameAfterClearing",
                                 {.story = {}, .speak = {}, .once = {"GameClear"}},
                                 true,
                                 false,
                                 true,
                                 Way::Black,
                                 "xPrologue"}),
    [](const testing::TestParamInfo<ProgressCase>& i) { return std::string(i.param.name); });

// First-start bonus --------------------------------------------------------------------------

TEST_F(TitleTest, FirstStartPaysFiveCoinsOnceAfterTwoSecondsWithTapsHeldMeanwhile) {
  ASSERT_TRUE(d().LoadScene("Title"));
  EXPECT_TRUE(Active("Canvas/BlackPanel"));
  EXPECT_EQ(data().Data_WanCoin(), 0);
  d().Advance(1.0);
  ASSERT_TRUE(d().Tap(kStart));  // the blocker takes it
  EXPECT_FALSE(Active("Canvas/FadePanel"));

  d().Advance(0.9);
  EXPECT_FALSE(PopOpen("PopBonus"));
  EXPECT_FALSE(Once("FastBonus"));
  d().Advance(0.15);
  EXPECT_TRUE(PopOpen("PopBonus"));
  EXPECT_FALSE(Active("Canvas/BlackPanel"));
  EXPECT_EQ(data().Data_WanCoin(), 5);
  EXPECT_TRUE(Once("FastBonus"));
  EXPECT_EQ(Played("se_coin"), 1);
  TapAndSettle("Canvas/Pops/PopBonus/OK");
  EXPECT_FALSE(PopOpen("PopBonus"));

  // Later starts, and a New Game, do not pay again.
  Restart();
  ASSERT_TRUE(d().LoadScene("Title"));
  EXPECT_FALSE(Active("Canvas/BlackPanel"));
  d().Advance(3);
  EXPECT_FALSE(PopOpen("PopBonus"));
  EXPECT_EQ(data().Data_WanCoin(), 5);

  data().Save_Speak_UnLock("StoryFirst");
  data().NewGame();
  Restart();
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(3);
  EXPECT_FALSE(PopOpen("PopBonus"));
  EXPECT_EQ(data().Data_WanCoin(), 5);
}

// The present opens over the start button a moment after the title: a tap meant for the start
// button, or anywhere beside the present, closes it as OK does (the coins are already paid), and
// the next tap on the start button starts.
TEST_F(TitleTest, ATapBesideThePresentClosesItAndTheStartButtonIsFreeAgain) {
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(2.6);
  ASSERT_TRUE(PopOpen("PopBonus"));
  nw::Vec2 start;
  ASSERT_TRUE(d().ScreenCenter(d().Find(kStart), start));
  // Where the start button is (under the present), and on the dimmed screen beside the frame.
  nw::Vec2 frameMid;
  ASSERT_TRUE(d().ScreenCenter(d().Find("Canvas/Pops/PopBonus"), frameMid));
  const float pt = static_cast<float>(d().world().screenWidth()) / 375;
  for (const nw::Vec2 at : {start, nw::Vec2{8 * pt, frameMid.y}}) {
    SCOPED_TRACE(at.x);
    d().TapAt(at);
    d().Advance(0.6);
    EXPECT_FALSE(PopOpen("PopBonus")) << "the present is closed";
    EXPECT_EQ(data().Data_WanCoin(), 5) << "and paid once";
    EXPECT_FALSE(TransitionOpen());
    Get<PopContents>("Canvas/Pops/PopBonus")->Push_PopOpen("");
    d().Advance(0.6);
    ASSERT_TRUE(PopOpen("PopBonus"));
  }
  TapAndSettle("Canvas/Pops/PopBonus/OK");
  ASSERT_TRUE(d().Tap(kStart));
  d().Advance(0.3);
  EXPECT_TRUE(Active("Canvas/FadePanel")) << "the start button starts";
}

TEST_F(TitleTest, BonusClosedBeforeItsPopupOpenedIsStillPaidAtTheNextStart) {
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(1.5);  // the app is closed before the 2 s are up
  Restart();
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(2.1);
  EXPECT_TRUE(PopOpen("PopBonus"));
  EXPECT_EQ(data().Data_WanCoin(), 5);
}

// Review request ------------------------------------------------------------------------------

TEST_F(TitleTest, AfterTheEndingTheReviewIsAskedOnce) {
  Save({.story = {"EscapeHouse", "Ending"},
        .speak = {"StoryFirst"},
        .once = {"FastBonus", "GameClear"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  EXPECT_TRUE(Active("Canvas/BlackPanel"));
  d().Advance(1.9);
  EXPECT_FALSE(PopOpen("PopReview"));
  d().Advance(0.15);
  EXPECT_TRUE(PopOpen("PopReview"));
  EXPECT_FALSE(Active("Canvas/BlackPanel"));
  EXPECT_TRUE(Speak("PopReview"));
  TapAndSettle("Canvas/Pops/PopReview/OK");
  EXPECT_FALSE(PopOpen("PopReview"));

  Restart();
  ASSERT_TRUE(d().LoadScene("Title"));
  EXPECT_FALSE(Active("Canvas/BlackPanel"));
  d().Advance(3);
  EXPECT_FALSE(PopOpen("PopReview"));
}

// New Game ----------------------------------------------------------------------------------

TEST_F(TitleTest, NewGameAsksFirstAndCancellingKeepsProgress) {
  Save({.story = {"EscapeHouse"}, .speak = {"StoryFirst"}, .once = {"FastBonus"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  ASSERT_TRUE(d().Tap(kNewGame));
  d().Advance(0.5);
  EXPECT_TRUE(PopOpen("PopNewGame"));
  TapAndSettle("Canvas/Pops/PopNewGame/No");
  EXPECT_FALSE(PopOpen("PopNewGame"));
  EXPECT_TRUE(Story("EscapeHouse"));
  EXPECT_TRUE(Speak("StoryFirst"));
  EXPECT_FALSE(Active("Canvas/FadePanel"));
}

TEST_F(TitleTest, NewGameAfterAnEscapeResetsProgressKeepsCoinsAndGoesToThePrologue) {
  Save({.story = {"EscapeHouse", "Ending"},
        .speak = {"StoryFirst", "PopReview"},
        .once = {"FastBonus", "GameClear"}});
  data().Data_WanCoin(7);
  ASSERT_TRUE(d().LoadScene("Title"));
  ASSERT_TRUE(d().Tap(kNewGame));
  d().Advance(0.5);
  ASSERT_TRUE(d().Tap("Canvas/Pops/PopNewGame/Yes"));

  EXPECT_FALSE(Story("EscapeHouse"));
  EXPECT_FALSE(Speak("StoryFirst"));
  EXPECT_TRUE(Once("GameClear"));
  EXPECT_EQ(data().Data_WanCoin(), 7);
  EXPECT_TRUE(Active("Canvas/FadePanel"));
  EXPECT_EQ(FadeColor(), nw::Color::Black());  // not the white way to the credits
  d().Advance(3.3);
  EXPECT_TRUE(WentTo("xPrologue"));
  EXPECT_FALSE(log_.Contains("'xEndRoll'"));
}

TEST_F(TitleTest, OneWayIntoPlayAtATime) {
  Save({.story = {}, .speak = {"StoryFirst"}, .once = {"FastBonus"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  ASSERT_TRUE(d().Tap(kStart));
  ASSERT_TRUE(TransitionOpen());
  // The New Game button is still there for a moment as the panel slides in: it does nothing.
  Get<Title_UI>("Event")->Button_NewGame();
  EXPECT_TRUE(Speak("StoryFirst"));
  EXPECT_FALSE(Active("Canvas/FadePanel"));
}

// A way into a scene that is not there leaves the title usable: the game's content without the
// prologue, as links into the real folder.
TEST_F(TitleTest, FadeIntoAMissingSceneClearsAgain) {
  namespace fs = std::filesystem;
  const fs::path real = nw::DefaultContentDir();
  const fs::path content =
      dir_.path().parent_path() / (dir_.path().filename().string() + "-content");
  fs::remove_all(content);
  fs::create_directories(content / "scenes");
  for (const auto& e : fs::directory_iterator(real))
    if (e.path().filename() != "scenes")
      fs::create_directory_symlink(e.path(), content / e.path().filename());
  for (const auto& e : fs::directory_iterator(real / "scenes"))
    if (e.path().stem() != "xPrologue")
      fs::create_symlink(e.path(), content / "scenes" / e.path().filename());
  contentDir_ = content.string();
  Restart();

  Save({.story = {}, .speak = {}, .once = {"FastBonus"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  ASSERT_TRUE(d().Tap(kStart));
  d().Advance(3.3);
  EXPECT_TRUE(log_.Contains("no scene named 'xPrologue'"));
  EXPECT_EQ(world().activeScene(), "Title");
  d().Advance(0.5);
  EXPECT_FALSE(Active("Canvas/FadePanel"));
  ASSERT_TRUE(d().Tap(kStart));  // and the button works again
  EXPECT_TRUE(Active("Canvas/FadePanel"));

  driver_.reset();
  fs::remove_all(content);
}

// Stars, cloud, version ---------------------------------------------------------------------

TEST_F(TitleTest, StarsAppearAtTwoSixAndFourteenSeconds) {
  Save({.story = {}, .speak = {}, .once = {"FastBonus"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  struct Step {
    double until;
    bool s1, s2, s3;
  };
  const Step steps[] = {{1.95, false, false, false}, {2.05, true, false, false},
                        {5.95, true, false, false},  {6.05, true, true, false},
                        {13.95, true, true, false},  {14.05, true, true, true}};
  double now = 0;
  for (const Step& s : steps) {
    d().Advance(s.until - now);
    now = s.until;
    EXPECT_EQ(Active("Canvas/Stars/Star1"), s.s1) << "at " << s.until;
    EXPECT_EQ(Active("Canvas/Stars/Star2"), s.s2) << "at " << s.until;
    EXPECT_EQ(Active("Canvas/Stars/Star3"), s.s3) << "at " << s.until;
  }
}

TEST_F(TitleTest, CloudDriftsTo1450Over150SecondsAndStartsOver) {
  Save({.story = {}, .speak = {}, .once = {"FastBonus"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  nw::Transform& cloud = world().FindByPath("Canvas/Clouds")->transform();
  const float start = cloud.localPosition().x;
  d().Advance(75);
  EXPECT_NEAR(cloud.localPosition().x, start + (1450 - start) / 2, 2);
  d().Advance(74.9);
  EXPECT_NEAR(cloud.localPosition().x, 1450, 2);
  d().Advance(0.2);
  EXPECT_NEAR(cloud.localPosition().x, start, 3);
}

TEST_F(TitleTest, VersionLabelAndMusicZero) {
  Save({.story = {}, .speak = {}, .once = {"FastBonus"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  EXPECT_EQ(d().TextOf("Canvas/SafeArea/Version"), "Ver " + nw::AppVersion());
  EXPECT_EQ(M_Audio::instance->NowBGM, 0);
}

// Settings ----------------------------------------------------------------------------------

TEST_F(TitleTest, SettingsOpenOverTheTitleAndClosingStoresTheVolumes) {
  Save({.story = {}, .speak = {}, .once = {"FastBonus"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(5.5);  // the first music of the run has faded in
  ASSERT_TRUE(d().Tap("Canvas/SafeArea/Settings"));
  d().Advance(0.5);
  ASSERT_TRUE(PopOpen("PopSettings"));
  const std::string panel = "Canvas/Pops/PopSettings/SettingsPanel/";
  Get<nw::Slider>(panel + "Slider_BGM")->SetValue(0.25f);
  d().Step();
  EXPECT_FLOAT_EQ(M_Audio::instance->VolumeBGM(), 0.25f);
  EXPECT_FLOAT_EQ(data().Set_VolumeBGM(), 0.6f);  // heard, not yet stored

  TapAndSettle(panel + "Close");
  EXPECT_FALSE(PopOpen("PopSettings"));
  EXPECT_FLOAT_EQ(data().Set_VolumeBGM(), 0.25f);
  EXPECT_FALSE(Active("Canvas/Pops/PopFilter"));
}

// Layout ------------------------------------------------------------------------------------

// From a short phone to a tall one, the logo stays clear of the roof and readable, the house
// stands above the start button, and the logo does not leave the top of the screen.
TEST(TitleLayout, LogoHouseAndStartButtonDoNotOverlapOnAnyPhoneHeight) {
  for (int height : {667, 736, 812}) {
    SCOPED_TRACE(height);
    nwtest::TempSaveDir dir;
    nw::Driver d({.saveDir = dir.str(), .width = 375, .height = height});
    ASSERT_TRUE(d.LoadScene("Title"));
    auto corners = [&](const std::string& path) {
      nw::GameObject* go = d.world().FindByPath(path);
      EXPECT_NE(go, nullptr) << path;
      return go ? go->transform().GetWorldCorners() : std::array<nw::Vec3, 4>{};
    };
    // Corners run bottom left, top left, top right, bottom right; y grows upwards.
    const auto logo = corners("Canvas/SafeArea/Logo");
    const auto house = corners("Canvas/House");
    const auto start = corners(kStart);
    const auto screen = corners("Canvas");
    EXPECT_LE(house[1].y, logo[0].y);
    EXPECT_LE(start[1].y, house[0].y);
    EXPECT_LE(logo[1].y, screen[1].y);
    EXPECT_GT(logo[1].y - logo[0].y, 0.15f * (screen[1].y - screen[0].y));  // still a logo
  }
}

}  // namespace
