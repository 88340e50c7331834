// The prologue scene played through the headless driver as a player would: every remark is read
// line by line and closed with a tap on the bubble, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "story/Event_Prologue.h"
#include "story/Event_Prologue_Light.h"
#include "story/Event_Prologue_Mist.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// What each beat says, one entry per bubble page; beat 14 says nothing and leaves the scene.
const std::vector<Lines> kBeatLines = {
    {"あはは、コロタ元気だな"},
    {"わん！"},
    {"そっかそっか、\n散歩楽しいね"},
    {"わん！"},
    {"なんだか、霧が出てきたな…", "この道はよく散歩してるけど、\n霧がこんなに出たことないよ"},
    {"前があんまり見えない", "コロタ、\n危ないから今日はもう帰ろうか"},
    {"わん！"},
    {"……", "…あれ", "なんか……", "…", "すごく眠くなってきた…"},
    {"……", "コロタごめん、ちょっと…", "起きてられな\u3000い…"},
    {"わん！"},
    {"君の友達は大丈夫だよ\n眠っているだけだ"},
    {"驚かしてしまってすまないね…", "実は、君たちにお願いがあるんだ"},
    {"助けてほしい……\n私では、助けられないんだ………", "…君たちならきっと…", "どうか…\nよろしく頼む…"},
    {"わん！"},
};

constexpr const char* kWordText = "Canvas/Word/Word/Bubble/WordText";
constexpr const char* kWordNext = "Canvas/Word/Word/Next";

// The game's content with a stand-in "Game" scene, so the prologue's last move can be seen
// arriving without loading the real house.
void MakeContent(const fs::path& dir) {
  const fs::path real = fs::path(NW_SOURCE_DIR) / "content";
  fs::create_directories(dir / "scenes");
  for (const auto& e : fs::directory_iterator(real))
    if (e.path().filename() != "scenes")
      fs::create_directory_symlink(e.path(), dir / e.path().filename());
  fs::create_symlink(real / "scenes" / "xPrologue.yaml", dir / "scenes" / "xPrologue.yaml");
  std::ofstream(dir / "scenes" / "Game.yaml") << "objects:\n  - name: HouseStandIn\n";
}

class PrologueTest : public testing::Test {
 protected:
  void SetUp() override {
    M_Static::iWord = 0;
    MakeContent(dir_.path() / "content");
    driver_ = std::make_unique<nw::Driver>(
        nw::DriverOptions{.saveDir = (dir_.path() / "save").string(),
                          .contentDir = (dir_.path() / "content").string()});
    ASSERT_TRUE(driver_->LoadScene("xPrologue"));
    ev_ = d().Find("Event")->GetComponent<Event_Prologue>();
    ASSERT_NE(ev_, nullptr);
  }
  void TearDown() override {
    driver_.reset();
    M_Static::iWord = 0;
  }

  nw::Driver& d() { return *driver_; }
  nw::GameObject& Obj(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  nw::SpriteRenderer& Sprite(const std::string& path) {
    return *Obj(path).GetComponent<nw::SpriteRenderer>();
  }
  float X(const std::string& path) { return Obj(path).transform().localPosition().x; }
  float Y(const std::string& path) { return Obj(path).transform().localPosition().y; }
  float Alpha(const std::string& path) { return Sprite(path).color.a; }
  std::string State(const std::string& path) {
    return Obj(path).GetComponent<nw::Animator>()->currentState();
  }
  float PanelAlpha() { return Obj("Canvas/BlackPanel").GetComponent<nw::CanvasGroup>()->alpha; }
  bool LineReady() {
    nw::GameObject* next = d().world().FindByPath(kWordNext);
    return next && next->activeInHierarchy() && next->GetComponent<nw::Button>()->interactable;
  }
  int MusicCalls() {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayMusic).size()) : -1;
  }
  int Barks() {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio
               ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, "se_bark").size())
               : -1;
  }

  // Plays until beat `beat` shows its remark and its first line is typed out.
  void UntilRemark(int beat) {
    ASSERT_TRUE(d().RunUntil([&] { return ev_->NowWord == beat + 1 && LineReady(); }, 30))
        << "beat " << beat << " never showed its remark";
  }
  // Reads the open remark to its end as a player does: each line once it is typed, then a tap.
  Lines ReadRemark() {
    Lines seen;
    const int before = M_Static::iWord;
    while (M_Static::iWord == before && seen.size() < 12) {
      if (!d().RunUntil([&] { return LineReady(); }, 10)) break;
      seen.push_back(d().TextOf(kWordText));
      EXPECT_TRUE(d().Tap(kWordNext));
    }
    return seen;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  Event_Prologue* ev_ = nullptr;
};

// The chain ------------------------------------------------------------------------------------

TEST_F(PrologueTest, EveryBeatSaysItsLinesWaitsForThePlayerAndTheLastMovesToGame) {
  const int musicAtStart = MusicCalls();
  EXPECT_TRUE(d().IsActive("Canvas/BlackPanel"));
  EXPECT_FLOAT_EQ(PanelAlpha(), 1);
  for (int beat = 0; beat < static_cast<int>(kBeatLines.size()); ++beat) {
    SCOPED_TRACE("beat " + std::to_string(beat));
    UntilRemark(beat);
    // Nothing moves on while the remark is unread.
    d().Advance(3);
    EXPECT_EQ(ev_->NowWord, beat + 1);
    EXPECT_TRUE(ev_->BackActionWait);
    EXPECT_EQ(ReadRemark(), kBeatLines[static_cast<size_t>(beat)]);
    EXPECT_EQ(M_Static::iWord, beat + 1);
    if (beat == 1) {
      EXPECT_FLOAT_EQ(PanelAlpha(), 0);  // the walk is in view from beat 1 on
    }
  }
  EXPECT_EQ(Barks(), 5);  // beats 1, 3, 6, 9 and 13
  // The prologue saves nothing and leaves the music alone; a restart plays it from the top.
  ASSERT_NE(M_Data::instance, nullptr);
  for (const auto& [name, set] : M_Data::instance->Data_Story_UnLock()) EXPECT_FALSE(set) << name;
  for (const auto& [name, set] : M_Data::instance->Data_Speak_UnLock()) EXPECT_FALSE(set) << name;
  EXPECT_EQ(MusicCalls(), musicAtStart);

  // Beat 14: the screen goes black over 1 s, then the house follows.
  d().Advance(0.5);
  EXPECT_GT(PanelAlpha(), 0.3f);
  EXPECT_EQ(d().world().activeScene(), "xPrologue");
  ASSERT_TRUE(d().RunUntil([&] { return d().world().activeScene() == "Game"; }, 1));
  EXPECT_NE(d().world().FindByPath("HouseStandIn"), nullptr);
}

// The bubble's tail points up at whoever says the beat's lines: the boy, Vizuda barking, the old
// man once he is in view. The first line is said on the black screen and the old man's first from
// out of view: those bubbles have no tail.
TEST_F(PrologueTest, EachBeatsBubblePointsAtItsSpeakerOrHasNoTail) {
  enum Who { Nobody, Boy, Dog, OldMan };
  const Who speakers[] = {Nobody, Dog, Boy, Dog,    Boy,    Boy,    Dog,
                          Boy,    Boy, Dog, Nobody, OldMan, OldMan, Dog};
  static_assert(std::size(speakers) == 14);
  const std::string tail = "Canvas/Word/Word/Bubble/Tail";
  for (int beat = 0; beat < 14; ++beat) {
    SCOPED_TRACE("beat " + std::to_string(beat));
    UntilRemark(beat);
    const Who who = speakers[beat];
    ASSERT_EQ(d().IsActive(tail), who != Nobody);
    if (who != Nobody) {
      const nw::GameObject* speaker = who == Boy   ? ev_->oC_Boy.get()
                                      : who == Dog ? ev_->oC_Vizuda.get()
                                                   : ev_->oC_Jii.get();
      float left = 1e9f, right = -1e9f;
      for (const nw::Vec3& c : d().Find(tail)->transform().GetWorldCorners()) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
      }
      // The tip (19 of the tail's 44 across) under the speaker, to a tenth of the tail's width.
      EXPECT_NEAR(left + (right - left) * 19 / 44, speaker->transform().position().x,
                  (right - left) / 10);
    }
    ReadRemark();
  }
}

// Where everyone is and what they play when each beat's remark is on screen.
TEST_F(PrologueTest, EachBeatLeavesTheCharactersWhereItsScriptPutsThem) {
  struct Pose {
    int beat;
    const char* boy;
    const char* vizuda;
    bool vizudaFlipped;
    float vizudaX, pathX, boyHolderX;
    const char* jii;
    float jiiX;
  };
  const Pose kPoses[] = {
      {0, "boy_Wait_Yoko_Stop", "inu_Wait", false, 0, 0, -95, "Ani_Wait", 300},
      {1, "boy_Wait_Yoko_Stop", "inu_Kururi_F", true, 0, 0, -95, "Ani_Wait", 300},
      {3, "boy_Wait_Yoko_Stop", "inu_Kururi_F", true, 0, 0, -95, "Ani_Wait", 300},
      {4, "boy_Wait_b", "inu_Wait", true, 5, -180, -50, "Ani_Wait", 300},
      {5, "boy_Wait_b", "inu_Wait", false, 5, -330, -50, "Ani_Wait", 300},
      {7, "boy_Sleep1", "inu_Wait", false, 5, -330, -50, "Ani_Wait", 300},
      {8, "boy_Sleep2", "inu_Wait", false, -20, -330, -50, "Ani_Wait", 300},
      {9, "boy_Sleep3", "inu_Wait", false, -20, -330, -50, "Ani_Wait", 300},
      {11, "boy_Sleep3", "inu_Wait", true, -40, -435, -155, "Ani_Wait", 0},
      {13, "boy_Sleep3", "inu_Wait", true, -40, -435, -155, "Ani_Wait", 0},
  };
  const std::string boy = "Stage/zero_Boy/Boy", dog = "Stage/zero_Vizuda/Vizuda",
                    jii = "Stage/zero_Jii/Jii";
  for (int beat = 0, row = 0; beat < 14 && row < static_cast<int>(std::size(kPoses)); ++beat) {
    UntilRemark(beat);
    const Pose& p = kPoses[row];
    if (p.beat == beat) {
      SCOPED_TRACE("beat " + std::to_string(beat));
      d().Advance(0.5);  // moves that end with the beat have arrived
      EXPECT_EQ(State(boy), p.boy);
      EXPECT_TRUE(Sprite(boy).flipX);  // he faces the way they walk from the start
      EXPECT_EQ(State(dog), p.vizuda);
      EXPECT_EQ(Sprite(dog).flipX, p.vizudaFlipped);
      EXPECT_NEAR(X(dog), p.vizudaX, 0.01);
      EXPECT_NEAR(X("Stage/Path"), p.pathX, 0.01);
      EXPECT_NEAR(X("Stage/zero_Boy"), p.boyHolderX, 0.01);
      EXPECT_EQ(State(jii), p.jii);
      EXPECT_NEAR(X(jii), p.jiiX, 0.01);
      ++row;
    }
    ReadRemark();
  }
}

// Inside the busiest beats, on the clock from the frame the beat starts: what plays, which way
// Vizuda faces and where things have got to. -1 skips a check.
TEST_F(PrologueTest, TheBusiestBeatsKeepTheirOwnTimings) {
  struct Sample {
    double at;
    const char* boy;  // nullptr: not checked
    const char* vizuda;
    int vizudaFlipped;  // 1, 0 or -1
    float vizudaX, pathX, boyHolderX, mistX, jiiX;
    const char* jii;
  };
  struct BeatCase {
    int beat;
    std::vector<Sample> samples;
  };
  const std::string boy = "Stage/zero_Boy/Boy", dog = "Stage/zero_Vizuda/Vizuda",
                    jii = "Stage/zero_Jii/Jii";
  const BeatCase cases[] = {
      {1,
       {
           {0.1, "boy_Action_DogLook", "inu_Walk_Y", 0, -1, -1, -1, -1, -1, nullptr},
           {1.1, "boy_Action_DogLook", "inu_Kururi_F", 0, -30, -1, -1, -1, -1, nullptr},
           {1.3, "boy_Action_DogLook", "inu_Walk_Y", 1, -1, -1, -1, -1, -1, nullptr},
           {2.3, "boy_Action_DogLook", "inu_Kururi_F", 1, 0, -1, -1, -1, -1, nullptr},
           {2.5, "boy_Wait_Yoko_Stop", "inu_Kururi_F", 1, -1, -1, -1, -1, -1, nullptr},
           {2.8, "boy_Wait_Yoko_Stop", "inu_Kururi_F", 1, 0, -1, -1, -1, -1, nullptr},
       }},
      {4,
       {
           {0.1, nullptr, "inu_Kururi_F", 0, -1, 0, -95, 0, -1, nullptr},
           {0.3, "boy_Wait_Yoko_Stop", "inu_Walk_Y", 1, -1, 0, -95, 0, -1, nullptr},
           {0.7, "boy_Wait_Yoko_Stop", "inu_Walk_Y", 1, -1, -1, -1, 0, -1, nullptr},
           {0.9, "boy_Walk", "inu_Walk_Y", 1, -1, -1, -1, 0, -1, nullptr},
           {1.1, "boy_Walk", "inu_Walk_Y", 1, -1, -1, -50, 0, -1, nullptr},
           {3.7, "boy_Walk", "inu_Walk_Y", 1, -1, -1, -50, 0, -1, nullptr},
           {6.5, "boy_Walk", "inu_Walk_Y", 1, 5, -1, -50, -1, -1, nullptr},
           {10.7, "boy_Walk", "inu_Walk_Y", 1, 5, -1, -50, -1, -1, nullptr},
           {10.9, "boy_Wait_b", "inu_Wait", 1, 5, -180, -50, -250, -1, nullptr},
       }},
      {11,
       {
           {0.1, nullptr, "inu_Kururi_F", 0, -20, -330, -50, -350, 300, "Ani_Wait"},
           {0.3, nullptr, "inu_Wait", 1, -20, -330, -50, -350, 300, "Ani_Wait"},
           {1.1, nullptr, "inu_Wait", 1, -20, -330, -50, -350, 300, "Ani_Wait"},
           {1.3, nullptr, "inu_Walk_Y", 1, -1, -1, -1, -1, -1, "Ani_Walk"},
           {3.1, nullptr, "inu_Walk_Y", 1, -1, -1, -1, -1, -1, "Ani_Walk"},
           {3.3, "boy_Sleep3", "inu_Wait", 1, -40, -435, -155, -500, 0, "Ani_Wait"},
       }},
  };
  int beat = 0;
  for (const BeatCase& c : cases) {
    for (; beat < c.beat; ++beat) {
      UntilRemark(beat);
      ReadRemark();
    }
    const double start = d().world().time().time;
    for (const Sample& s : c.samples) {
      SCOPED_TRACE("beat " + std::to_string(c.beat) + " at " + std::to_string(s.at));
      ASSERT_TRUE(d().RunUntil([&] { return d().world().time().time >= start + s.at; }, 20));
      if (s.boy) {
        EXPECT_EQ(State(boy), s.boy);
      }
      EXPECT_EQ(State(dog), s.vizuda);
      if (s.vizudaFlipped >= 0) {
        EXPECT_EQ(Sprite(dog).flipX, s.vizudaFlipped == 1);
      }
      auto near = [](float got, float want) { return want == -1 || std::fabs(got - want) < 0.01f; };
      EXPECT_PRED2(near, X(dog), s.vizudaX);
      EXPECT_PRED2(near, X("Stage/Path"), s.pathX);
      EXPECT_PRED2(near, X("Stage/zero_Boy"), s.boyHolderX);
      EXPECT_PRED2(near, X("Stage/grMist"), s.mistX);
      EXPECT_PRED2(near, X(jii), s.jiiX);
      if (s.jii) {
        EXPECT_EQ(State(jii), s.jii);
      }
      // The remark comes only at the end of the beat.
      EXPECT_EQ(ev_->NowWord, s.at < c.samples.back().at ? c.beat : c.beat + 1);
    }
  }
}

// Whoever is in the scene is drawn whole on the phone's screen while a remark is read: the
// sleeping boy too, who lies at the left edge once the path has moved on to the old man.
TEST_F(PrologueTest, TheCharactersInTheSceneAreWhollyOnTheScreen) {
  auto span = [&](const std::string& path) {
    nw::GameObject& o = Obj(path);
    const nw::Rect r = o.GetComponent<nw::Graphic>()->LocalRect();
    const nw::Affine m = o.transform().WorldMatrix();
    float left = 1e9f, right = -1e9f;
    for (nw::Vec2 corner : {nw::Vec2{r.xMin(), r.yMin()}, nw::Vec2{r.xMax(), r.yMax()}}) {
      const float x = d().world().camera().WorldToScreen(m.Apply(corner)).x;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    return std::pair{left, right};
  };
  const float width = static_cast<float>(d().world().screenWidth());
  for (int beat = 0; beat < 14; ++beat) {
    UntilRemark(beat);
    d().Advance(0.5);
    std::vector<std::string> cast = {"Stage/zero_Boy/Boy", "Stage/zero_Vizuda/Vizuda"};
    if (beat >= 11) cast.push_back("Stage/zero_Jii/Jii");  // he has come out of the mist
    for (const std::string& who : cast) {
      auto [left, right] = span(who);
      EXPECT_GE(left, 0) << who << " at beat " << beat;
      EXPECT_LE(right, width) << who << " at beat " << beat;
    }
    ReadRemark();
  }
}

TEST_F(PrologueTest, TheBarkHopLiftsVizudaWhileHerShadowStaysOnTheGround) {
  UntilRemark(0);
  ReadRemark();
  const std::string dog = "Stage/zero_Vizuda/Vizuda", shadow = dog + "/Shadow";
  const float shadowRest = Y(shadow);
  // Beat 1 runs 3.7 s before its hop; watch the dog's height frame by frame until it is over.
  float top = 0, shadowLow = shadowRest, worldLow = 1e9f, worldHigh = -1e9f;
  for (int frame = 0, after = 0; frame < 60 * 6 && after < 30; ++frame) {
    d().Step();
    if (ev_->NowWord == 2) ++after;
    top = std::max(top, Y(dog));
    shadowLow = std::min(shadowLow, Y(shadow));
    const float world = Obj(shadow).transform().position().y;
    worldLow = std::min(worldLow, world);
    worldHigh = std::max(worldHigh, world);
  }
  ASSERT_EQ(ev_->NowWord, 2);
  EXPECT_NEAR(top, 4, 0.15);
  EXPECT_NEAR(shadowLow, shadowRest - 4, 0.15);
  EXPECT_NEAR(worldHigh - worldLow, 0, 0.01);  // the shadow never leaves the path
  EXPECT_FLOAT_EQ(Y(dog), 0);
  EXPECT_FLOAT_EQ(Y(shadow), shadowRest);
  EXPECT_EQ(Barks(), 1);
}

TEST_F(PrologueTest, AfterTheLastBeatBackActionStartsNothingAndResetsTheCounter) {
  UntilRemark(0);
  ev_->NowWord = Event_Prologue::kBeatCount;
  ev_->BackActionWait = true;
  M_Static::iWord = 7;
  ev_->BackAction();
  EXPECT_FALSE(ev_->BackActionWait);
  EXPECT_EQ(M_Static::iWord, 0);
  d().Advance(3);
  EXPECT_EQ(ev_->NowWord, Event_Prologue::kBeatCount);
  EXPECT_EQ(d().world().activeScene(), "xPrologue");
}

// Mist and light --------------------------------------------------------------------------------

TEST_F(PrologueTest, TheMistClearsAtTheStartThickensOnTheWalkAndThinsForTheOldMan) {
  auto mist = [](int i) {
    return "Stage/grMist/Spot" + std::to_string(i) + "/Mist" + std::to_string(i);
  };
  std::vector<float> start;
  for (int i = 1; i <= 9; ++i) start.push_back(Alpha(mist(i)));
  d().Advance(0.35);
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE(mist(i));
    if (i <= 5) {
      EXPECT_GT(start[static_cast<size_t>(i - 1)], 0);  // there is something to clear
      EXPECT_FLOAT_EQ(Alpha(mist(i)), 0);
    } else {
      EXPECT_FLOAT_EQ(Alpha(mist(i)), start[static_cast<size_t>(i - 1)]);  // kept as set
    }
  }
  EXPECT_FLOAT_EQ(Alpha("Stage/BgMist"), 0);

  for (int beat = 0; beat < 4; ++beat) {
    UntilRemark(beat);
    ReadRemark();
  }
  UntilRemark(4);
  d().Advance(0.3);
  EXPECT_NEAR(Alpha("Stage/BgMist"), 0.5f, 0.001);
  for (int i = 1; i <= 9; ++i) EXPECT_NEAR(Alpha(mist(i)), 0.1f, 0.001) << mist(i);
  EXPECT_NEAR(X("Stage/grMist"), -250, 0.01);
  ReadRemark();

  // Beat 5 thickens it to 0.9 over 7 s, past the end of its own moves.
  d().Advance(7.2);
  EXPECT_NEAR(Alpha("Stage/BgMist"), 0.9f, 0.001);
  EXPECT_NEAR(X("Stage/grMist"), -350, 0.01);

  for (int beat = 5; beat < 11; ++beat) {
    UntilRemark(beat);
    ReadRemark();
  }
  UntilRemark(11);
  d().Advance(2.5);  // the background mist takes 4 s to thin
  EXPECT_NEAR(Alpha("Stage/BgMist"), 0.5f, 0.001);
  for (int i = 1; i <= 9; ++i) EXPECT_NEAR(Alpha(mist(i)), 0.05f, 0.001) << mist(i);
  EXPECT_NEAR(X("Stage/grMist"), -500, 0.01);
}

// The two decorations on small stand-alone objects, on the world's clock.
class DecorationTest : public testing::Test {
 protected:
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world_.Step(1 / 60.0f);
  }
  nw::World world_;
};

TEST_F(DecorationTest, TheLightShrinksAndDimsOverTwoSecondsAndBreathesBackForEver) {
  nw::GameObject* light = world_.CreateObject("Light");
  auto* sprite = light->AddComponent<nw::SpriteRenderer>();
  sprite->color.a = 0.9f;
  light->AddComponent<Event_Prologue_Light>();
  struct Sample {
    double at;
    float scale, alpha;
  };
  // Yoyo: down at 2 s, back at 4 s, down again at 6 s.
  const Sample kSamples[] = {{2, 0.8f, 0.6f}, {2, 1, 0.9f}, {2, 0.8f, 0.6f}};
  for (const Sample& s : kSamples) {
    Play(s.at);
    const nw::Vec3 scale = light->transform().localScale();
    EXPECT_NEAR(scale.x, s.scale, 0.01);
    EXPECT_NEAR(scale.y, s.scale, 0.01);
    EXPECT_NEAR(scale.z, s.scale, 0.01);
    EXPECT_NEAR(sprite->color.a, s.alpha, 0.01);
  }
}

TEST_F(DecorationTest, EachMistSwaysToFifteenAndBackAtItsOwnPaceOfThreeToFiveSeconds) {
  world_.random().Seed(3);
  std::vector<nw::GameObject*> mists;
  for (int i = 0; i < 6; ++i) {
    nw::GameObject* m = world_.CreateObject("Mist");
    m->AddComponent<Event_Prologue_Mist>();
    mists.push_back(m);
  }
  // Record when each first arrives at 15, and that it heads back to 0 afterwards.
  std::vector<double> arrived(mists.size(), -1);
  std::vector<float> lowAfter(mists.size(), 100);
  for (int frame = 1; frame <= 60 * 11; ++frame) {
    world_.Step(1 / 60.0f);
    for (size_t i = 0; i < mists.size(); ++i) {
      const float x = mists[i]->transform().localPosition().x;
      EXPECT_LE(x, Event_Prologue_Mist::kDriftX + 0.001f);
      EXPECT_GE(x, -0.001f);
      if (arrived[i] < 0 && x >= Event_Prologue_Mist::kDriftX - 0.001f) arrived[i] = frame / 60.0;
      if (arrived[i] >= 0) lowAfter[i] = std::min(lowAfter[i], x);
    }
  }
  for (size_t i = 0; i < mists.size(); ++i) {
    EXPECT_GE(arrived[i], 3 - 0.02) << i;
    EXPECT_LE(arrived[i], 5 + 0.02) << i;
    EXPECT_LT(lowAfter[i], 0.5f) << i;  // it came all the way back
  }
  EXPECT_NE(arrived.front(), arrived.back());  // paces are drawn, not fixed
}

}  // namespace
