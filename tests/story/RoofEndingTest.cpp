// The roof ending in the game scene, started as the escape through the roof window starts it: by
// switching on the roof room's event character area. Played by taps to the credits, and on from
// there through the ending to the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ads/AdTestSupport.h"
#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "platform/App.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "scenario/EndingWalk.h"
#include "scenes/SceneTestSupport.h"
#include "story/Yane_CharacterEnd.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kRoof = "Asset/HomeView/gr_Yane/";
const std::string kRoomArea = kRoof + "Area_Character";
const std::string kEventArea = kRoof + "Event_Character";

const Lines kRoofLines = {"パラシュートをしっかり装着した",
                          "これで窓から外へ出られる",
                          "てんすけ、\n君とはここでお別れだね",
                          "くぅん…",
                          "わん、わんわん！",
                          "コロタもてんすけと\n仲良くなったもんね",
                          "ほらてんすけ、\nコロタも元気出せって言ってるよ",
                          "覚えてないとはいえ、\n勝手に家に入ったことは謝りたいし",
                          "また遊びにくるからね",
                          "…",
                          "それじゃあ、\nこれからもおじいさんと仲良くね！",
                          "わん！",
                          "わん！",
                          "わん！"};

class RoofEndingTest : public nwtest::SceneFlowFixture {
 protected:
  void SetUp() override {
    SceneFlowFixture::SetUp();
    nwtest::ResetGameStatics();
    Save({.story = {"InuUnLock", "LadderUnLock", "DoorYaneOpen", "GetParachute", "OpenMado"},
          .speak = {"StoryFirst", "DiaryReedA", "DiaryReedB", "DiaryReedC", "RoomYane",
                    "RoomYaneMado"},
          .once = {"FastBonus"}});
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
    // In the roof room with everyone.
    ASSERT_TRUE(d().Tap(kRoof + "btn_RoomZoom"));
    ASSERT_TRUE(d().RunUntil([&] { return Active(kRoomArea + "/tensuke"); }, 5));
    d().Advance(3);
    nwtest::ReadWordsToTheirClose(d());  // whatever the house had to say on the way
    d().Advance(1);
    // Up at the open window, where the escape starts.
    ASSERT_TRUE(d().Tap(kRoof + "btn_RoomZoom/btn_ObjZoom_B"));
    d().Advance(1);
  }
  void TearDown() override {
    SceneFlowFixture::TearDown();
    nwtest::ResetGameStatics();
  }
  // What the escape does before the roof ending starts.
  void Escape() {
    data().Save_Story_UnLock("EscapeHouse");
    world().FindByPath(kEventArea)->SetActive(true);
  }
  // A picture of the screen for looking it over, when NW_SHOT_DIR names a folder (not a check).
  void Shot(const std::string& name) {
    const char* dir = std::getenv("NW_SHOT_DIR");
    if (dir && *dir)
      nw::CaptureScreen(world(), world().screenWidth(), world().screenHeight(),
                        std::string(dir) + "/" + name + ".png");
  }
  float Alpha(const std::string& character) {
    return Get<nw::SpriteRenderer>(character + "/Defo")->color.a;
  }
};

TEST_F(RoofEndingTest, EventCharactersTakeOverSayGoodbyeAndTheCreditsFollowFromWhite) {
  EXPECT_FALSE(Active(kEventArea));
  EXPECT_TRUE(Active(nwtest::kBanner)) << "the room is played with the banner";
  Escape();
  auto* roof = Get<Yane_CharacterEnd>(kEventArea);
  ASSERT_NE(roof, nullptr);
  for (const char* c : {"/boy", "/vizuda", "/tensuke"}) EXPECT_FLOAT_EQ(Alpha(kEventArea + c), 0);

  // Beat 0: back from the window to the room, taps held, the room's own characters swapped for
  // the event's.
  ending::Walk walk(d());
  ASSERT_TRUE(d().RunUntil([&] { return walk.CanPress("Word/Word/Next"); }, 5));
  EXPECT_TRUE(Active("Event/BlackPanel"));
  EXPECT_TRUE(Active(kRoomArea));  // only faded
  for (const char* c : {"/boy", "/vizuda", "/tensuke"}) {
    EXPECT_FLOAT_EQ(Alpha(kRoomArea + c), 0) << c;
    EXPECT_FLOAT_EQ(Alpha(kEventArea + c), 1) << c;
  }
  EXPECT_EQ(Get<nw::Animator>(kEventArea + "/vizuda/Defo")->currentState(), "inu_Wait");
  EXPECT_EQ(Get<nw::Animator>(kEventArea + "/tensuke/Defo")->currentState(), "inu_Wait");
  EXPECT_EQ(roof->NowWord, 1);
  EXPECT_EQ(M_Static::NowZoom, "Room");
  // Watched like a story scene: no banner from the goodbye through the white to the credits.
  EXPECT_FALSE(Active(nwtest::kBanner));
  Shot("roof_goodbye");

  ASSERT_TRUE(walk.FromEscapeToCredits());
  EXPECT_EQ(walk.Pages(), kRoofLines);
  EXPECT_EQ(Played("se_whimper"), 1);
  EXPECT_EQ(Played("se_wanwan"), 1);
  EXPECT_EQ(Played("se_end_jingle"), 1);
  EXPECT_TRUE(Story("EscapeHouse"));
  // The credits open on the white the roof left.
  EXPECT_EQ(Get<nw::Image>("Canvas/BlackPanel/Panel")->color, nw::Color::White());
}

TEST_F(RoofEndingTest, LastBeatFadesTheMusicTurnsWhiteAndLoadsTheCreditsFourSecondsAfterTheJingle) {
  Escape();
  ending::Walk walk(d());
  // Every remark read, up to the last tap.
  ASSERT_TRUE(d().RunUntil(
      [&] {
        walk.PlayUntil("xEndRoll", {}, 0.1);
        return walk.Pages().size() == kRoofLines.size();
      },
      60));
  ASSERT_EQ(walk.Pages(), kRoofLines);
  // The boy went out with his parachute on: he climbed to the window sill before he faded.
  EXPECT_TRUE(Active(kEventArea + "/boy/Defo/Parachute"));
  EXPECT_NEAR(world().FindByPath(kEventArea + "/boy")->transform().localPosition().y,
              Yane_CharacterEnd::kSillY, 0.01f);
  // Beat 8 started as the last bubble closed, at most one step (0.1 s) ago.
  d().Advance(2.3);
  // Vizuda jumped up after him.
  EXPECT_NEAR(world().FindByPath(kEventArea + "/vizuda")->transform().localPosition().y,
              Yane_CharacterEnd::kSillY, 0.01f);
  EXPECT_EQ(Played("se_end_jingle"), 0);
  EXPECT_NEAR(Get<nw::SpriteRenderer>(kEventArea + "/vizuda/Defo")->color.a, 0, 0.01f);
  EXPECT_NEAR(world().FindByPath(kEventArea + "/boy")->transform().localPosition().x, 3, 0.01f);
  d().Advance(0.4);
  EXPECT_EQ(Played("se_end_jingle"), 1);
  EXPECT_TRUE(Active("Event_Asset/Event_BlackPanel"));
  EXPECT_EQ(Get<nw::Image>("Event_Asset/Event_BlackPanel/Panel")->color, nw::Color::White());
  Shot("roof_white");
  EXPECT_FALSE(Active(nwtest::kBanner)) << "the white covers the whole screen";
  d().Advance(1.6);
  EXPECT_NEAR(Get<nw::CanvasGroup>("Event_Asset/Event_BlackPanel")->alpha, 1, 0.01f);
  EXPECT_NEAR(world().audio()->musicVolume(), 0, 0.01f);
  EXPECT_TRUE(WentTo("Game"));
  ASSERT_TRUE(d().RunUntil([&] { return WentTo("xEndRoll"); }, 2.6));
}

// From the window to the end picture and the title, by taps only.
TEST_F(RoofEndingTest, FromTheEscapeToTheTitleTheGameIsCleared) {
  Escape();
  ending::Walk walk(d());
  ASSERT_TRUE(walk.FromEscapeToTitle());
  EXPECT_TRUE(Active(nwtest::kBanner)) << "back at the title";
  EXPECT_TRUE(Once("GameClear"));
  EXPECT_TRUE(Story("Ending"));
}

}  // namespace
