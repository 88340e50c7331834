// New Game from the title in the same run of the app: the rooms' switches and wheels the last game
// left, and the item it had selected in the bag, do not carry over into the new game (they are
// run-time values, which only a restart of the app would otherwise clear).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "game/GameSceneSupport.h"
#include "game/Game_BagItem.h"
#include "game/Game_Pop_Look.h"
#include "game/PopContents.h"
#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace {

const std::string kLook = "Pop_Look/Pop_Look";
const std::string kNewGame = "Canvas/SafeArea/Buttons/btnNewGame";

// A gimmick whose state lives only while the app runs: the close-up it is played in, the taps of
// a game in progress, and what its look is at the start of a game.
struct Gimmick {
  const char* name;
  const char* closeUp;
  std::vector<std::string> taps;  // under the close-up
  std::function<std::string(nw::Driver&)> look;
  std::string fresh;  // the look at the start of a game
};

std::string Wheels(nw::Driver& d) {
  std::string out;
  for (const char* w : {"btn_A", "btn_B", "btn_C"})
    out += d.TextOf(kLook + "/Crypt_Box/" + w + "/Text");
  return out;
}

// The twelve switches of the Clover desk's drawer, '1' for on.
std::string Switches(nw::Driver& d) {
  std::string out;
  for (int n = 1; n <= 12; ++n) {
    const std::string sw = kLook + "/Clover_12Lock/PanelLock/Switch_" + std::to_string(n);
    out += d.Find(sw)->GetComponent<nw::Image>()->sprite.name == "clover/switch_on" ? '1' : '0';
  }
  return out;
}

class NewGameTest : public nwtest::GameSceneTest {
 protected:
  void Open(const std::string& closeUp) {
    Game_Pop_Look::sssPopLookPrefabName = closeUp;
    d().Find(kLook)->GetComponent<PopContents>()->Push_PopOpen("");
    d().Advance(0.5);
  }
  void Close() {
    ASSERT_TRUE(d().Tap(kLook + "/Close"));
    d().Advance(0.5);
  }
  // To the title, its New Game button and its "yes", and into the new game once the prologue has
  // begun.
  void NewGameFromTheTitle() {
    ASSERT_TRUE(d().LoadScene("Title"));
    d().Advance(0.5);
    ASSERT_TRUE(d().Tap(kNewGame));
    d().Advance(0.5);
    ASSERT_TRUE(d().Tap("Canvas/Pops/PopNewGame/Yes"));
    ASSERT_TRUE(d().RunUntil([&] { return d().world().activeScene() == "xPrologue"; }, 10));
    ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  }
};

TEST_F(NewGameTest, TheRoomsSwitchesWheelsAndSelectionStartOverAfterANewGame) {
  auto crypt = [](int a, int b, int c) {
    std::vector<std::string> taps;
    for (auto [wheel, n] : {std::pair{"btn_A", a}, {"btn_B", b}, {"btn_C", c}})
      for (int i = 0; i < n; ++i) taps.push_back(std::string("Crypt_Box/") + wheel);
    return taps;
  };
  const Gimmick gimmicks[] = {
      {"crypt box", "Crypt_Box", crypt(8, 0, 6), Wheels, "000"},
      {"Clover drawer",
       "Clover_12Lock",
       {"Clover_12Lock/PanelLock/Switch_2", "Clover_12Lock/PanelLock/Switch_5",
        "Clover_12Lock/PanelLock/Switch_12"},
       Switches,
       "000000000000"},
  };
  M_Data& data = *M_Data::instance;
  data.Save_Speak_UnLock("StoryFirst");  // the title offers New Game
  data.Save_OneEvent("FastBonus");       // and no first-start bonus over it
  data.Save_BagItem(0, "Key_Moon");
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));

  // A game in progress: every gimmick turned away from its start, the key selected.
  for (const Gimmick& g : gimmicks) {
    SCOPED_TRACE(g.name);
    Open(g.closeUp);
    ASSERT_EQ(g.look(d()), g.fresh);
    for (const std::string& tap : g.taps) {
      ASSERT_TRUE(d().Tap(kLook + "/" + tap)) << tap;
      d().Advance(0.1);
    }
    EXPECT_NE(g.look(d()), g.fresh);
    Close();
  }
  ASSERT_TRUE(d().Tap("UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel/Slot_0/btn_Item"));
  d().Advance(0.3);
  ASSERT_EQ(Game_BagItem::sssSelectItem, "Key_Moon");

  // Leaving for the title and coming back keeps them, as the game keeps them for the whole run.
  ASSERT_TRUE(d().LoadScene("Title"));
  d().Advance(0.5);
  ASSERT_TRUE(nwtest::LoadGameWithoutOpening(d()));
  for (const Gimmick& g : gimmicks) {
    SCOPED_TRACE(g.name);
    Open(g.closeUp);
    EXPECT_NE(g.look(d()), g.fresh);
    Close();
  }

  NewGameFromTheTitle();
  EXPECT_EQ(Game_BagItem::sssSelectItem, Game_BagItem::kEmpty)
      << "the last game's key must not work the new game's locks";
  for (const Gimmick& g : gimmicks) {
    SCOPED_TRACE(g.name);
    Open(g.closeUp);
    EXPECT_EQ(g.look(d()), g.fresh);
    Close();
  }
}

}  // namespace
