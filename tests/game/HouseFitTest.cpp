// The house on screens of every shape: the camera keeps the whole house between the header bar and
// the footer, zoomed rooms and furniture come to rest in the middle of that band, and taps, the
// bag and dragging still land where the finger is.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace {

const std::string kView = "Asset/HomeView";
const std::string kMoon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
const std::string kMoonDesk = kMoon + "/btn_ObjZoom_A";
const std::string kBack = "UI/SafeArea/Header/btn_ZoomOut";
const std::string kSlot0 = "UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_0/btn_Item";

// A rectangle on screen, in pixels from the top left.
struct PxRect {
  float left, top, right, bottom;
  float centreY() const { return (top + bottom) / 2; }
};

struct ScreenSize {
  int width, height;  // points
  // Whether the house fits the designed view of 10 world units; otherwise the view widens.
  bool designedView;
};
void PrintTo(const ScreenSize& s, std::ostream* os) {
  *os << s.width << "x" << s.height;
}

class HouseFit : public testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    nwtest::ResetGameStatics();
    const ScreenSize size = GetParam();
    driver_ = std::make_unique<nw::Driver>(
        nw::DriverOptions{.saveDir = dir_.str(), .width = size.width, .height = size.height});
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(*driver_));
  }
  void TearDown() override {
    driver_.reset();
    nwtest::ResetGameStatics();
  }
  nw::Driver& d() { return *driver_; }
  nw::GameObject* Find(const std::string& path) {
    nw::GameObject* go = d().world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  void Reload(std::initializer_list<names::Story> flags) {
    for (names::Story flag : flags) M_Data::instance->Save_Story_UnLock(flag);
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  }

  PxRect OnScreen(const std::string& path) {
    const nw::Camera& cam = d().world().camera();
    PxRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const nw::Vec3& corner : Find(path)->transform().GetWorldCorners()) {
      const nw::Vec2 px = cam.WorldToScreen(corner.xy());
      r = {std::min(r.left, px.x), std::min(r.top, px.y), std::max(r.right, px.x),
           std::max(r.bottom, px.y)};
    }
    return r;
  }
  // The free band: from the header bar's bottom edge to the footer's top edge, across the screen.
  PxRect Band() {
    return {0, OnScreen("UI/SafeArea/Header/HeaderBar").bottom,
            static_cast<float>(d().world().screenWidth()), OnScreen("UI_F/SafeArea/Footer").top};
  }
  void ExpectInBand(const std::string& path) {
    const PxRect band = Band(), r = OnScreen(path);
    constexpr float kPx = 0.5f;
    EXPECT_GE(r.left, band.left - kPx) << path;
    EXPECT_LE(r.right, band.right + kPx) << path;
    EXPECT_GE(r.top, band.top - kPx) << path;
    EXPECT_LE(r.bottom, band.bottom + kPx) << path;
  }
  // In the band and halfway between its edges (to 2% of its height).
  void ExpectCentredInBand(const std::string& path) {
    ExpectInBand(path);
    const PxRect band = Band();
    EXPECT_NEAR(OnScreen(path).centreY(), band.centreY(), 0.02f * (band.bottom - band.top)) << path;
  }
  float ViewScale() { return Find(kView)->transform().localScale().x; }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

TEST_P(HouseFit, TheWholeHouseShowsBetweenTheHeaderAndTheFooter) {
  for (const char* room : {"Moon", "Clover", "Sun", "Leaf", "Dog", "Dia", "Yane"})
    ExpectInBand(std::string("Asset/HomeView/gr_") + room);
  // The house picture's top edge is the roof's top and the chimney's.
  const PxRect band = Band(), house = OnScreen("Asset/HomeView/House");
  EXPECT_GE(house.top, band.top - 0.5f);
  EXPECT_LE(house.bottom, band.bottom + 0.5f) << "the foundation";
  const float size = d().world().camera().orthographicSize;
  if (GetParam().designedView) {
    EXPECT_FLOAT_EQ(size, 5);
  } else {
    EXPECT_GT(size, 5);
  }
}

TEST_P(HouseFit, ARoomAndItsFurnitureComeToRestInTheMiddleOfTheBand) {
  Reload({"DoorMoonOpen"});
  ASSERT_TRUE(d().Tap(kMoon));
  d().Advance(0.5);
  EXPECT_EQ(M_Static::NowRoom.get(), Find(kMoon));
  EXPECT_FLOAT_EQ(ViewScale(), 2);
  ExpectCentredInBand("Asset/HomeView/gr_Moon");

  ASSERT_TRUE(d().Tap(kMoonDesk));
  d().Advance(0.5);
  EXPECT_EQ(M_Static::NowFurniture.get(), Find(kMoonDesk));
  EXPECT_FLOAT_EQ(ViewScale(), 5);
  ExpectCentredInBand(kMoonDesk);

  // The back button, standing on the footer, takes its taps: to the room, then the house.
  ExpectInBand(kBack);
  ASSERT_TRUE(d().Tap(kBack));
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 2);
  ASSERT_TRUE(d().Tap(kBack));
  d().Advance(0.5);
  EXPECT_FLOAT_EQ(ViewScale(), 1);
}

TEST_P(HouseFit, TheBagTakesItsTaps) {
  nw::MapIntString bag;
  for (int i = 0; i < 5; ++i) bag[i] = i == 0 ? "Match" : Game_BagItem::kEmpty;
  M_Data::instance->Data_Item_Bag(bag);
  Game_Event::instance->BagItemReload();
  ASSERT_TRUE(d().Tap(kSlot0));
  EXPECT_EQ(Game_BagItem::sssSelectItem, "Match");
}

TEST_P(HouseFit, TheDraggedHouseFollowsTheFinger) {
  Reload({"ViewMap", "ScrollCrypt"});
  const PxRect band = Band();
  const float before = OnScreen("Asset/HomeView/gr_Moon").top;
  const float up = 0.15f * (band.bottom - band.top);  // well within the drag's limit
  const nw::Vec2 from{band.left + 10, band.bottom - 10};
  d().Drag(from, {from.x, from.y - up}, 40);
  EXPECT_NEAR(OnScreen("Asset/HomeView/gr_Moon").top, before - up, 0.02f * up);
  EXPECT_FLOAT_EQ(ViewScale(), 1) << "a drag is no tap";
}

// The drag limits fit the house as drawn: dragged all the way up, the crypt comes to stand on the
// footer (the house no longer leaves the screen, nor the crypt rises under the header); dragged
// all the way down, the house is home again.
TEST_P(HouseFit, AFullDragUpStopsWithTheCryptOnTheFooterAndDownWithTheHouseHome) {
  Reload({"ViewMap", "CryptUnLock"});
  const PxRect band = Band();
  const PxRect home = OnScreen("Asset/HomeView/gr_Moon");
  // A screen tall enough shows the crypt without a drag: the view stays home there.
  const float cryptHome = OnScreen("Asset/HomeView/gr_Crypt").bottom;
  const float x = band.left + 10;
  for (int i = 0; i < 3; ++i) {
    d().Drag({x, band.bottom - 5}, {x, band.top + 5}, 12);
    d().Advance(0.3);
  }
  const PxRect crypt = OnScreen("Asset/HomeView/gr_Crypt");
  EXPECT_NEAR(crypt.bottom, std::min(band.bottom, cryptHome), 0.01f * (band.bottom - band.top))
      << "the crypt's floor on the footer";
  EXPECT_GT(crypt.top, band.top) << "the crypt whole in the band";
  EXPECT_LT(OnScreen("Asset/HomeView/gr_Moon").top, band.bottom) << "the house still on screen";
  for (int i = 0; i < 3; ++i) {
    d().Drag({x, band.top + 5}, {x, band.bottom - 5}, 12);
    d().Advance(0.3);
  }
  EXPECT_NEAR(OnScreen("Asset/HomeView/gr_Moon").top, home.top, 0.5f) << "home again";
}

INSTANTIATE_TEST_SUITE_P(Screens, HouseFit,
                         // 360 x 800 is too narrow for the house's walls, the tablet too short.
                         testing::Values(ScreenSize{375, 667, true}, ScreenSize{375, 812, true},
                                         ScreenSize{414, 896, true}, ScreenSize{360, 800, false},
                                         ScreenSize{768, 1024, false}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// The house's camera belongs to the house: the next scene starts with the designed view.
TEST(HouseFitLeaving, TheNextSceneGetsTheDesignedCamera) {
  nwtest::ResetGameStatics();
  nwtest::TempSaveDir dir;
  nw::Driver d(nw::DriverOptions{.saveDir = dir.str(), .width = 375, .height = 667});
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d));
  const nw::Camera& cam = d.world().camera();
  EXPECT_NE(cam.position.y, 0) << "the short screen moves the camera";
  ASSERT_TRUE(d.LoadScene("Title"));
  EXPECT_FLOAT_EQ(cam.orthographicSize, 5);
  EXPECT_FLOAT_EQ(cam.position.x, 0);
  EXPECT_FLOAT_EQ(cam.position.y, 0);
  nwtest::ResetGameStatics();
}

}  // namespace
