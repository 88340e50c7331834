// The Clover and Sun rooms played as a player plays them, only by taps on the screen: from the
// house with the Clover door open (as the Moon room leaves it) through the Clover room as far as
// the story lets it go (the record sleeve, the computer's login and desktop, the weather buttons,
// the record drawer with the Sun key and the two empty batteries), and the Sun room up to the Leaf
// key behind the large picture. Each piece is skipped when the save shows it done, so a game
// started again after a kill plays on from where it was.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/M_Audio.h"
#include "scenario/LeafDiaWalk.h"

namespace walk {

inline const std::string kClover = "Asset/HomeView/gr_Clover/btn_RoomZoom";
inline const std::string kSunDoor = "Asset/HomeView/gr_Sun/Lock_Filter";

inline void PlayCloverRoom(Player& p) {
  const std::string record = kClover + "/btn_ObjZoom_B";
  const std::string pcDesk = kClover + "/btn_ObjZoom_A";
  const std::string shelf = kClover + "/btn_ObjZoom_C";
  const std::string look = Player::kLook;
  const std::string pc = look + "/Clover_PC/Screen";
  p.EnterRoom(kClover);
  if (!p.Speak("RoomClover")) {
    EXPECT_EQ(M_Static::NowZoom, "Room");
    p.d().Advance(1);
    p.Shot("12_clover_room");
    EXPECT_FALSE(p.ReadWords().empty()) << "the boy's first words in the room";
    ASSERT_TRUE(p.d().RunUntil([&] { return p.Speak("RoomClover"); }, 5));
  }

  // The record player: the sleeve with the heart carries four digits, and plays its own music.
  if (p.Todo("ViewRecord")) {
    p.TapWhenReady(record);
    p.Shot("13_record_cabinet");
    p.TapWhenReady(record + "/Record");
    EXPECT_TRUE(p.Story("ViewRecord"));
    p.TapWhenReady(look + "/Clover_Record/CaseC");
    p.d().Advance(1);
    EXPECT_EQ(M_Audio::instance->NowBGM, 3);
    EXPECT_EQ(p.d().TextOf(look + "/Clover_Record/CaseC/Jacket/Face/Memo/Text"), "6825");
    p.Shot("14_record_sleeve");
    p.CloseCloseUp();
    EXPECT_EQ(M_Audio::instance->NowBGM, 0) << "the house's music again";
    p.Back();
  }

  // The computer asks for a password; its hint points at the favourite record.
  if (p.Todo("PcLogin")) {
    p.EnterRoom(kClover);
    p.TapWhenReady(pcDesk);
    p.TapWhenReady(pcDesk + "/PC_Login");
    EXPECT_TRUE(p.Story("PcView"));
    p.TapWhenReady(pc + "/Login/btn_Hint");
    EXPECT_EQ(p.d().TextOf(pc + "/Login/PopKeyword/Text"), "お気に入りのレコード");
    p.Shot("15_password_hint");
    p.TapWhenReady(pc + "/Login/PopKeyword/Close");
    p.TapWhenReady(pc + "/Login/PassArea/btn_PassArea");
    for (int digit : {6, 8, 2, 5})
      p.TapWhenReady(pc + "/Login/KeyArea/Keypad/Key_" + std::to_string(digit));
    ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("PcLogin"); }, 2));
    p.d().Advance(0.5);
    EXPECT_FALSE(p.d().IsActive(pc + "/Login"));
    p.Shot("16_desktop");
  } else if (!p.Speak("DiaryReedA")) {
    p.EnterRoom(kClover);
    p.TapWhenReady(pcDesk);
    p.TapWhenReady(pcDesk + "/PC_Desktop");
  }

  // The first diary entry, then the forecast: five days, numbered.
  if (!p.Speak("DiaryReedA")) {
    p.TapWhenReady(pc + "/Desktop/DiaryA");
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"これは、\n住んでいる人の日記かな？"});
    EXPECT_TRUE(p.Speak("DiaryReedA"));
    p.Shot("17_diary_a");
    p.TapWhenReady("Pop/Pop_diary/Close");
    p.TapWhenReady(pc + "/Desktop/Whether");
    p.Shot("18_forecast");
    p.TapWhenReady(pc + "/Desktop/PopWhether/Close");
    p.CloseCloseUp();
    EXPECT_TRUE(p.d().IsActive(pcDesk + "/PC_Desktop")) << "the room shows the desktop now";
    EXPECT_FALSE(p.d().IsActive(pcDesk + "/PC_Login"));
  }

  // A battery by the computer.
  p.PickUp("GetBatteryA_e", kClover, pcDesk, "Battery_A", "Battery_A_e");

  // The weather buttons on the record cabinet's drawer, in the forecast's order.
  if (p.Todo("WhetherUnlock")) {
    p.EnterFurniture(kClover, record);
    p.TapWhenReady(record + "/Drawer");
    p.Shot("19_weather_buttons");
    for (const char* symbol : {"Cloud", "Rain", "Sun", "ThunderCloud", "ThunderCloud"})
      p.TapWhenReady(look + "/Clover_Whether/Drawer/btn_" + symbol);
    EXPECT_TRUE(p.Story("WhetherUnlock"));
    EXPECT_TRUE(p.Story("RecordDrawerUnlock"));
    EXPECT_EQ(p.ReadWords(), std::vector<std::string>{"今、鍵が開いた音がした"});
    p.CloseCloseUp();
  }

  // The drawer opens now, on the Sun key.
  if (p.Todo("GetSunKey")) {
    p.EnterFurniture(kClover, record);
    p.TapWhenReady(record + "/Drawer");
    EXPECT_TRUE(p.d().IsActive(record + "/Drawer/Open"));
    p.TakeTheItem("Key_Sun", "GetSunKey");
    p.Shot("20_record_drawer");
    p.Back();
  }

  // The second battery on the wall shelf.
  p.PickUp("GetBatteryB_e", kClover, shelf, "Battery_B", "Battery_B_e");
  p.ToHouse();
  p.d().Advance(1);
  p.Shot("21_house_after_clover");
}

// The Sun room, from the house level with its key and the two empty batteries in the bag: the
// door, the charger (three minutes on the device clock), the remote with the charged batteries,
// the television's channels and the large picture's colour buttons, up to the Leaf key.
inline void PlaySunRoom(Player& p) {
  const std::string tv = "Asset/HomeView/gr_Sun/Objects/TV";
  const std::string look = Player::kLook;
  const std::string charger = look + "/Sun_BC";
  const std::string chargerFurniture = kSun + "/btn_ObjZoom_D";
  p.ToHouse();
  if (p.Todo("DoorSunOpen")) {
    p.SelectInBag("Key_Sun");
    p.TapWhenReady(kSunDoor + "/Button_Filter");
    EXPECT_TRUE(p.Story("DoorSunOpen"));
  }
  ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive(kSunDoor); }, 5));
  p.EnterRoom(kSun);
  if (!p.Speak("RoomSun")) {
    EXPECT_EQ(p.ReadWords().size(), 4u) << "the first look at the room";
    p.d().Advance(1);
    p.Shot("30_sun_room");
  }

  // Both empty batteries into the charger: it starts, with three minutes to go.
  if (p.Todo("ChargeStart")) {
    p.TapWhenReady(chargerFurniture);
    p.Shot("31_charger_furniture");
    p.TapWhenReady(chargerFurniture + "/Charger");
    for (const auto& [battery, slot] :
         {std::pair{"Battery_A_e", "Slot_L"}, {"Battery_B_e", "Slot_R"}})
      if (p.Has(battery)) {
        p.SelectInBag(battery);
        p.TapWhenReady(charger + "/Charger/" + slot);
      }
    EXPECT_TRUE(p.Story("ChargeStart"));
    const std::string left = p.d().TextOf(charger + "/Hukidashi/Timer");
    EXPECT_TRUE(left == "3:00" || left == "2:59") << left;
    p.Shot("32_charging");
    p.CloseCloseUp();
    p.Shot("33_charging_room");
    EXPECT_TRUE(p.d().IsActive("Asset/HomeView/gr_Sun/Objects/Hukidashi/Bubble"));
    // The coin tab slides into the header a few seconds after the charge started.
    nw::Transform& tab = p.d().Find("UI/SafeArea/Header/WanCoin/btn_WanCoinTab")->transform();
    EXPECT_TRUE(p.d().RunUntil([&] { return tab.localPosition().x < 1; }, 15));
    p.d().Advance(0.5);
    p.Shot("34_coin_tab");
    p.d().Advance(170);
    EXPECT_TRUE(p.Story("ChargeEnd"));
    EXPECT_FALSE(p.d().IsActive("Asset/HomeView/gr_Sun/Objects/Hukidashi/Bubble"));
    EXPECT_TRUE(p.d().IsActive("Asset/HomeView/gr_Sun/Objects/Hukidashi/LED_Green"));
    p.Shot("35_charged_room");
  }
  // A game started again during the charge waits for it on the device clock.
  if (!p.Story("ChargeBatteryOutL") || !p.Story("ChargeBatteryOutR")) {
    ASSERT_TRUE(p.d().RunUntil([&] { return p.Story("ChargeEnd"); }, 200));
    p.EnterFurniture(kSun, chargerFurniture);
    p.TapWhenReady(chargerFurniture + "/Charger");
    for (const auto& [flag, slot] :
         {std::pair{"ChargeBatteryOutL", "Slot_L"}, {"ChargeBatteryOutR", "Slot_R"}})
      if (p.Todo(flag)) p.TapWhenReady(charger + "/Charger/" + slot);
    p.Shot("36_charged");
    EXPECT_TRUE(p.Story("ChargeBatteryOutL") && p.Story("ChargeBatteryOutR"));
    p.CloseCloseUp();
    p.Back();
  }

  // The remote: turned over, the cover slid aside, the charged batteries in; turned back, it
  // shows full power and switches the television on.
  const std::string remote = look + "/Sun_RC";
  const std::string remoteFurniture = kSun + "/btn_ObjZoom_A";
  if (p.Todo("PicLUnLock")) {
    p.EnterFurniture(kSun, remoteFurniture);
    p.Shot("37_tv_furniture");
    p.TapWhenReady(remoteFurniture + "/Remote");
    p.Shot("38_remote_front");
    if (p.Todo("RcPowerOn")) {
      p.TapWhenReady(remote + "/btn_Reverse");
      p.TapWhenReady(remote + "/Back/Cover");
      p.Shot("39_remote_back");
      for (const auto& [flag, battery, slot] :
           {std::tuple{"RcCaseL", "Battery_A_h", "Slot_L"}, {"RcCaseR", "Battery_B_h", "Slot_R"}})
        if (p.Todo(flag)) {
          p.SelectInBag(battery);
          p.TapWhenReady(remote + "/Back/" + slot);
        }
      EXPECT_TRUE(p.Story("RcCaseL") && p.Story("RcCaseR"));
      p.Shot("40_remote_batteries");
      p.TapWhenReady(remote + "/btn_Reverse");
      EXPECT_TRUE(p.Story("RcPowerOn"));
      p.Shot("41_remote_powered");
    }
    p.TapWhenReady(remote + "/Front/btn_Power");
    EXPECT_TRUE(p.d().IsActive(tv));
    // Each channel shows a colour with its own mark: 1 green, 2 yellow, 3 red; 4 the dog
    // picture lifted off three buttons.
    for (int ch = 1; ch <= 4; ++ch) {
      p.TapWhenReady(remote + "/Front/btn_" + std::to_string(ch) + "ch");
      EXPECT_TRUE(p.d().IsActive(tv + "/sun_tv_" + std::to_string(ch) + "ch"));
      p.CloseCloseUp();
      p.Shot("42_tv_" + std::to_string(ch) + "ch");
      if (ch < 4) p.TapWhenReady(remoteFurniture + "/Remote");
    }
    p.Back();

    // The large picture lifts off three numbered buttons; set to the channels' colours (1 green,
    // 2 yellow, 3 red) they send it up, and the Leaf key hangs behind it.
    const std::string pictureFurniture = kSun + "/btn_ObjZoom_B";
    const std::string picture = look + "/Sun_Pic_L/Wall";
    p.TapWhenReady(pictureFurniture);
    p.Shot("43_picture_furniture");
    p.TapWhenReady(pictureFurniture + "/Picture");
    p.Shot("44_picture");
    p.TapWhenReady(picture + "/Picture");
    p.d().Advance(1);
    p.Shot("45_picture_lifted");
    for (const auto& [button, taps] : {std::pair{"btn_A", 3}, {"btn_C", 2}})
      for (int i = 0; i < taps; ++i) p.TapWhenReady(picture + "/" + button);
    EXPECT_TRUE(p.Story("PicLUnLock"));
    p.d().Advance(1.2);
    p.Shot("46_picture_solved");
    // Solved, the close-up closes by itself and the room shows the key.
    ASSERT_TRUE(p.d().RunUntil([&] { return !p.d().IsActive(look); }, 3));
    p.d().Advance(0.5);
    p.Shot("47_leaf_key");
  }
  p.PickUp("GetLeafKey", kSun, kSun + "/btn_ObjZoom_B", "Key_Leaf", "Key_Leaf");
  p.ToHouse();
}

}  // namespace walk
