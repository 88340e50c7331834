// The boy, Vizuda and Tensuke of a character area, played on the CharTest scene (two rooms, each
// with the "Game/Characters" prefab as its area) through the headless driver.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Tensuke.h"
#include "story/characters/Animation_Vizuda.h"

namespace {

constexpr const char* kAreaA = "Asset/RoomA/Area_Character";  // active at the start, 300 wide
constexpr const char* kAreaB = "Asset/RoomB/Area_Character";  // inactive, 200 wide

enum class Who { Boy, Vizuda, Tensuke };

const char* ChildName(Who w) {
  return w == Who::Boy ? "boy" : w == Who::Vizuda ? "vizuda" : "tensuke";
}

class CharacterTest : public testing::Test {
 protected:
  void SetUp() override {
    // Run-time flags outlive a scene; a drag left over from elsewhere would swallow room taps.
    M_Static::bScrollAction = false;
    M_Static::iWord = 0;
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(driver_->LoadScene("CharTest"));
  }

  nw::Driver& d() { return *driver_; }
  nw::GameObject* Area(const char* path = kAreaA) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  Animation_Boy& Boy(const char* area = kAreaA) {
    return *Area(area)->GetComponent<Animation_Boy>();
  }
  Animation_Vizuda& Vizuda(const char* area = kAreaA) {
    return *Area(area)->GetComponent<Animation_Vizuda>();
  }
  Animation_Tensuke& Tensuke(const char* area = kAreaA) {
    return *Area(area)->GetComponent<Animation_Tensuke>();
  }
  Animation_Character& Controller(Who w, const char* area = kAreaA) {
    if (w == Who::Boy) return Boy(area);
    if (w == Who::Vizuda) return Vizuda(area);
    return Tensuke(area);
  }
  nw::GameObject* Child(Who w, const char* area = kAreaA) { return Area(area)->Find(ChildName(w)); }
  nw::SpriteRenderer& Sprite(Who w, const char* area = kAreaA) {
    return *Child(w, area)->Find("Defo")->GetComponent<nw::SpriteRenderer>();
  }
  std::string State(Who w, const char* area = kAreaA) {
    return Child(w, area)->Find("Defo")->GetComponent<nw::Animator>()->currentState();
  }
  float Alpha(Who w, const char* area = kAreaA) { return Sprite(w, area).color.a; }
  float X(Who w, const char* area = kAreaA) {
    return Child(w, area)->transform().localPosition().x;
  }
  nw::GameObject* Mark() { return Child(Who::Boy)->Find(Animation_Boy::kMarkPath); }
  void SetStory(const std::string& flag) { M_Data::instance->Save_Story_UnLock(flag); }
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : -1;
  }
  // What a room door does: every active area hides its three, then the target area is shown
  // and its three are given their entry codes in the same frame.
  void EnterThroughDoor(const char* target, int boyCode = 5) {
    for (nw::GameObject* area : d().world().FindGameObjectsWithTag("Character"))
      for (Animation_Character* c : area->GetComponents<Animation_Character>()) c->ObjectHide();
    Area(target)->SetActive(true);
    Boy(target).AniControl(boyCode);
    Vizuda(target).AniControl(5);
    Tensuke(target).AniControl(5);
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

// Action codes --------------------------------------------------------------------------------

struct CodeCase {
  Who who;
  int code;
  double after;       // seconds played after the code
  const char* state;  // the animator state then
  float alpha;        // the sprite's alpha then (it starts at 1)
};

TEST_F(CharacterTest, EachActionCodePlaysItsStateAndFade) {
  const CodeCase cases[] = {
      {Who::Boy, 1, 0.1, "boy_Yoko_a", 1},
      {Who::Boy, 2, 0.1, "boy_Yoko_b", 1},
      {Who::Boy, 3, 0.1, "boy_GetUp_a", 1},
      {Who::Boy, 4, 0.1, "boy_GetUp_b", 1},
      {Who::Boy, 4, 2.1, "boy_Wait_b", 1},  // stood up: the idle loop opens with its fixed pose
      {Who::Boy, 80, 0.1, "boy_Wait_b", 1},
      {Who::Boy, 5, 0.1, "boy_Wait_a", 0},  // faded out at once, back at the door
      {Who::Boy, 5, 0.7, "boy_Walk_Front", 0.1f},
      {Who::Boy, 6, 0.7, "boy_Action_Ladder", 0.1f},
      {Who::Boy, 7, 0.7, "boy_Walk_Front", 0.1f},
      {Who::Boy, 90, 0.35, "boy_Wait_a", 0},
      {Who::Vizuda, 1, 0.1, "inu_Wait", 1},
      {Who::Vizuda, 2, 0.1, "inu_Walk_Y", 1},
      {Who::Vizuda, 5, 0.1, "inu_Wait", 1},  // the dogs do not fade out first
      {Who::Vizuda, 5, 0.4, "inu_Door_In", 1},
      {Who::Vizuda, 6, 0.25, "inu_Wait", 1},
      {Who::Vizuda, 6, 0.4, "inu_Walk_Y", 1},  // at once after the climb
      {Who::Tensuke, 6, 0.4, "inu_Wait", 1},
      {Who::Vizuda, 90, 0.35, "inu_Wait", 0},
      {Who::Tensuke, 1, 0.1, "inu_Wait", 1},
      {Who::Tensuke, 2, 0.1, "inu_Walk_Y", 1},
      {Who::Tensuke, 5, 0.4, "inu_Door_In", 1},
      {Who::Tensuke, 90, 0.35, "inu_Wait", 0},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(std::string(ChildName(c.who)) + " code " + std::to_string(c.code) + " after " +
                 std::to_string(c.after));
    ASSERT_TRUE(d().LoadScene("CharTest"));
    Child(Who::Tensuke)->SetActive(true);  // so that his animator plays
    d().Step();
    Controller(c.who).AniControl(c.code);
    d().Advance(c.after);
    EXPECT_EQ(State(c.who), c.state);
    if (c.alpha == 0 || c.alpha == 1)
      EXPECT_FLOAT_EQ(Alpha(c.who), c.alpha);
    else
      EXPECT_GT(Alpha(c.who), 0.0f);  // the fade in has begun
  }
}

TEST_F(CharacterTest, UnknownCodesChangeNothing) {
  Child(Who::Tensuke)->SetActive(true);
  d().Step();
  Vizuda().AniControl(2);  // a walk under way, to see that nothing disturbs it
  d().Advance(0.1);
  for (Who w : {Who::Boy, Who::Vizuda, Who::Tensuke}) {
    const std::string state = State(w);
    const nw::Vec3 pos = Child(w)->transform().localPosition();
    const bool flip = Sprite(w).flipX;
    // Codes no controller knows, and for the dogs the boy's own codes.
    std::vector<int> codes = {0, -1, 8, 10, 79, 81, 89, 92, 100};
    if (w != Who::Boy) codes.insert(codes.end(), {3, 4, 7, 80});
    for (int code : codes) {
      SCOPED_TRACE(std::string(ChildName(w)) + " code " + std::to_string(code));
      Controller(w).AniControl(code);
      EXPECT_EQ(State(w), state);
      EXPECT_EQ(Child(w)->transform().localPosition(), pos);
      EXPECT_EQ(Sprite(w).flipX, flip);
      EXPECT_FLOAT_EQ(Alpha(w), 1);
    }
  }
  d().Advance(0.4);
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 1);
  EXPECT_EQ(State(Who::Boy), "boy_Wait_a");  // no idle loop was started
}

TEST_F(CharacterTest, EntryCodesPutTheCharacterBackAtItsStartPosition) {
  Child(Who::Tensuke)->SetActive(true);
  for (Who w : {Who::Boy, Who::Vizuda, Who::Tensuke}) {
    for (int code : {5, 6}) {
      SCOPED_TRACE(std::string(ChildName(w)) + " code " + std::to_string(code));
      const nw::Vec3 start = Controller(w).vStartPos;
      Child(w)->transform().SetLocalPosition({start.x + 37, start.y, start.z});
      Controller(w).AniControl(code);
      EXPECT_EQ(Child(w)->transform().localPosition(), start);
    }
  }
  Child(Who::Boy)->transform().SetLocalPosition({-50, 0, 0});
  Boy().AniControl(7);
  EXPECT_EQ(Child(Who::Boy)->transform().localPosition(), Boy().vStartPos);
  EXPECT_EQ(Boy().vStartPos, nw::Vec3(24, 0, 0));  // as the prefab places him
}

// Fades ----------------------------------------------------------------------------------------

TEST_F(CharacterTest, Codes90And91FadeTheSpriteAlphaOnly) {
  for (Who w : {Who::Boy, Who::Vizuda, Who::Tensuke}) {
    SCOPED_TRACE(ChildName(w));
    nw::SpriteRenderer& s = Sprite(w);
    s.color = {0.5f, 0.6f, 0.7f, 1};
    Controller(w).AniControl(90);
    d().Advance(0.15);
    EXPECT_GT(s.color.a, 0.0f);
    EXPECT_LT(s.color.a, 1.0f);
    d().Advance(0.17);
    EXPECT_FLOAT_EQ(s.color.a, 0);
    Controller(w).AniControl(91);
    d().Advance(0.4);
    EXPECT_LT(s.color.a, 1.0f);
    d().Advance(0.12);
    EXPECT_FLOAT_EQ(s.color.a, 1);
    EXPECT_FLOAT_EQ(s.color.r, 0.5f);  // only the alpha moves
    EXPECT_FLOAT_EQ(s.color.b, 0.7f);

    Controller(w).Display(false);
    d().Advance(0.32);
    EXPECT_FLOAT_EQ(s.color.a, 0);
    Controller(w).Display(true);
    d().Advance(0.52);
    EXPECT_FLOAT_EQ(s.color.a, 1);
  }
}

TEST_F(CharacterTest, TheLatestFadeDecidesWhereTheSpriteEnds) {
  Boy().AniControl(5);  // fading in from 0.6 s to 1.5 s
  d().Advance(0.8);
  Boy().AniControl(90);  // zoomed into furniture meanwhile
  d().Advance(1.5);
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 0);
  Vizuda().AniControl(90);
  Vizuda().AniControl(91);
  d().Advance(0.6);
  EXPECT_FLOAT_EQ(Alpha(Who::Vizuda), 1);
}

// Door and ladder entries -----------------------------------------------------------------------

TEST_F(CharacterTest, BoyDoorEntryFadesInWalkingThenIdles) {
  Boy().AniControl(5);
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 0);
  EXPECT_EQ(Sprite(Who::Boy).color.r, 1);
  d().Advance(0.55);
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 0);
  EXPECT_EQ(State(Who::Boy), "boy_Wait_a");
  d().Advance(0.1);  // 0.65 s
  EXPECT_EQ(State(Who::Boy), "boy_Walk_Front");
  d().Advance(0.9);  // 1.55 s: faded in
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 1);
  EXPECT_EQ(State(Who::Boy), "boy_Walk_Front");
  d().Advance(0.1);  // 1.65 s: the idle loop opens with its fixed pose for 3.5 s
  EXPECT_EQ(State(Who::Boy), "boy_Wait_b");
  EXPECT_TRUE(Boy().WaitStart);
  d().Advance(3.4);  // 5.05 s
  EXPECT_TRUE(Boy().WaitStart);
  d().Advance(0.1);
  EXPECT_FALSE(Boy().WaitStart);
}

TEST_F(CharacterTest, BoyLadderEntryClimbsThenIdlesSooner) {
  Boy().AniControl(6);
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 0);
  d().Advance(0.65);
  EXPECT_EQ(State(Who::Boy), "boy_Action_Ladder");
  d().Advance(0.3);  // 0.95 s
  EXPECT_EQ(State(Who::Boy), "boy_Wait_b");
  EXPECT_TRUE(Boy().WaitStart);
}

TEST_F(CharacterTest, BoyIdleLoopDrawsAPoseEveryTenSeconds) {
  Boy().AniControl(80);
  d().Advance(3.45);
  EXPECT_EQ(State(Who::Boy), "boy_Wait_b");
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    d().Advance(0.1);  // just after a draw
    seen.insert(State(Who::Boy));
    const std::string drawn = State(Who::Boy);
    d().Advance(9.8);  // the pose holds until the next draw
    EXPECT_EQ(State(Who::Boy), drawn);
    d().Advance(0.1);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"boy_Wait_a", "boy_Wait_b", "boy_Wait_c"}));
}

TEST_F(CharacterTest, DogDoorEntryTurnsFirstThenFadesInAndWalks) {
  Child(Who::Tensuke)->SetActive(true);
  for (Who w : {Who::Vizuda, Who::Tensuke}) {
    SCOPED_TRACE(ChildName(w));
    Sprite(w).color.a = 0;  // as an earlier hide leaves it
    Controller(w).AniControl(5);
    // Facing only: from the start position (x <= 0) towards positive X.
    EXPECT_TRUE(Sprite(w).flipX);
    EXPECT_FLOAT_EQ(Alpha(w), 0);
  }
  d().Advance(0.35);
  for (Who w : {Who::Vizuda, Who::Tensuke}) {
    EXPECT_EQ(State(w), "inu_Door_In");
    EXPECT_GT(Alpha(w), 0.0f);
    EXPECT_FLOAT_EQ(X(w), Controller(w).vStartPos.x);  // not moved yet
  }
  d().Advance(0.6);  // 0.95 s: Vizuda walks at once, Tensuke stands 1.5 s first
  EXPECT_EQ(State(Who::Vizuda), "inu_Walk_Y");
  EXPECT_FLOAT_EQ(Alpha(Who::Vizuda), 1);
  EXPECT_EQ(State(Who::Tensuke), "inu_Wait");
  EXPECT_FLOAT_EQ(X(Who::Tensuke), Tensuke().vStartPos.x);
  d().Advance(1.5);  // 2.45 s
  EXPECT_EQ(State(Who::Tensuke), "inu_Walk_Y");
}

TEST_F(CharacterTest, DogLadderEntryStandsThenWalks) {
  Child(Who::Tensuke)->SetActive(true);
  Tensuke().AniControl(6);
  Vizuda().AniControl(6);
  d().Advance(0.25);
  EXPECT_EQ(State(Who::Vizuda), "inu_Wait");
  d().Advance(0.1);  // 0.35 s
  EXPECT_EQ(State(Who::Vizuda), "inu_Walk_Y");
  EXPECT_EQ(State(Who::Tensuke), "inu_Wait");
  d().Advance(1.5);  // 1.85 s
  EXPECT_EQ(State(Who::Tensuke), "inu_Walk_Y");
}

TEST_F(CharacterTest, FirstSightOfTensukeShowsTheSurpriseMarkAndHops) {
  nw::GameObject* mark = Mark();
  ASSERT_NE(mark, nullptr);
  auto* markSprite = mark->GetComponent<nw::SpriteRenderer>();
  nw::Transform& defo = Child(Who::Boy)->Find("Defo")->transform();
  EXPECT_FALSE(mark->activeSelf());
  const int soundsBefore = Played("se_exclamation");

  Boy().AniControl(7);
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 0);
  d().Advance(0.65);
  EXPECT_EQ(State(Who::Boy), "boy_Walk_Front");
  d().Advance(0.95);  // 1.6 s: the mark pops up and the boy hops
  EXPECT_FALSE(mark->activeSelf());
  d().Advance(0.05);  // 1.65 s
  ASSERT_TRUE(mark->activeSelf());
  EXPECT_EQ(State(Who::Boy), "boy_Action_DogLook");
  EXPECT_GT(defo.localPosition().y, 0.5f);
  d().Advance(0.1);  // 1.75 s: at the top of the hop, the sound
  EXPECT_EQ(Played("se_exclamation"), soundsBefore + 1);
  d().Advance(0.1);  // 1.85 s
  EXPECT_NEAR(defo.localPosition().y, 0, 1e-4);
  EXPECT_NEAR(mark->transform().localPosition().y, 5, 1e-4);
  d().Advance(0.1);  // 1.95 s
  EXPECT_FLOAT_EQ(markSprite->color.a, 1);

  d().Advance(4.75);  // 6.7 s: the mark fades and sinks away
  EXPECT_LT(markSprite->color.a, 1.0f);
  d().Advance(0.3);
  EXPECT_FLOAT_EQ(markSprite->color.a, 0);
  EXPECT_NEAR(mark->transform().localPosition().y, 0, 1e-4);
  EXPECT_TRUE(mark->activeSelf());
  d().Advance(9.6);  // 16.6 s
  EXPECT_TRUE(mark->activeSelf());
  d().Advance(0.1);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(State(Who::Boy), "boy_Wait_b");
  EXPECT_TRUE(Boy().WaitStart);
  EXPECT_EQ(Played("se_exclamation"), soundsBefore + 1);
}

TEST_F(CharacterTest, EnteringARoomHidesTheOldAreaAndEndsItsSequences) {
  Vizuda().AniControl(2);
  Boy().AniControl(80);
  d().Advance(1);
  EnterThroughDoor(kAreaB);
  EXPECT_TRUE(Area(kAreaB)->activeSelf());
  EXPECT_TRUE(Area(kAreaA)->activeSelf());  // while its three fade out
  d().Advance(0.1);
  EXPECT_GT(Alpha(Who::Boy), 0.0f);
  d().Advance(0.15);
  EXPECT_FALSE(Area(kAreaA)->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 0);
  EXPECT_FLOAT_EQ(Alpha(Who::Vizuda), 0);
  // The walk was killed where it was and no sequence of the old area goes on.
  const float x = X(Who::Vizuda);
  d().Advance(20);
  EXPECT_FLOAT_EQ(X(Who::Vizuda), x);
  EXPECT_FALSE(Area(kAreaA)->activeSelf());

  // The new room's three came in.
  EXPECT_FLOAT_EQ(Alpha(Who::Boy, kAreaB), 1);
  EXPECT_FLOAT_EQ(Alpha(Who::Vizuda, kAreaB), 1);
  EXPECT_NE(State(Who::Vizuda, kAreaB), "inu_Door_In");

  // Back again: the old area starts over from its start positions.
  EnterThroughDoor(kAreaA);
  EXPECT_FLOAT_EQ(X(Who::Vizuda), Vizuda().vStartPos.x);
  d().Advance(2);
  EXPECT_FALSE(Area(kAreaB)->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(Who::Boy), 1);
  EXPECT_FLOAT_EQ(Alpha(Who::Vizuda), 1);
}

TEST_F(CharacterTest, AFadeInAskedForWhileAnAreaHidesDoesNotKeepItShown) {
  EnterThroughDoor(kAreaB);
  // Back from furniture at once.
  for (Animation_Character* c : Area(kAreaA)->GetComponents<Animation_Character>())
    c->AniControl(91);
  d().Advance(0.3);
  EXPECT_FALSE(Area(kAreaA)->activeSelf());
  EXPECT_TRUE(Area(kAreaB)->activeSelf());
}

TEST_F(CharacterTest, TheDogRoomDoorShowsTheBoyTensukeOnlyTheFirstTime) {
  ASSERT_TRUE(d().Tap("Canvas/RoomButtonB"));  // the dog room's door, "RoomDog" not yet shown
  d().Advance(0.3);
  EXPECT_FALSE(Area(kAreaA)->activeSelf());
  ASSERT_TRUE(Area(kAreaB)->activeSelf());
  nw::GameObject* mark = Child(Who::Boy, kAreaB)->Find(Animation_Boy::kMarkPath);
  d().Advance(1.45);
  EXPECT_TRUE(mark->activeSelf());
  // The room's remark comes and is read through.
  for (int i = 0; i < 40 && !M_Data::instance->Data_Speak_UnLock()["RoomDog"]; ++i)
    d().Advance(0.5);
  for (int i = 0; i < 40 && d().IsActive("Canvas/Word/Word"); ++i) {
    d().Tap("Canvas/Word/Word/Next");
    d().Advance(2);
  }
  ASSERT_FALSE(d().IsActive("Canvas/Word/Word"));

  EXPECT_EQ(Played("se_exclamation"), 1);

  EnterThroughDoor(kAreaA);
  d().Advance(1);
  ASSERT_FALSE(Area(kAreaB)->activeSelf());
  ASSERT_TRUE(d().Tap("Canvas/RoomButtonB"));
  d().Advance(0.7);
  EXPECT_EQ(State(Who::Boy, kAreaB), "boy_Walk_Front");
  d().Advance(1.3);
  EXPECT_EQ(State(Who::Boy, kAreaB), "boy_Wait_b");  // the plain door entry: no surprise
  EXPECT_FLOAT_EQ(mark->GetComponent<nw::SpriteRenderer>()->color.a, 0);
  EXPECT_EQ(Played("se_exclamation"), 1);
}

// Tensuke ---------------------------------------------------------------------------------------

TEST_F(CharacterTest, TensukeShowsOnceFreedEachTimeHisAreaBecomesActive) {
  EXPECT_FALSE(Child(Who::Tensuke, kAreaB)->activeSelf());
  EnterThroughDoor(kAreaB);
  EXPECT_FALSE(Child(Who::Tensuke, kAreaB)->activeSelf());

  // Not yet freed: his sequences still run, on the inactive child.
  d().Advance(2.5);
  ASSERT_TRUE(Tensuke(kAreaB).xAni.IsActive());
  const float target = Tensuke(kAreaB).fMove;
  d().Advance(Tensuke(kAreaB).fMoveSpeed);
  EXPECT_NEAR(X(Who::Tensuke, kAreaB), target, 1e-3);

  SetStory("InuUnLock");
  EXPECT_FALSE(Child(Who::Tensuke, kAreaB)->activeSelf());  // only when the area comes up
  EnterThroughDoor(kAreaA);
  EXPECT_TRUE(Child(Who::Tensuke, kAreaA)->activeSelf());
  d().Advance(1);
  EnterThroughDoor(kAreaB);
  EXPECT_TRUE(Child(Who::Tensuke, kAreaB)->activeSelf());
  // Never hidden again by his controller.
  d().Advance(1);
  EnterThroughDoor(kAreaA);
  d().Advance(1);
  EXPECT_TRUE(Child(Who::Tensuke, kAreaA)->activeSelf());
  EXPECT_TRUE(Child(Who::Tensuke, kAreaB)->activeSelf());
}

// Dog walks --------------------------------------------------------------------------------------

TEST(DogWalk, DurationFollowsTheDistanceWithStrictBounds) {
  const struct {
    float d, seconds;
  } cases[] = {
      {0, 0.5f},      {10, 0.5f},     {20, 0.5f},     {20.01f, 1},  {-20, 0.5f},
      {-20.01f, 1},   {30, 1},        {30.01f, 1.5f}, {40, 1.5f},   {40.01f, 2},
      {50, 2},        {50.01f, 2.5f}, {60, 2.5f},     {60.01f, 3},  {70, 3},
      {70.01f, 3.5f}, {80, 3.5f},     {80.01f, 4},    {-80.01f, 4}, {500, 4},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(Animation_Dog::WalkSpeed(c.d), c.seconds) << "distance " << c.d;
}

TEST_F(CharacterTest, WalkingRangeIsHalfTheAreaWidthLessTen) {
  EXPECT_FLOAT_EQ(Vizuda().AreaWidth(), 300);
  EXPECT_FLOAT_EQ(Vizuda().AreaSizeX, 140);
  EXPECT_FLOAT_EQ(Tensuke().AreaSizeX, 140);
  // Tensuke reads the raw width when his area is first activated and halves it at his first frame.
  Area(kAreaB)->SetActive(true);
  EXPECT_FLOAT_EQ(Vizuda(kAreaB).AreaSizeX, 90);
  EXPECT_FLOAT_EQ(Tensuke(kAreaB).AreaSizeX, 200);
  d().Step();
  EXPECT_FLOAT_EQ(Tensuke(kAreaB).AreaSizeX, 90);
}

TEST_F(CharacterTest, WalkTargetCrossesTheCentreByAtLeastFive) {
  Animation_Vizuda& v = Vizuda();
  nw::Transform& dog = Child(Who::Vizuda)->transform();
  const struct {
    float x;
    bool right;
  } cases[] = {{0, true}, {-0.01f, true}, {-140, true}, {0.01f, false}, {140, false}};
  for (const auto& c : cases) {
    for (int i = 0; i < 50; ++i) {
      SCOPED_TRACE("from x " + std::to_string(c.x));
      dog.SetLocalPosition({c.x, 0, 0});
      v.WalkMove();
      EXPECT_EQ(v.bDirection, c.right);
      if (c.right) {
        EXPECT_GE(v.fMove, 5);
        EXPECT_LE(v.fMove, 140);
      } else {
        EXPECT_LE(v.fMove, -5);
        EXPECT_GE(v.fMove, -140);
      }
      EXPECT_FLOAT_EQ(v.fMoveSpeed, Animation_Dog::WalkSpeed(c.x - v.fMove));
    }
  }
}

// Follows a dog's walk loop: each walk ends at its target after its duration, facing the way it
// went; the next walk starts 9 to 11 s (Vizuda) or 13 to 19 s (Tensuke) after the last, after a
// turn, and goes the other way.
void FollowWalks(nw::Driver& d, Animation_Dog& dog, nw::GameObject* child, int waitMin,
                 int waitMax) {
  nw::SpriteRenderer* sprite = child->Find("Defo")->GetComponent<nw::SpriteRenderer>();
  nw::Animator* anim = child->Find("Defo")->GetComponent<nw::Animator>();
  std::set<int> waits;
  dog.AniControl(2);
  for (int walk = 0; walk < 12; ++walk) {
    SCOPED_TRACE("walk " + std::to_string(walk));
    const float target = dog.fMove, seconds = dog.fMoveSpeed;
    const bool right = dog.bDirection;
    EXPECT_EQ(sprite->flipX, right);
    EXPECT_EQ(anim->currentState(), "inu_Walk_Y");
    EXPECT_NE(child->transform().localPosition().x > 0, right);
    d.Advance(seconds + 0.05);
    EXPECT_NEAR(child->transform().localPosition().x, target, 1e-3);
    EXPECT_EQ(anim->currentState(), "inu_Wait");
    double waited = seconds + 0.05;
    while (anim->currentState() == "inu_Wait" && waited < waitMax + 1) {
      d.Step();
      waited += 1.0 / 60;
    }
    EXPECT_EQ(anim->currentState(), right ? "inu_Kururi_F" : "inu_Kururi_B");
    const int whole = static_cast<int>(std::lround(waited));
    EXPECT_NEAR(waited, whole, 0.05);
    waits.insert(whole);
    d.Advance(0.2 + 0.02);
    EXPECT_NE(dog.bDirection, right);
  }
  for (int w : waits) {
    EXPECT_GE(w, waitMin);
    EXPECT_LE(w, waitMax);
  }
  EXPECT_GE(waits.size(), 2u);
}

TEST_F(CharacterTest, VizudaWalksBackAndForthEveryNineToElevenSeconds) {
  FollowWalks(d(), Vizuda(), Child(Who::Vizuda), 9, 11);
}

TEST_F(CharacterTest, TensukeWalksBackAndForthEveryThirteenToNineteenSeconds) {
  Child(Who::Tensuke)->SetActive(true);
  FollowWalks(d(), Tensuke(), Child(Who::Tensuke), 13, 19);
}

}  // namespace
