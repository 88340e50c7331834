// The game scene's opening: the waking scene on a first start, and the two kinds of later start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "platform/Driver.h"
#include "platform/GameObject.h"
#include "platform/TempSaveDir.h"
#include "platform/UI.h"
#include "story/FirstEvent.h"

namespace {

const std::string kGacha = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel/go_Gacha";
const std::string kBack = "UI/SafeArea/Header/btn_ZoomOut";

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

}  // namespace
