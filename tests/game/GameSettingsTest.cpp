// The settings of the game screen: the header's gear opens the volume panel over the house, its
// close button stores the volumes, and the way back to the title is offered once the game has
// been cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

namespace {

const std::string kGear = "UI/SafeArea/Header/btn_Settings";
const std::string kPop = "UI/Pops/PopSettings";
const std::string kPanel = kPop + "/SettingsPanel/";
const std::string kTitle = kPop + "/btn_Title";

class GameSettings : public testing::Test {
 protected:
  void Start(bool cleared) {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(*driver_));
    if (cleared) {
      M_Data::instance->Save_OneEvent("GameClear");
      ASSERT_TRUE(nwtest::LoadGameWithoutOpening(*driver_));
    }
    d().Advance(0.5);
  }
  void TearDown() override {
    driver_.reset();
    M_Static::NowRoom.reset();
    M_Static::NowFurniture.reset();
    M_Static::NowZoom.clear();
    M_Static::bScroll = true;
  }
  nw::Driver& d() { return *driver_; }
  void TapAndSettle(const std::string& path) {
    ASSERT_TRUE(d().Tap(path)) << path;
    d().Advance(0.6);
  }
  // What a tap at the centre of `path` reaches.
  nw::GameObject* HitAt(const std::string& path) {
    nw::Vec2 px;
    nw::GameObject* go = d().Find(path);
    if (!go || !d().ScreenCenter(go, px)) return nullptr;
    return d().world().events().Raycast(px);
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_F(GameSettings, TheGearOpensTheVolumesOverTheHouseAndClosingStoresThem) {
  Start(false);
  EXPECT_EQ(HitAt(kGear), d().Find(kGear));
  TapAndSettle(kGear);
  ASSERT_TRUE(d().IsActive(kPop));
  EXPECT_FALSE(d().IsActive(kTitle));  // not before the game has been cleared
  // The dimming filter takes the taps meant for the house and the header under it.
  EXPECT_NE(HitAt("Asset/HomeView/gr_Moon/btn_RoomZoom"),
            d().Find("Asset/HomeView/gr_Moon/btn_RoomZoom"));
  EXPECT_NE(HitAt(kGear), d().Find(kGear));

  d().Find(kPanel + "Slider_SE")->GetComponent<nw::Slider>()->SetValue(0.2f);
  d().Step();
  TapAndSettle(kPanel + "Close");
  EXPECT_FALSE(d().IsActive(kPop));
  EXPECT_FLOAT_EQ(M_Data::instance->Set_VolumeSE(), 0.2f);
  EXPECT_EQ(HitAt(kGear), d().Find(kGear));  // the house takes taps again
}

TEST_F(GameSettings, OnceClearedTheSettingsLeadBackToTheTitle) {
  Start(true);
  TapAndSettle(kGear);
  ASSERT_TRUE(d().IsActive(kTitle));
  EXPECT_EQ(HitAt(kTitle), d().Find(kTitle));
  TapAndSettle(kTitle);
  ASSERT_TRUE(d().RunUntil([&] { return d().world().activeScene() == "Title"; }, 5));
}

// The panel's labels and sliders keep the 30-unit margins of the other panels (the labels once
// hugged its left edge), the slider handles too at either end of their track.
TEST_F(GameSettings, PanelKeepsTheMarginsOfTheOtherPanels) {
  Start(false);
  TapAndSettle(kGear);
  nw::GameObject* panel = d().Find(kPop + "/SettingsPanel");
  ASSERT_NE(panel, nullptr);
  // Left and right edges in the panel's own units.
  auto edges = [&](nw::GameObject* go, float grow) {
    const auto w = go->transform().GetWorldCorners();
    const auto p = panel->transform().GetWorldCorners();
    const float unit = (p[2].x - p[0].x) / panel->transform().rect().width;
    return std::pair{(w[0].x - p[0].x) / unit - grow, (p[2].x - w[2].x) / unit - grow};
  };
  constexpr float kMargin = 30;
  for (const char* name : {"Label_BGM", "Label_SE", "Slider_BGM", "Slider_SE"}) {
    nw::GameObject* go = d().Find(kPanel + name);
    ASSERT_NE(go, nullptr) << name;
    // A slider's handle stands half its width past the track's ends at 0 and 1.
    const float handle = std::string(name).rfind("Slider", 0) == 0
                             ? d().Find(kPanel + name + "/Handle")->transform().rect().width / 2
                             : 0;
    const auto [left, right] = edges(go, handle);
    EXPECT_GE(left, kMargin - 0.01f) << name;
    EXPECT_GE(right, kMargin - 0.01f) << name;
  }
}

}  // namespace
