// The game scene's opening: the waking scene on a first start, and the two kinds of later start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/UI.h"
#include "story/FirstEvent.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Vizuda.h"

namespace {

const std::string kGacha = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel/go_Gacha";
const std::string kBack = "UI/SafeArea/Header/btn_ZoomOut";
const std::string kArea = "Asset/HomeView/gr_Moon/Area_Character";
const std::string kBook = "Asset/HomeView/gr_Moon/btn_RoomZoom/btn_ObjZoom_A/HintBook/Book";
const std::string kDesk = "Asset/HomeView/gr_Moon/btn_RoomZoom/btn_ObjZoom_A";
const std::string kDoor = "Asset/HomeView/gr_Moon/btn_RoomZoom/Door";

class FirstEventTest : public testing::Test {
 protected:
  void SetUp() override {
    M_Static::iWord = 0;
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
  }
  // Starts the game scene once to make the store, sets the flags, and starts it again.
  void StartWith(const std::vector<std::string>& story, bool storyFirstSeen) {
    ASSERT_TRUE(d().LoadScene("Game"));
    M_Data::instance->NewGame();
    for (const auto& f : story) M_Data::instance->Save_Story_UnLock(f);
    if (storyFirstSeen) M_Data::instance->Save_Speak_UnLock("StoryFirst");
    M_Static::iWord = 0;
    ASSERT_TRUE(d().LoadScene("Game"));
  }
  nw::Driver& d() { return *driver_; }
  float ViewScale() { return d().Find("Asset/HomeView")->transform().localScale().x; }
  float GachaX() { return d().Find(kGacha)->transform().localPosition().x; }
  float PanelAlpha() {
    return d().Find("Event/BlackPanel")->GetComponent<nw::CanvasGroup>()->alpha;
  }
  bool Speak(const std::string& f) {
    auto m = M_Data::instance->Data_Speak_UnLock();
    auto it = m.find(f);
    return it != m.end() && it->second;
  }
  FirstEvent& Event() { return *d().Find("Event")->GetComponent<FirstEvent>(); }
  nw::GameObject* Defo(const std::string& who) { return d().Find(kArea + "/" + who + "/Defo"); }
  std::string State(const std::string& who) {
    return Defo(who)->GetComponent<nw::Animator>()->currentState();
  }
  float Alpha(const std::string& who) {
    return Defo(who)->GetComponent<nw::SpriteRenderer>()->color.a;
  }
  nw::Vec3 Pos(const std::string& who) {
    return d().Find(kArea + "/" + who)->transform().localPosition();
  }
  bool VizudaFlipped() { return Defo("vizuda")->GetComponent<nw::SpriteRenderer>()->flipX; }
  nw::Animator& Book() { return *d().Find(kBook)->GetComponent<nw::Animator>(); }
  nw::Animator& Door() { return *d().Find(kDoor)->GetComponent<nw::Animator>(); }
  float LeafWidth() { return d().Find(kDoor + "/Leaf")->transform().localScale().x; }
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(d().world().audio());
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : -1;
  }
  // Reads the remark that is up, page by page, tapping each away once it is typed; returns in
  // the frame the last tap closed it.
  std::vector<std::string> ReadWords() {
    std::vector<std::string> pages;
    auto* next = d().Find("Word/Word/Next")->GetComponent<nw::Button>();
    const int closed = M_Static::iWord;
    while (M_Static::iWord == closed && pages.size() < 20) {
      if (!d().RunUntil([&] { return next->interactable; }, 10)) break;
      pages.push_back(d().TextOf("Word/Word/Bubble/WordText"));
      d().Tap("Word/Word/Next");
    }
    return pages;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(FirstEventTest, FreshStartPlaysTheWakingSceneInTheMoonRoomBehindTheBlackPanel) {
  StartWith({}, false);
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 2) << "zoomed into the start room";
  EXPECT_FALSE(Game_Zoom::ButtonOn(d().Find(kBack)));
  EXPECT_FLOAT_EQ(GachaX(), -200);
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  EXPECT_FLOAT_EQ(PanelAlpha(), 1);
  EXPECT_FALSE(d().IsActive("Word/Word")) << "the first words come after 2 s";
  EXPECT_EQ(Door().currentState(), "Shut") << "the door is still locked";
  EXPECT_FLOAT_EQ(Door().speed, 0);
  d().Advance(1.6);
  EXPECT_TRUE(d().IsActive("Word/Word"));
  EXPECT_EQ(d().Find("Event")->GetComponent<FirstEvent>()->NowWord, 1);
  EXPECT_FALSE(Speak("StoryFirst")) << "only the end of the scene saves";
}

TEST_F(FirstEventTest, LaterStartBeforeTheDoorOpensShowsTheMoonRoomWithoutTheWakingScene) {
  StartWith({}, true);
  d().Advance(3);
  EXPECT_FLOAT_EQ(ViewScale(), 2);
  EXPECT_FLOAT_EQ(GachaX(), -200);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_FALSE(d().IsActive("Word/Word"));
}

TEST_F(FirstEventTest, StartAfterTheDoorOpenedStaysOnTheHouseAndLeavesTheMachineInPlace) {
  StartWith({"DoorMoonOpen"}, true);
  d().Advance(3);
  EXPECT_FLOAT_EQ(ViewScale(), 1);
  EXPECT_FLOAT_EQ(GachaX(), 0);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_FALSE(d().IsActive("Asset/HomeView/gr_Moon/btn_RoomZoom/btn_Door"));
}

// The whole waking scene, checked against the clock: each step of its two beats, the lines of
// both remarks, and what only its end does.
TEST_F(FirstEventTest, WakingSceneWakesTheBoyStepByStepAndOnlyItsEndSaves) {
  nw::LogCapture log;
  StartWith({}, false);
  // Its first frame: the book's sparkle is held, the screen black.
  EXPECT_EQ(Book().currentState(), "moon_Book_Kirari");
  EXPECT_FLOAT_EQ(Book().speed, 0);
  EXPECT_TRUE(d().IsActive("Event/BlackPanel"));
  EXPECT_FLOAT_EQ(PanelAlpha(), 1);
  EXPECT_EQ(Event().NowWord, 0);

  d().Advance(1.9);
  EXPECT_EQ(Played("se_wanwan"), 0);
  EXPECT_FALSE(d().IsActive("Word/Word"));
  d().Advance(0.15);  // 2 s: the bark, the first remark, and the two lying on the floor
  EXPECT_EQ(Played("se_wanwan"), 1);
  EXPECT_TRUE(d().IsActive("Word/Word"));
  EXPECT_EQ(Event().NowWord, 1);
  EXPECT_EQ(Pos("boy"), nw::Vec3(15, 0, 0));
  EXPECT_EQ(Pos("vizuda"), nw::Vec3(-10, 0, 0));
  EXPECT_TRUE(VizudaFlipped());
  EXPECT_EQ(State("boy"), "boy_Yoko_a");
  EXPECT_EQ(State("vizuda"), "inu_Wait");
  EXPECT_EQ(ReadWords(), (std::vector<std::string>{"わんわん！", "...", "コロタの声が聞こえる…"}));

  // The second beat, from the frame the first remark was closed.
  const double start = d().world().time().time;
  auto at = [&](double t) {
    d().RunUntil([&] { return d().world().time().time >= start + t; }, t + 1);
  };
  const std::string desk = d().Find(kDesk)->Path();
  const struct {
    double t;
    const char* boy;
    bool panelGone;  // faded out over 6 s
  } steps[] = {
      {4.9, "boy_Yoko_a", false}, {5.1, "boy_Yoko_b", false}, {6.1, "boy_Yoko_b", true},
      {8.9, "boy_Yoko_b", true},  {9.1, "boy_GetUp_a", true}, {11.9, "boy_GetUp_a", true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE("at " + std::to_string(s.t));
    at(s.t);
    EXPECT_EQ(State("boy"), s.boy);
    EXPECT_EQ(PanelAlpha() == 0, s.panelGone);
    EXPECT_TRUE(d().IsActive("Event/BlackPanel"));  // transparent, it still takes every tap
    EXPECT_FALSE(d().IsActive("Word/Word"));
    EXPECT_EQ(Event().NowWord, 1);
  }
  d().Tap(desk);
  at(12.1);
  EXPECT_FLOAT_EQ(ViewScale(), 2) << "the desk was not zoomed into behind the panel";
  EXPECT_TRUE(d().IsActive("Word/Word"));
  EXPECT_EQ(Event().NowWord, 2);
  EXPECT_FALSE(Speak("StoryFirst"));
  EXPECT_EQ(ReadWords(), (std::vector<std::string>{
                             "ここはどこだろう？", "たしか、コロタと\n散歩してたはずだけど…",
                             "なんだか急に眠気がきて…\nその後のことが思い出せない…",
                             "誰かの家みたいだけど、\nすごく静かだ", "...",
                             "とりあえず部屋から出て\n家の人を探してみよう"}));

  // The end: saved and reported once, the book sparkles, the room is free; the boy gets up and
  // idles, Vizuda walks.
  d().Step();
  EXPECT_TRUE(Speak("StoryFirst"));
  EXPECT_EQ(
      std::count(log.lines().begin(), log.lines().end(), "@Analytics:Story/UnlockName/StoryFirst"),
      1);
  EXPECT_FLOAT_EQ(Book().speed, 1);
  EXPECT_FALSE(d().IsActive("Event/BlackPanel"));
  EXPECT_EQ(Event().NowWord, 0);
  EXPECT_EQ(M_Static::iWord, 0);
  EXPECT_FALSE(Event().BackActionWait);
  EXPECT_EQ(State("boy"), "boy_GetUp_b");
  EXPECT_EQ(State("vizuda"), "inu_Walk_Y");
  d().Advance(2.05);
  EXPECT_EQ(State("boy"), "boy_Wait_b");
  EXPECT_TRUE(d().Find(kArea)->GetComponent<Animation_Boy>()->WaitStart);
  d().Advance(10);
  EXPECT_FALSE(d().IsActive("Word/Word")) << "nothing more is said";
}

// Later starts: the boy idles and Vizuda walks in the Moon room, its door shut; once the door is
// open, all three come in through it instead, and it swings open for them (though the room's
// door component holds it still at the same first frame) and shuts behind them.
TEST_F(FirstEventTest, LaterStartsSetTheCharactersUp) {
  const struct {
    std::vector<std::string> story;
    double after;
    const char* boy;
    float boyAlpha;      // -1: fading in
    const char* vizuda;  // nullptr: not checked (a walk may be over by then)
    const char* door;
    bool doorWide;  // the leaf swung right aside
  } cases[] = {
      {{}, 0.1, "boy_Wait_b", 1, "inu_Walk_Y", "Shut", false},
      {{"DoorMoonOpen"}, 0.1, "boy_Wait_a", 0, "inu_Wait", "Open", false},
      {{"DoorMoonOpen"}, 0.4, "boy_Wait_a", 0, "inu_Door_In", "Open", false},
      {{"DoorMoonOpen"}, 0.7, "boy_Walk_Front", -1, "inu_Door_In", "Open", true},
      {{"DoorMoonOpen"}, 1.0, "boy_Walk_Front", -1, "inu_Walk_Y", "Open", true},
      {{"DoorMoonOpen"}, 1.7, "boy_Wait_b", 1, nullptr, "Open", false},
      {{"DoorMoonOpen"}, 2.2, "boy_Wait_b", 1, nullptr, "Shut", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.story.size()) + " flags, after " + std::to_string(c.after));
    StartWith(c.story, true);
    d().Advance(c.after);
    EXPECT_EQ(State("boy"), c.boy);
    if (c.boyAlpha >= 0) {
      EXPECT_FLOAT_EQ(Alpha("boy"), c.boyAlpha);
    } else {
      EXPECT_GT(Alpha("boy"), 0);
      EXPECT_LT(Alpha("boy"), 1);
    }
    if (c.vizuda) {
      EXPECT_EQ(State("vizuda"), c.vizuda);
    }
    EXPECT_EQ(Door().currentState(), c.door);
    EXPECT_FLOAT_EQ(Door().speed, c.story.empty() ? 0 : 1);
    EXPECT_EQ(LeafWidth() < 0.3f, c.doorWide);
    EXPECT_FALSE(d().IsActive("Word/Word"));
    EXPECT_EQ(Event().NowWord, 0);
  }
}

}  // namespace
