// The last scenes of the game played through the headless driver on the virtual clock: the
// credits "xEndRoll", the ending "xEnding" with its newspaper, and the end scene "xEnd" with the
// end picture that records the game as cleared, back to the title.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "platform/App.h"
#include "platform/ScratchDir.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "scenario/EndingWalk.h"
#include "scenes/SceneTestSupport.h"
#include "story/Event_End.h"
#include "story/Event_Ending.h"

namespace {

using Lines = std::vector<std::string>;
using nwtest::Progress;

const Progress kEscaped{.story = {"EscapeHouse"}, .speak = {"StoryFirst"}, .once = {"FastBonus"}};

// The screen's pixels, read back from a capture.
std::vector<uint32_t> ScreenPixels(nw::World& world, const std::string& file) {
  std::vector<uint32_t> out;
  if (!nw::CaptureScreen(world, world.screenWidth(), world.screenHeight(), file)) return out;
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  const auto* px = static_cast<const uint32_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    out.insert(out.end(), px + y * s->pitch / 4, px + y * s->pitch / 4 + s->w);
  SDL_FreeSurface(s);
  SDL_FreeSurface(raw);
  return out;
}

class EndingScenesTest : public nwtest::SceneFlowFixture {
 protected:
  void SetUp() override {
    SceneFlowFixture::SetUp();
    M_Static::iWord = 0;
    Save(kEscaped);
  }
  void TearDown() override {
    SceneFlowFixture::TearDown();
    M_Static::iWord = 0;
  }
  nw::Vec3 Pos(const std::string& path) {
    return world().FindByPath(path)->transform().localPosition();
  }
  float GroupAlpha(const std::string& path) { return Get<nw::CanvasGroup>(path)->alpha; }
  // Everything saved apart from the progress the test began with.
  std::vector<std::string> FlagsBeyond(const Progress& p) {
    std::vector<std::string> extra;
    auto outside = [](const std::vector<std::string>& v, const std::string& f) {
      for (const auto& x : v)
        if (x == f) return false;
      return true;
    };
    for (const auto& [f, set] : data().Data_Story_UnLock())
      if (set && outside(p.story, f)) extra.push_back(f);
    for (const auto& [f, set] : data().Data_Speak_UnLock())
      if (set && outside(p.speak, f)) extra.push_back(f);
    for (const auto& [f, set] : data().Set_OneEvent())
      if (set && outside(p.once, f)) extra.push_back(f);
    return extra;
  }
};

// Credits ------------------------------------------------------------------------------------

const std::string kRollBoy = "Stage/PlaceBoy/grBoy", kRollVizuda = "Stage/PlaceVizuda/grVizuda",
                  kRollTensuke = "Stage/PlaceTensuke/grTensuke";

TEST_F(EndingScenesTest, CreditsOpenFromWhiteRollAndMoveOnToTheEndingAfter106Seconds) {
  ASSERT_TRUE(d().LoadScene("xEndRoll"));
  d().Advance(0.1);
  EXPECT_TRUE(Active("Canvas/BlackPanel"));
  EXPECT_EQ(Get<nw::Image>("Canvas/BlackPanel/Panel")->color, nw::Color::White());
  EXPECT_FLOAT_EQ(GroupAlpha("Canvas/BlackPanel"), 1);
  EXPECT_EQ(M_Audio::instance->NowBGM, 5);
  auto* scroll = Get<nw::ScrollRect>("Canvas/SafeArea/Scroll");
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 0.01f);

  using Where = std::optional<nw::Vec3>;  // empty: on the way, not checked
  struct Moment {
    double at;
    float panel;
    Where boy, vizuda, tensuke;
    bool black;
  };
  const nw::Vec3 in{0, 0, 0}, out{-40, -110, 0};
  const nw::Vec3 start = Pos(kRollBoy);
  const Moment kMoments[] = {
      {5.1, 0, {}, start, start, false},  // the white has gone; the boy is on his way in
      {57.1, 0, in, {}, start, false},    // the boy is in, 55 s after he set off
      {66.9, 0, in, {}, start, false},    // Tensuke sets off at 67 s
      {67.1, 0, in, in, {}, false},       // as Vizuda comes in
      {87.1, 0, in, in, in, false},       // Tensuke in, 20 s later
      {105.1, 1, out, {}, {}, true},      // the boy gone down the hill, the dogs going, black
  };
  double now = 0.1;
  for (const Moment& m : kMoments) {
    SCOPED_TRACE("at " + std::to_string(m.at));
    d().Advance(m.at - now);
    now = m.at;
    EXPECT_NEAR(GroupAlpha("Canvas/BlackPanel"), m.panel, 0.02f);
    auto near = [&](const std::string& path, const Where& want) {
      if (!want) return;
      EXPECT_NEAR(Pos(path).x, want->x, 0.5f) << path;
      EXPECT_NEAR(Pos(path).y, want->y, 0.5f) << path;
    };
    near(kRollBoy, m.boy);
    near(kRollVizuda, m.vizuda);
    near(kRollTensuke, m.tensuke);
    EXPECT_EQ(Get<nw::Image>("Canvas/BlackPanel/Panel")->color,
              m.black ? nw::Color::Black() : nw::Color::White());
    EXPECT_EQ(world().activeScene(), "xEndRoll");
  }
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 0.01f);  // rolled to its end at 75 s
  d().Advance(1.0);
  EXPECT_TRUE(WentTo("xEnding"));
  EXPECT_TRUE(FlagsBeyond(kEscaped).empty());  // the credits save nothing
}

TEST_F(EndingScenesTest, CharactersBobWhileTheyRoll) {
  ASSERT_TRUE(d().LoadScene("xEndRoll"));
  d().Advance(1.9);
  const char* kBobbers[] = {"/Boy", "/Vizuda", "/Tensuke"};
  const std::string kHolders[] = {kRollBoy, kRollVizuda, kRollTensuke};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Pos(kHolders[i] + kBobbers[i]).y, 0, 0.01f);
  d().Advance(1.1);  // from 2 s on: the boy's bob is up after 1 s, the dogs' a little later
  EXPECT_NEAR(Pos(kRollBoy + "/Boy").y, 3, 0.05f);
  EXPECT_GT(Pos(kRollVizuda + "/Vizuda").y, 2.5f);
  EXPECT_LT(Pos(kRollVizuda + "/Vizuda").y, 3);
  d().Advance(1.0);
  EXPECT_NEAR(Pos(kRollBoy + "/Boy").y, 0, 0.2f);  // and back down: a yoyo
}

// The three stand and walk on the far hill, which is drawn behind them, and leave down behind
// the near bank in front of them, so that they go out of sight behind it rather than sinking
// into the ground they stand on: where they rest nothing covers them, and at the exit point the
// bank hides each entirely, though each is there, drawn whole, with the bank taken away.
TEST_F(EndingScenesTest, WalkersRestOnTheFarHillAndLeaveDownBehindTheNearBank) {
  const struct { int w, h; } screens[] = {{375, 667}, {360, 800}, {375, 812}};
  const std::string defo[] = {kRollBoy + "/Boy/Defo", kRollVizuda + "/Vizuda/Defo",
                              kRollTensuke + "/Tensuke/Defo"};
  const std::string holders[] = {kRollBoy, kRollVizuda, kRollTensuke};
  const nw::Vec3 kExit{-40, -110, 0};
  nwtest::ScratchDir dir("credits-walkers");
  int shots = 0;
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    ASSERT_TRUE(d().LoadScene("xEndRoll"));
    world().SetScreenSize(s.w, s.h);
    d().Advance(88);  // all three have come in; the first leaves at 89 s
    // The path is drawn behind them, the bank in front.
    auto* path = Get<nw::SpriteRenderer>("Stage/Hill");
    auto* front = Get<nw::SpriteRenderer>("Stage/Bank");
    nw::GameObject* foot = world().FindByPath("Stage/BankFoot");
    ASSERT_TRUE(path && front && foot);
    for (const std::string& p : defo) {
      EXPECT_LT(path->sortingOrder, Get<nw::SpriteRenderer>(p)->sortingOrder);
      EXPECT_GT(front->sortingOrder, Get<nw::SpriteRenderer>(p)->sortingOrder);
    }
    auto bank = [&](bool on) {
      front->gameObject().SetActive(on);
      foot->SetActive(on);
    };
    // How many pixels of each walker the screen shows: those that change when he alone is
    // switched off.
    auto shown = [&] {
      auto screen = [&] {
        return ScreenPixels(world(), (dir.path() / (std::to_string(shots++) + ".png")).string());
      };
      for (const std::string& p : defo) Get<nw::SpriteRenderer>(p)->SetEnabled(false);
      const std::vector<uint32_t> none = screen();
      std::vector<int> n;
      for (const std::string& p : defo) {
        Get<nw::SpriteRenderer>(p)->SetEnabled(true);
        const std::vector<uint32_t> one = screen();
        Get<nw::SpriteRenderer>(p)->SetEnabled(false);
        EXPECT_EQ(one.size(), none.size());
        int differ = 0;
        for (size_t i = 0; i < std::min(one.size(), none.size()); ++i) differ += one[i] != none[i];
        n.push_back(differ);
      }
      for (const std::string& p : defo) Get<nw::SpriteRenderer>(p)->SetEnabled(true);
      return n;
    };
    const std::vector<int> resting = shown();
    bank(false);
    EXPECT_EQ(shown(), resting) << "the bank covers them where they rest";
    for (int i = 0; i < 3; ++i) {
      EXPECT_GT(resting[i], 0) << defo[i];
      world().FindByPath(holders[i])->transform().SetLocalPosition(kExit);
    }
    const std::vector<int> leftNoBank = shown();
    bank(true);
    const std::vector<int> left = shown();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(defo[i]);
      EXPECT_EQ(left[i], 0) << "still in sight at the exit point";
      // Nothing but the bank stands in front of them there: not the hill they walked on.
      EXPECT_GT(leftNoBank[i], resting[i] * 9 / 10);
    }
  }
}

// The credits name the game's makers and every part it uses with its licence, as CREDITS.txt
// does: each part's name (the text before ", by") and its licence must be in the rolling text.
TEST_F(EndingScenesTest, CreditsNameEveryPartOfCreditsTxtWithItsLicence) {
  ASSERT_TRUE(d().LoadScene("xEndRoll"));
  const std::string roll = d().TextOf("Canvas/SafeArea/Scroll/Content/CreditsText");
  std::ifstream file(std::string(NW_SOURCE_DIR) + "/content/CREDITS.txt");
  ASSERT_TRUE(file);
  std::string line, part;
  int parts = 0;
  bool expectName = false;
  while (std::getline(file, line)) {
    if (!line.empty() && line[0] != ' ') {
      expectName = true;  // a heading; its part is named on the next line
      continue;
    }
    const auto text = line.find_first_not_of(' ');
    if (text != 2) continue;  // blank, or the licence's own text
    const std::string body = line.substr(2);
    if (expectName && body.find(", by ") != std::string::npos) {
      part = body.substr(0, body.find(", by "));
      EXPECT_NE(roll.find(part), std::string::npos) << "the credits do not name " << part;
      ++parts;
    }
    expectName = false;
    if (body.rfind("Licence: ", 0) == 0) {
      std::string licence = body.substr(9);
      licence = licence.substr(0, licence.find_first_of(".("));
      while (!licence.empty() && licence.back() == ' ') licence.pop_back();
      EXPECT_NE(roll.find(licence), std::string::npos) << part << ": licence " << licence;
    }
  }
  EXPECT_GE(parts, 8);  // the font, the icons, the line breaks and the libraries
  EXPECT_NE(roll.find("Nookwell 開発チーム"), std::string::npos);
}

// Ending ------------------------------------------------------------------------------------

// What each beat says, one entry per bubble page; beat 7 opens the newspaper instead, and the
// last beat says nothing and leaves.
const std::vector<Lines> kEndingLines = {
    {"どうにか無事に出られたね"},
    {"わん！"},
    {"え、てんすけ、\nいつのまに…!?"},
    {"わん！"},
    {"わん！"},
    {"てんすけ\nおじいさんのところに走って行ったね"},
    {"？", "コロタ何をくわえてるの？", "...新聞？"},
    {},
    {"この新聞…", "十年以上前の日付だ…", "それに…\n亡くなった男性の特徴……", "…おじいさん？",
     "でもおじいさんならそこに"},
    {"…家が古くなってる", "……", "そうか…", "てんすけとおじいさんは、もう……",
     "ずっと離ればなれだったけど、\nやっと再会できたんだね…", "すごく嬉しそうだった…", "…"},
    {"ねぇ、コロタ", "もしかして全部知ってたの…？"},
    {"わん！"},
    {"…あはは、まいったな", "コロタがあの2人を助けるために、\n僕をここまでつれてきたの？"},
    {"わん！わん！"},
    {"もー…", "僕は気が付いたら知らない家にいて、\nすごいビックリしたんだからね？", "でも…",
     "そのおかげで2人を助けられたみたいで\n本当によかったよ", "…"},
    {"まったく!", "コロタは僕の、最高の相棒だよ"},
    {"わん！わん！"},
    {"またすぐ遊びに行くって約束したから", "お花とおやつ…お土産に持って\n一緒に来ようか"},
    {"わん！"},
    {"ふふ、それじゃ…\n僕たちもお家へ帰ろう！"},
    {"わん！わん！"},
};

const std::string kGround = "Stage/World/Ground";

TEST_F(EndingScenesTest, EndingSaysEveryBeatWaitsForTheNewspaperAndEndsInTheEndScene) {
  ASSERT_TRUE(d().LoadScene("xEnding"));
  auto* ev = Get<Event_Ending>("Event");
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(M_Audio::instance->NowBGM, 6);
  EXPECT_TRUE(Active("Canvas/BlackPanel"));
  EXPECT_FALSE(Active("Stage/Fx_SunShine"));
  ending::Walk walk(d());

  // Up to the newspaper: it waits there, however long, for its button.
  ASSERT_FALSE(walk.PlayUntil("xEnd", {}, 90));
  Lines expected;
  for (int beat = 0; beat < 7; ++beat)
    for (const auto& l : kEndingLines[static_cast<size_t>(beat)]) expected.push_back(l);
  EXPECT_EQ(walk.Pages(), expected);
  EXPECT_EQ(ev->NowWord, 7);
  EXPECT_TRUE(Active("Canvas/PopNews/PopGetNews"));
  EXPECT_FALSE(Active("Canvas/BlackPanel"));  // so the popup can be tapped
  EXPECT_FALSE(Active(kGround + "/Vizuda/Defo/Newspaper"));
  EXPECT_EQ(M_Static::iWord, 7);

  // Its button starts beat 8; the panel comes back, clear, and takes the taps.
  ASSERT_TRUE(walk.PlayUntil("xEnd", {ending::kNewsButton}, 1) == false);
  ASSERT_TRUE(d().RunUntil([&] { return ev->NowWord == 9; }, 3));
  EXPECT_TRUE(Active("Canvas/BlackPanel"));
  EXPECT_FLOAT_EQ(GroupAlpha("Canvas/BlackPanel"), 0);
  EXPECT_TRUE(Active("Stage/Fx_SunShine"));

  ASSERT_TRUE(walk.PlayUntil("xEnd", {}, 200));
  for (size_t beat = 7; beat < kEndingLines.size(); ++beat)
    for (const auto& l : kEndingLines[beat]) expected.push_back(l);
  EXPECT_EQ(walk.Pages(), expected);
  EXPECT_EQ(Played("se_wanwan"), 3);           // the double barks of beats 13, 16 and 20
  EXPECT_TRUE(FlagsBeyond(kEscaped).empty());  // the ending saves nothing
}

// Where things stand when a beat's remark comes up.
TEST_F(EndingScenesTest, EachBeatLeavesTheSceneWhereItsScriptPutsIt) {
  struct Pose {
    int beat;
    float groundX, tensukeX;
    bool houseOld, tensuke, jii, boyFlipped, vizudaFlipped, newspaper;
    const char* boy;
  };
  const Pose kPoses[] = {
      {0, 0, 25, false, true, true, false, true, false, "boy_Wait_Yoko_Stop"},
      {2, 0, 25, false, true, true, true, true, false, "boy_Wait_Yoko_Stop"},
      {4, -355, 141.5f, false, true, true, true, true, false, "boy_Wait_Yoko_Stop"},
      {5, 0, 141.5f, false, true, true, true, true, true, "boy_Wait_Yoko_Stop"},
      {6, 0, 141.5f, false, true, true, false, true, true, "boy_Wait_Yoko_Stop"},
      {9, -355, 141.5f, true, false, false, true, true, false, "boy_Wait_Yoko_Stop"},
      {10, 0, 141.5f, true, false, false, false, true, false, "boy_Wait_Yoko_Stop"},
  };
  ASSERT_TRUE(d().LoadScene("xEnding"));
  auto* ev = Get<Event_Ending>("Event");
  ending::Walk walk(d());
  auto flipped = [&](const std::string& who) {
    return Get<nw::SpriteRenderer>(kGround + "/" + who + "/Defo")->flipX;
  };
  for (const Pose& p : kPoses) {
    SCOPED_TRACE("beat " + std::to_string(p.beat));
    // Reads on until this beat's remark is up and its first line typed.
    ASSERT_TRUE(d().RunUntil(
        [&] {
          if (ev->NowWord == p.beat + 1 && walk.CanPress("Canvas/Word/Word/Next")) return true;
          if (walk.CanPress("Canvas/Word/Word/Next")) d().Tap("Canvas/Word/Word/Next");
          if (walk.CanPress(ending::kNewsButton)) d().Tap(ending::kNewsButton);
          return false;
        },
        200));
    EXPECT_NEAR(Pos(kGround).x, p.groundX, 0.5f);
    EXPECT_NEAR(Pos(kGround + "/Tensuke").x, p.tensukeX, 0.5f);
    EXPECT_EQ(Active(kGround + "/HouseOld"), p.houseOld);
    EXPECT_EQ(Active(kGround + "/House"), !p.houseOld);
    EXPECT_EQ(Active(kGround + "/Tensuke"), p.tensuke);
    EXPECT_EQ(Active(kGround + "/Jii"), p.jii);
    EXPECT_EQ(flipped("Boy"), p.boyFlipped);
    EXPECT_EQ(flipped("Vizuda"), p.vizudaFlipped);
    EXPECT_EQ(Active(kGround + "/Vizuda/Defo/Newspaper"), p.newspaper);
    EXPECT_EQ(Get<nw::Animator>(kGround + "/Boy/Defo")->currentState(), p.boy);
  }
}

// A scene button may start any beat at once; its lines follow, and the chain goes on from there.
TEST_F(EndingScenesTest, ButtonActionStartsThatBeatDirectly) {
  const int kBeats[] = {0, 4, 8, 13, 20};
  for (int beat : kBeats) {
    SCOPED_TRACE("beat " + std::to_string(beat));
    ASSERT_TRUE(d().LoadScene("xEnding"));
    auto* ev = Get<Event_Ending>("Event");
    d().Advance(0.1);
    ev->StopAllCoroutines();  // the opening beat: out of the way, to see the called one alone
    ev->Button_Action(beat);
    EXPECT_EQ(M_Static::iWord, beat);
    ending::Walk walk(d());
    const auto& want = kEndingLines[static_cast<size_t>(beat)];
    ASSERT_TRUE(d().RunUntil(
        [&] {
          walk.PlayUntil("xEnd", {}, 0.1);
          return walk.Pages().size() >= want.size();
        },
        60));
    EXPECT_EQ(walk.Pages(), want);
    EXPECT_EQ(ev->NowWord, beat + 1);
    // And the chain goes on: the next beat's remark, or after the last the end scene.
    if (beat + 1 < Event_Ending::kBeatCount - 1) {
      EXPECT_TRUE(d().RunUntil([&] { return ev->NowWord == beat + 2; }, 20));
    } else {
      EXPECT_TRUE(d().RunUntil([&] { return WentTo("xEnd"); }, 20));
    }
  }
}

TEST_F(EndingScenesTest, PastTheLastBeatNothingStarts) {
  ASSERT_TRUE(d().LoadScene("xEnding"));
  auto* ev = Get<Event_Ending>("Event");
  d().Advance(0.1);
  ev->StopAllCoroutines();
  ev->NowWord = 22;
  ev->BackActionWait = true;
  M_Static::iWord = 5;
  ev->BackAction();
  EXPECT_FALSE(ev->BackActionWait);
  EXPECT_EQ(M_Static::iWord, 0);
  d().Advance(10);
  EXPECT_EQ(ev->NowWord, 22);
  EXPECT_TRUE(WentTo("xEnding"));
}

// End scene ---------------------------------------------------------------------------------

// Zoomed into the room, the player who taps beside the small picture still gets to the end: a
// tap anywhere shows it. Before the zoom, and during it, a tap only zooms.
TEST_F(EndingScenesTest, EndSceneZoomedATapAnywhereShowsThePicture) {
  const nw::Camera& cam = world().camera();
  const float w = static_cast<float>(cam.width()), h = static_cast<float>(cam.height());
  struct Case {
    const char* where;
    nw::Vec2 px;
  } cases[] = {
      {"the middle of the screen", {w / 2, h / 2}},
      {"the lower left", {w * 0.15f, h * 0.85f}},
      {"the top", {w / 2, h * 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_TRUE(d().LoadScene("xEnd"));
    d().Advance(1.2);
    ASSERT_TRUE(d().Tap(ending::kRoomButton));
    d().Advance(0.1);
    d().TapAt(c.px);  // still zooming
    d().Advance(0.1);
    EXPECT_FALSE(Active("Canvas/EndPicture"));
    EXPECT_TRUE(Active("Canvas/Cue"));
    d().Advance(0.3);
    d().TapAt(c.px);
    d().Advance(0.1);
    EXPECT_TRUE(Active("Canvas/EndPicture"));
    // The picture's veil lets what lies under it through: the cue must not show behind it.
    EXPECT_FALSE(Active("Canvas/Cue"));
    EXPECT_TRUE(Once("GameClear"));
  }
}

TEST_F(EndingScenesTest, EndSceneFadesInZoomsIntoTheRoomAndThePictureRecordsTheClearOnce) {
  ASSERT_TRUE(d().LoadScene("xEnd"));
  d().Advance(0.1);
  EXPECT_TRUE(Active("Canvas/BlackPanel"));
  EXPECT_FALSE(Get<nw::Button>(ending::kPictureButton)->interactable);
  d().Advance(1.1);
  EXPECT_FALSE(Active("Canvas/BlackPanel"));

  // The picture cannot be opened from afar.
  d().Tap(ending::kPictureButton);
  d().Advance(0.5);
  EXPECT_FALSE(Active("Canvas/EndPicture"));

  ASSERT_TRUE(d().Tap(ending::kRoomButton));
  d().Advance(0.4);
  EXPECT_NEAR(Pos("Canvas/View/HomeView").x, 159, 0.5f);
  EXPECT_NEAR(Pos("Canvas/View/HomeView").y, 123, 0.5f);
  EXPECT_NEAR(world().FindByPath("Canvas/View/HomeView")->transform().localScale().x, 2.5f, 0.01f);
  EXPECT_NEAR(world().FindByPath("Canvas/View/Particles")->transform().localScale().x, 2, 0.01f);
  EXPECT_FALSE(Get<nw::Button>(ending::kRoomButton)->interactable);
  EXPECT_TRUE(Get<nw::Button>(ending::kPictureButton)->interactable);

  ASSERT_TRUE(d().Tap(ending::kPictureButton));
  EXPECT_TRUE(Active("Canvas/EndPicture"));
  EXPECT_FALSE(Active("Canvas/Cue"));
  EXPECT_TRUE(Once("GameClear"));  // at once
  EXPECT_FALSE(Story("Ending"));
  auto* title = Get<nw::Button>(ending::kTitleButton);
  EXPECT_FALSE(title->interactable);
  EXPECT_FLOAT_EQ(GroupAlpha(ending::kTitleButton), 0);
  d().Advance(7.8);
  EXPECT_FALSE(Story("Ending"));
  EXPECT_NEAR(Get<nw::Image>("Canvas/EndPicture/Frame/Jii")->color.a, 1, 0.01f);
  EXPECT_NEAR(Get<nw::Image>("Canvas/EndPicture/Frame/End")->color.a, 0, 0.01f);
  d().Advance(0.4);
  EXPECT_TRUE(Story("Ending"));  // 8 s in
  const int barks = Played("se_bark");
  d().Advance(3.2);
  EXPECT_EQ(Played("se_bark"), barks + 1);
  EXPECT_FALSE(title->interactable);
  d().Advance(0.5);
  EXPECT_TRUE(title->interactable);  // 11.5 s in, fading in over 2 s
  d().Advance(2.1);
  EXPECT_NEAR(GroupAlpha(ending::kTitleButton), 1, 0.01f);

  // Shown again, it records the same again and nothing else.
  const auto before = FlagsBeyond(kEscaped);
  world().FindByPath("Canvas/EndPicture")->SetActive(false);
  world().FindByPath("Canvas/EndPicture")->SetActive(true);
  d().Advance(12);
  EXPECT_EQ(FlagsBeyond(kEscaped), before);
  EXPECT_EQ(before, (std::vector<std::string>{"Ending", "GameClear"}));

  ASSERT_TRUE(d().Tap(ending::kTitleButton));
  ASSERT_TRUE(d().RunUntil([&] { return WentTo("Title"); }, 3));
}

// From the escape to the title ---------------------------------------------------------------

// The title's start button after the escape leads through the credits, the ending and the end
// picture back to the title, which then offers the side scenes and a new game only; New Game
// starts the story over and keeps what a new game keeps.
TEST_F(EndingScenesTest, FromTheTitleAfterTheEscapeToTheClearedTitleAndANewGame) {
  // What a long game leaves besides the story: coins, a bag, hints, toys drawn, settings.
  data().Data_WanCoin(12);
  data().Save_BagItem(0, "Key_Moon");
  data().Save_GimmickHint(4);
  data().Save_GimmickAnswer(4);
  data().Save_Commons("BC_Case_L", "BatteryA");
  nw::StringList toys = data().Data_Gacha_Capsules_1();
  toys.erase(toys.begin());
  data().Data_Gacha_Capsules_1(toys);
  data().Data_Favorite("1_N_1");
  data().Set_VolumeBGM(0.25f);
  data().Set_VolumeSE(0.8f);
  const auto timers = data().Data_TimerList();
  const auto newMarks = data().Data_Gacha_NewMark();
  const std::string uuid = data().Fix_UUID();
  ASSERT_TRUE(d().LoadScene("Title"));
  ASSERT_TRUE(d().RunUntil([&] { return Active("Canvas/SafeArea/Buttons/btnGameStart"); }, 3));
  ASSERT_TRUE(d().Tap("Canvas/SafeArea/Buttons/btnGameStart"));
  ASSERT_TRUE(d().RunUntil([&] { return WentTo("xEndRoll"); }, 5));
  ending::Walk walk(d());
  ASSERT_TRUE(walk.FromCreditsToTitle());
  EXPECT_TRUE(Once("GameClear"));
  EXPECT_TRUE(Story("Ending"));

  d().Advance(0.5);
  if (const char* dir = std::getenv("NW_SHOT_DIR"); dir && *dir)  // for looking it over
    nw::CaptureScreen(world(), world().screenWidth(), world().screenHeight(),
                      std::string(dir) + "/title_cleared.png");
  const std::string buttons = "Canvas/SafeArea/Buttons/";
  EXPECT_FALSE(Active(buttons + "btnGameStart"));
  EXPECT_TRUE(Active(buttons + "btnNewGame"));
  for (const char* side : {"btnGacha", "btnTreasure", "btnShop"})
    EXPECT_TRUE(Active(buttons + side)) << side;

  // The review request comes up once after the ending; then New Game starts the story over,
  // and coins and the clear stay.
  ASSERT_TRUE(d().RunUntil([&] { return walk.CanPress("Canvas/Pops/PopReview/OK"); }, 5));
  ASSERT_TRUE(d().Tap("Canvas/Pops/PopReview/OK"));
  ASSERT_TRUE(d().RunUntil([&] { return walk.CanPress(buttons + "btnNewGame"); }, 3));
  ASSERT_TRUE(d().Tap(buttons + "btnNewGame"));
  ASSERT_TRUE(d().RunUntil([&] { return walk.CanPress("Canvas/Pops/PopNewGame/Yes"); }, 3));
  ASSERT_TRUE(d().Tap("Canvas/Pops/PopNewGame/Yes"));
  EXPECT_FALSE(Story("EscapeHouse"));
  EXPECT_FALSE(Story("Ending"));
  EXPECT_FALSE(Speak("StoryFirst"));
  EXPECT_TRUE(Once("GameClear"));
  EXPECT_TRUE(Once("FastBonus"));
  EXPECT_EQ(data().Data_WanCoin(), 12);
  for (const auto& [slot, item] : data().Data_Item_Bag()) EXPECT_EQ(item, "null") << slot;
  EXPECT_FALSE(data().Data_GimmickHint()[4]);
  EXPECT_FALSE(data().Data_GimmickAnswer()[4]);
  EXPECT_EQ(data().Data_Commons()["BC_Case_L"], "null");
  EXPECT_EQ(data().Data_Gacha_Capsules_1(), toys);
  EXPECT_EQ(data().Data_Gacha_NewMark(), newMarks);
  EXPECT_EQ(data().Data_Favorite(), "1_N_1");
  EXPECT_FLOAT_EQ(data().Set_VolumeBGM(), 0.25f);
  EXPECT_FLOAT_EQ(data().Set_VolumeSE(), 0.8f);
  EXPECT_EQ(data().Data_TimerList(), timers);
  EXPECT_EQ(data().Fix_UUID(), uuid);
  ASSERT_TRUE(d().RunUntil([&] { return WentTo("xPrologue"); }, 5));
}

}  // namespace
