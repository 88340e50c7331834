// Scene moves behind the transition panel, the splash, and the side scenes' back buttons,
// played through the headless driver on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/M_Audio.h"
#include "core/M_Static.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "scenes/SceneMove.h"
#include "scenes/SceneTestSupport.h"
#include "scenes/Title.h"
#include "scenes/TransitionMove.h"

namespace {

using nwtest::SceneFlowFixture;

constexpr float kFrame = 1.0f / 60.0f;

class SceneFlowTest : public SceneFlowFixture {
 protected:
  // Loads a scene; AdvanceTo(t) then plays up to t seconds after its first frame.
  bool LoadScene(const std::string& name) {
    if (!d().LoadScene(name)) return false;
    start_ = world().time().time;
    return true;
  }
  void AdvanceTo(double t) {
    d().RunUntil([&] { return world().time().time >= start_ + t - 1e-6; }, t + 1);
  }
  double start_ = 0;

  nw::GameObject* Panel() { return world().FindByPath("Managers/Transition/Panel"); }
  float PanelX() { return Panel()->transform().localPosition().x; }
  bool PanelUp() { return Panel()->activeSelf(); }
  // Plays until the active scene is `name` and has had its first frame; the seconds until it
  // was loaded, or -1.
  double SecondsUntilScene(const std::string& name, double timeout) {
    double start = world().time().time;
    if (!d().RunUntil([&] { return world().activeScene() == name; }, timeout)) return -1;
    double took = world().time().time - start;
    d().Step(kFrame);
    return took;
  }
};

// Splash ---------------------------------------------------------------------------------------

TEST_F(SceneFlowTest, SplashLogoDropsInSettlesAndItsLetteringFollows) {
  ASSERT_TRUE(LoadScene("Splash"));
  auto* mark = Get<nw::Image>("Canvas/Logo/Mark");
  auto* letters = Get<nw::Image>("Canvas/Lettering");
  const float setY = 0;  // its place in the scene
  EXPECT_EQ(mark->color, (nw::Color{1, 1, 1, 0}));
  EXPECT_EQ(letters->color, (nw::Color{1, 1, 1, 0}));

  AdvanceTo(0.98);  // the drop starts 1 s in, from 30 above its place
  EXPECT_FLOAT_EQ(mark->transform().localPosition().y, setY + 30);
  EXPECT_FLOAT_EQ(mark->color.a, 0);
  AdvanceTo(1.21);
  EXPECT_FLOAT_EQ(mark->color.a, 1);  // faded in over 0.2 s
  EXPECT_GT(mark->transform().localPosition().y, setY);
  AdvanceTo(1.31);
  EXPECT_FLOAT_EQ(mark->transform().localPosition().y, setY);
  EXPECT_EQ(Played("se_logo"), 1);

  AdvanceTo(1.71);  // squashed after a 0.2 s pause and 0.2 s of squash
  EXPECT_NEAR(mark->transform().localScale().x, 0.21f, 0.002f);
  EXPECT_NEAR(mark->transform().localScale().y, 0.19f, 0.002f);
  AdvanceTo(1.91);
  EXPECT_FLOAT_EQ(mark->transform().localScale().x, 0.2f);
  EXPECT_FLOAT_EQ(mark->transform().localScale().y, 0.2f);

  AdvanceTo(2.87);  // the lettering after 1 s more
  EXPECT_FLOAT_EQ(letters->color.a, 0);
  AdvanceTo(3.21);
  EXPECT_FLOAT_EQ(letters->color.a, 1);
}

TEST_F(SceneFlowTest, SplashMovesToTheTitleBehindThePanelAndStartsTheMusic) {
  ASSERT_TRUE(LoadScene("Splash"));
  auto* music = M_Audio::instance->audioSource_BGM.get();
  ASSERT_NE(music, nullptr);

  AdvanceTo(4.47);
  EXPECT_FALSE(PanelUp());
  EXPECT_FLOAT_EQ(music->volume(), 0);  // silent all through the splash
  AdvanceTo(4.53);                      // the panel slides in from the right
  EXPECT_TRUE(PanelUp());
  EXPECT_TRUE(TransitionMove::instance->TransitionSwitc);
  EXPECT_EQ(TransitionMove::instance->SceneName, "Splash");
  EXPECT_GT(PanelX(), 200);  // on its way from 400
  AdvanceTo(4.78);
  EXPECT_FLOAT_EQ(PanelX(), 0);

  AdvanceTo(5.47);
  EXPECT_EQ(world().activeScene(), "Splash");
  AdvanceTo(5.53);  // 1 s after the panel opened
  EXPECT_EQ(world().activeScene(), "Title");
  EXPECT_EQ(M_Static::NowScene, "Title");
  EXPECT_FALSE(TransitionMove::instance->TransitionSwitc);
  // The music fades in over 5 s from the moment the splash went, and goes on in the title.
  EXPECT_TRUE(music->isPlaying());
  AdvanceTo(8);
  EXPECT_GT(music->volume(), 0.2f);
  EXPECT_LT(music->volume(), 0.6f);
  AdvanceTo(10.6);
  EXPECT_FLOAT_EQ(music->volume(), 0.6f);
}

// Transition panel ---------------------------------------------------------------------------

TEST_F(SceneFlowTest, PanelStaysOverTheNewSceneForAMomentThenSlidesAwayLeft) {
  ASSERT_TRUE(d().LoadScene("Splash"));
  ASSERT_GE(SecondsUntilScene("Title", 6), 0);
  // The frame the new scene is active, the panel starts to close: 0.3 s still, 0.25 s away.
  EXPECT_EQ(M_Static::NowScene, "Title");
  EXPECT_TRUE(PanelUp());
  d().Advance(0.28);
  EXPECT_FLOAT_EQ(PanelX(), 0);
  d().Advance(0.15);
  EXPECT_LT(PanelX(), 0);
  EXPECT_GT(PanelX(), -400);
  d().Advance(0.15);
  EXPECT_FALSE(PanelUp());
  EXPECT_FLOAT_EQ(PanelX(), -400);
}

TEST_F(SceneFlowTest, PanelIsDrawnOverEverythingOfTheScene) {
  ASSERT_TRUE(LoadScene("Title"));
  TransitionMove::instance->TransitionOpen();
  AdvanceTo(0.3);
  std::vector<nw::DrawItem> items;
  nw::CollectDrawItems(world(), items);
  auto* panel = Panel()->GetComponent<nw::Image>();
  auto it = std::find_if(items.begin(), items.end(),
                         [&](const nw::DrawItem& i) { return i.graphic == panel; });
  ASSERT_NE(it, items.end()) << "the transition panel is not drawn";
  auto root = [](nw::GameObject* go) {
    while (go->parent()) go = go->parent();
    return go->name;
  };
  for (auto later = it + 1; later != items.end(); ++later)
    EXPECT_NE(root(&later->graphic->gameObject()), "Canvas")
        << later->graphic->gameObject().name << " of the title is drawn over the panel";
}

TEST_F(SceneFlowTest, MoveWithoutThePanelLoadsAtOnceAndLeavesNowSceneAlone) {
  ASSERT_TRUE(d().LoadScene("Splash"));
  M_Static::NowScene = "Before";
  world().FindByPath("Event")->GetComponent<SceneMove>()->ScenesMoveNextNonT("Gacha");
  d().Step(kFrame);
  EXPECT_EQ(world().activeScene(), "Gacha");
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(M_Static::NowScene, "Before");
}

TEST_F(SceneFlowTest, MoveToAMissingSceneIsLoggedAndThePanelGoesAwayAgain) {
  ASSERT_TRUE(d().LoadScene("Gacha"));
  auto* backMove = world().FindByPath("Canvas/Screen/btn_Game_Back")->GetComponent<SceneMove>();
  backMove->ScenesMoveNext("NoSuchScene");
  d().Advance(1.05);
  EXPECT_TRUE(log_.Contains("no scene named 'NoSuchScene'"));
  EXPECT_EQ(world().activeScene(), "Gacha");
  d().Advance(0.6);
  EXPECT_FALSE(PanelUp());
  // The button still works afterwards.
  backMove->ScenesMoveNext("Title");
  EXPECT_GE(SecondsUntilScene("Title", 1.2), 0);
}

// SceneMove on a button --------------------------------------------------------------------

TEST_F(SceneFlowTest, ButtonMoveStartsOnClickOnlyAndOnceForRepeatedTaps) {
  // The title's capsule button: a SceneMove on a button, shown once the game has been cleared.
  Save({.story = {}, .speak = {}, .once = {"FastBonus", "GameClear"}});
  const std::string button = "Canvas/SafeArea/Buttons/btnGacha";
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(3);
  EXPECT_EQ(world().activeScene(), "Title");  // AutoMoveTime 0: no move by itself

  ASSERT_TRUE(d().Tap(button));
  EXPECT_EQ(Played("se_transition"), 1);
  EXPECT_TRUE(PanelUp());
  d().Advance(0.3);
  ASSERT_TRUE(d().Tap(button));  // still reachable as the panel slides
  EXPECT_EQ(Played("se_transition"), 1);
  double took = SecondsUntilScene("Gacha", 2);
  EXPECT_NEAR(took, 1 - 0.3 - 2 * kFrame, 0.05);
  EXPECT_EQ(M_Static::NowScene, "Gacha");
}

// A SceneMove with a time moves by itself that long after its first frame and leaves its button
// alone; with 0.5 s or less it moves only when its button is tapped.
TEST_F(SceneFlowTest, SceneMoveGoesOnItsTimeOrOnItsButtonNeverBoth) {
  const struct {
    float autoMoveTime;
    double tapAt;    // seconds after the first frame
    double movesAt;  // the new scene is active; -1: not within 6 s
  } cases[] = {
      {3, 0.5, 4},  // its own time plus the 1 s behind the panel; the tap does nothing
      {0.6, 0.3, 1.6}, {0.5, 2, 3},  // not above 0.5: a move on click
      {0, 2, 3},       {0, -1, -1},  // no time and no tap: it stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("AutoMoveTime " + std::to_string(c.autoMoveTime) + ", tap at " +
                 std::to_string(c.tapAt));
    Save({.story = {}, .speak = {}, .once = {"FastBonus"}});
    ASSERT_TRUE(d().LoadScene("Title"));
    nw::GameObject* go = world().FindByPath("Canvas")->CreateChild("MoveButton");
    go->SetActive(false);  // its fields as the scene sets them, before its first frame
    go->transform().SetSizeDelta({120, 120});
    go->AddComponent<nw::Image>();
    go->AddComponent<nw::Button>();
    auto* move = go->AddComponent<SceneMove>();
    move->NextSceneName = "Gacha";
    move->AutoMoveTime = c.autoMoveTime;
    move->SE_Button = {"se_transition"};
    go->SetActive(true);
    d().Step(kFrame);
    start_ = world().time().time;

    const int sounds = Played("se_transition");
    if (c.tapAt >= 0) {
      AdvanceTo(c.tapAt);
      ASSERT_TRUE(d().Tap("Canvas/MoveButton"));
      const bool byTap = c.autoMoveTime <= 0.5f;
      EXPECT_EQ(Played("se_transition"), sounds + (byTap ? 1 : 0));
      EXPECT_EQ(TransitionMove::instance->TransitionSwitc, byTap);
    }
    if (c.movesAt < 0) {
      AdvanceTo(6);
      EXPECT_EQ(world().activeScene(), "Title");
      EXPECT_EQ(Played("se_transition"), sounds);
      continue;
    }
    AdvanceTo(c.movesAt - 0.05);
    EXPECT_EQ(world().activeScene(), "Title");
    AdvanceTo(c.movesAt + 0.05);
    EXPECT_EQ(world().activeScene(), "Gacha");
    EXPECT_EQ(Played("se_transition"), sounds + 1) << "one move, one sound";
  }
}

// Side scenes ------------------------------------------------------------------------------

struct BackCase {
  const char* scene;
  bool fromTitle;
  const char* shown;
  const char* hidden;
  const char* leadsTo;
  const char* buttons;  // where the scene keeps its back buttons
  bool treasure;        // the treasure hunt, whose start covers them for a while
};

constexpr const char* kGachaButtons = "Canvas/Screen/";
constexpr const char* kTreasureButtons = "UI/SafeArea/Header/";

// The treasure hunt's start covers the screen: the loading cover (a tap sends it away), the
// first game's explanation (its button starts the countdown) and the countdown.
void PastTheTreasureStart(nw::Driver& d) {
  ASSERT_TRUE(d.Tap("Loading/Panel"));
  d.Advance(0.4);
  if (d.IsActive("Pop/Pop_Tutorial")) {
    d.Advance(0.5);
    ASSERT_TRUE(d.Tap("Pop/Pop_Tutorial/btn_Start"));
  }
  d.Advance(4.6);
}

class SideSceneBackTest : public SceneFlowTest, public testing::WithParamInterface<BackCase> {};

TEST_P(SideSceneBackTest, ShowsTheWayBackToWhereThePlayerCameFrom) {
  const BackCase& c = GetParam();
  // The capsule scene's news of the first series has been read (it would cover the screen).
  Save({.story = {}, .speak = {"GachaPop1"}, .once = {}});
  M_Static::bTitle = c.fromTitle;
  ASSERT_TRUE(d().LoadScene(c.scene));
  const std::string shown = std::string(c.buttons) + c.shown;
  EXPECT_TRUE(Active(shown));
  EXPECT_FALSE(Active(std::string(c.buttons) + c.hidden));
  if (c.treasure) PastTheTreasureStart(d());

  ASSERT_TRUE(d().Tap(shown));
  EXPECT_FALSE(M_Static::bTitle);
  d().Advance(1.1);
  EXPECT_TRUE(WentTo(c.leadsTo));
}

INSTANTIATE_TEST_SUITE_P(, SideSceneBackTest,
                         testing::Values(BackCase{"Gacha", true, "btn_Title_Back", "btn_Game_Back",
                                                  "Title", kGachaButtons, false},
                                         BackCase{"Gacha", false, "btn_Game_Back", "btn_Title_Back",
                                                  "Game", kGachaButtons, false},
                                         BackCase{"Treasure", true, "btn_Title_Back",
                                                  "btn_Game_Back", "Title", kTreasureButtons, true},
                                         BackCase{"Treasure", false, "btn_Game_Back",
                                                  "btn_Title_Back", "Game", kTreasureButtons,
                                                  true}),
                         [](const testing::TestParamInfo<BackCase>& i) {
                           return std::string(i.param.scene) +
                                  (i.param.fromTitle ? "FromTitle" : "FromHouse");
                         });

TEST_F(SceneFlowTest, TitleSideButtonsTellTheSideSceneItWasEnteredFromTheTitle) {
  Save({.story = {}, .speak = {}, .once = {"FastBonus", "GameClear"}});
  ASSERT_TRUE(d().LoadScene("Title"));
  ASSERT_TRUE(d().Tap("Canvas/SafeArea/Buttons/btnTreasure"));
  EXPECT_TRUE(M_Static::bTitle);
  ASSERT_GE(SecondsUntilScene("Treasure", 1.2), 0);
  const std::string back = std::string(kTreasureButtons) + "btn_Title_Back";
  EXPECT_TRUE(Active(back));
  d().Advance(0.6);  // the panel takes every tap until it has slid away
  PastTheTreasureStart(d());
  ASSERT_TRUE(d().Tap(back));
  ASSERT_GE(SecondsUntilScene("Title", 1.2), 0);
  EXPECT_FALSE(M_Static::bTitle);
}

TEST_F(SceneFlowTest, GameTitleButtonOnlyOnceTheGameIsCleared) {
  Save({});
  auto* notYet = world().CreateObject("TitleButton");
  notYet->AddComponent<Game_Button_Title>();
  EXPECT_FALSE(notYet->activeSelf());

  data().Save_OneEvent("GameClear");
  auto* cleared = world().CreateObject("TitleButton");
  cleared->AddComponent<Game_Button_Title>();
  EXPECT_TRUE(cleared->activeSelf());
}

}  // namespace
