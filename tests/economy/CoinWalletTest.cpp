// The coin count of the game screen's capsule panel, in the real game scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/M_Data.h"
#include "economy/CoinCounter.h"
#include "game/GameSceneSupport.h"
#include "platform/App.h"

namespace {

constexpr const char* kPanel = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel";
constexpr const char* kCount = "UI_F/SafeArea/Footer/FooterBer/gr_GachaPanel/Coins/Count";
constexpr const char* kSwitch = "UI_F/SafeArea/Footer/btn_Switch";
constexpr const char* kHeaderBar = "UI/SafeArea/Header/WanCoin/BarSpot/WanCoinBer";

class CoinWalletTest : public nwtest::GameSceneTest {};

TEST_F(CoinWalletTest, CapsulePanelShowsTheStoredBalanceAndFollowsEveryChange) {
  M_Data& data = *M_Data::instance;
  EXPECT_EQ(d().TextOf(kCount), "0");
  data.Data_WanCoin(5);  // the title's first-start bonus, written straight to the store
  d().Advance(0.6);
  EXPECT_EQ(d().TextOf(kCount), "5");

  ASSERT_TRUE(d().Tap(kSwitch));
  d().Advance(0.3);
  EXPECT_NEAR(d().Find(kPanel)->transform().localPosition().y, 0, 0.01f);
  if (const char* dir = std::getenv("NW_SHOT_DIR"))
    nw::CaptureScreen(d().world(), d().world().screenWidth(), d().world().screenHeight(),
                      std::string(dir) + "/capsule_panel.png");

  // A coin won through the header's coin bar, then one spent on a draw.
  d().Find(kHeaderBar)->GetComponent<CoinCounter>()->SendCoin(1);
  d().Advance(0.6);
  EXPECT_EQ(d().TextOf(kCount), "6");
  data.Data_WanCoin(data.Data_WanCoin() - 1);
  d().Advance(0.6);
  EXPECT_EQ(d().TextOf(kCount), "5");
}

}  // namespace
