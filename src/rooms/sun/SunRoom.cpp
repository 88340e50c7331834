/*
 * Runs a battery charger whose state lives in the save: what each slot holds, whether the charge
 * has started or ended, and the time at which it ends. Filling the second slot starts the charge
 * by saving an end time. The close-up and the room's bubble each have a countdown that works out
 * the time left from the device clock, and either one can save the end of the charge. Closing the
 * close-up makes the bubble and the room controller read the save again. The controller shows
 * keys, stones, moved pictures and batteries from saved values alone, and the helpers in namespace
 * sun serve the other close-ups too.
 */
#include "rooms/sun/SunRoom.h"

#include <algorithm>
#include <chrono>

#include "core/M_Data.h"
#include "economy/Game_WanCoin.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"

NW_REGISTER_COMPONENT(Map_Sun)
NW_REGISTER_COMPONENT(Obj_Sun_BC)
NW_REGISTER_COMPONENT(Ani_Sun_Hukidashi)

using gimmick::SaveStory;
using tapobj::SetShown;
using tapobj::StoryFlag;

namespace {

constexpr const char* kWanCoinPath = "UI/SafeArea/Header/WanCoin";

// One tick of a countdown: writes the time left; true while the charge is still running.
bool ShowTimeLeft(const nw::Ref<nw::Text>& text) {
  // The cast below drops the fraction while the result still counts it: with 0.4 s left the text
  // is "0:00" but the charge is still running, so one more tick follows.
  const double left = sun::ChargeSecondsLeft();
  if (text) text->SetText(sun::CountdownText(static_cast<long long>(left)));
  return left > 0;
}

}  // namespace

namespace sun {

// A negative time counts as zero. 125 gives 125 / 60 = 2 and 125 % 60 = 5, padded to "2:05"; 180
// gives "3:00".
std::string CountdownText(long long seconds) {
  seconds = std::max(0LL, seconds);
  const long long s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

double ChargeSecondsLeft() {
  NW_NEED(M_Data::instance, 0.0);
  const nw::DateTime end = M_Data::instance->Data_ChargeTime();
  const nw::DateTime now = nw::Now();
  // A charge is saved as now plus 180 s, so more than that can only be left if the clock has moved
  // back. With an end at 12:03 and the clock put back to 11:00, the new end is 11:03. It has to be
  // saved, not just returned, or later ticks would stay at 180 until the clock caught up.
  if (end - now > std::chrono::seconds(kChargeSeconds)) {
    // The device clock went back during the charge: the charge ends three minutes from now.
    M_Data::instance->Data_ChargeTime(now + std::chrono::seconds(kChargeSeconds));
    return kChargeSeconds;
  }
  return std::chrono::duration<double>(end - now).count();
}

// A key that was never saved and a slot that was emptied both read as "null", so callers need only
// one test.
std::string Commons(const std::string& key) {
  NW_NEED(M_Data::instance, std::string("null"));
  auto commons = M_Data::instance->Data_Commons();
  auto it = commons.find(key);
  return it == commons.end() ? "null" : it->second;
}

// The charged argument is there for the charger, whose slots keep the uncharged item's name after
// the charge has ended: "Battery_A_e" with true gives the picture "sun/battery_a_h". A name that
// doesn't begin with "Battery_A" is drawn as B.
void ShowBattery(const nw::Ref<nw::GameObject>& slot, const std::string& item, bool charged) {
  nw::GameObject* battery = slot ? slot->Find("Battery") : nullptr;
  if (!battery) return;
  battery->SetActive(item != "null");
  if (item == "null") return;
  charged = charged || item.ends_with("_h");
  const char* letter = item.starts_with("Battery_A") ? "a" : "b";
  if (auto* image = battery->GetComponent<nw::Image>())
    image->sprite = nw::PictureName{std::string("sun/battery_") + letter + (charged ? "_h" : "_e")};
}

// An empty reference, or an object without a button, is passed over.
void SetButton(const nw::Ref<nw::GameObject>& go, bool on) {
  if (auto* b = go ? go->GetComponent<nw::Button>() : nullptr) b->interactable = on;
}

void ReloadRoom(nw::World& world) {
  nw::GameObject* zoom = world.FindByPath(kRoomZoomPath);
  if (auto* map = zoom ? zoom->GetComponent<Map_Sun>() : nullptr) map->ReloadMap();
}

}  // namespace sun

// --- Map_Sun ------------------------------------------------------------------------------------

void Map_Sun::Reflect(nw::Reflector& r) {
  r.Field("Pic_L", Pic_L);
  r.Field("PicS", PicS);
  r.Field("Key_Leaf", Key_Leaf);
  r.Field("StoneB", StoneB);
  r.Field("Dog_Key", Dog_Key);
  r.Field("NeoA", NeoA);
  r.Field("NeoB", NeoB);
  r.Field("oDog_Eat", oDog_Eat);
  r.Field("oDog_Eat_Milk", oDog_Eat_Milk);
  r.Field("v3_PicLOpen", v3_PicLOpen);
  r.Field("v3_PicSOpen", v3_PicSOpen);
  r.Method("ReloadMap", [this] { ReloadMap(); });
  r.Method("DogEat", [this] { DogEat(); });
  r.Method("DogEatMilk", [this] { DogEatMilk(); });
}

void Map_Sun::Start() {
  ReloadMap();
}

// Draws the room from the save, on Start and again whenever a close-up asks for it. A find is
// shown between two flags: with PicLUnLock set and GetLeafKey not yet set the Leaf key is visible,
// and once GetLeafKey is set it is gone.
void Map_Sun::ReloadMap() {
  if (!StoryFlag("PicLUnLock")) {
    SetShown(Key_Leaf, false);
  } else {
    SetShown(Key_Leaf, !StoryFlag("GetLeafKey"));
    if (Pic_L) Pic_L->transform().SetLocalPosition(v3_PicLOpen);
  }
  // While this flag is unset nothing is touched, so the picture and the stone stay as the scene
  // set them up. The same goes for Dog_Key below.
  if (StoryFlag("PicSUnLock")) {
    if (PicS) PicS->transform().SetLocalPosition(v3_PicSOpen);
    SetShown(StoneB, !StoryFlag("GetInuStoneB"));
  }
  if (StoryFlag("FoodUnLock")) SetShown(Dog_Key, !StoryFlag("GetCardKey"));
  // These two follow the charger's slots: each is shown while its slot holds a battery.
  SetShown(NeoA, sun::Commons("BC_Case_L") != "null");
  SetShown(NeoB, sun::Commons("BC_Case_R") != "null");
}

void Map_Sun::DogEat() {
  SetShown(oDog_Eat, true);
}

void Map_Sun::DogEatMilk() {
  SetShown(oDog_Eat_Milk, true);
}

// --- Obj_Sun_BC ---------------------------------------------------------------------------------

struct Obj_Sun_BC::Slot {
  nw::Ref<nw::GameObject> button;
  const char* commons;  // the item in the slot
  names::Story in;      // set when a battery went in
  names::Story out;     // set when the charged battery was taken out
};

void Obj_Sun_BC::Reflect(nw::Reflector& r) {
  r.Field("oBatteryL", oBatteryL);
  r.Field("oBatteryR", oBatteryR);
  r.Field("oLED_Red", oLED_Red);
  r.Field("oLED_Green", oLED_Green);
  r.Field("oHukidashi", oHukidashi);
  r.Field("tTimer", tTimer);
  r.Field("ac_Battery", ac_Battery);
  r.Method("BC_CaseL", [this] { BC_CaseL(); });
  r.Method("BC_CaseR", [this] { BC_CaseR(); });
}

void Obj_Sun_BC::Start() {
  BatteryView();
  const bool ended = StoryFlag("ChargeEnd");
  for (auto [slot, commons, out] :
       {std::tuple{oBatteryL, "BC_Case_L", names::Story("ChargeBatteryOutL")},
        std::tuple{oBatteryR, "BC_Case_R", names::Story("ChargeBatteryOutR")}}) {
    // A filled slot can be tapped only if the charge has ended. An empty one stays open for a
    // battery unless its charged battery has already been taken out, which closes it for good.
    if (sun::Commons(commons) != "null") {
      sun::SetButton(slot, ended);
    } else if (StoryFlag(out)) {
      sun::SetButton(slot, false);
    }
  }
  if (ended) {
    SetShown(oHukidashi, false);
    SetShown(oLED_Green, true);
  } else if (!StoryFlag("ChargeStart")) {
    SetShown(oHukidashi, false);
  } else {
    SetShown(oHukidashi, true);
    countdown_ = StartCoroutine(Countdown());
    SetShown(oLED_Red, true);
  }
}

// The room's bubble has a countdown of its own and learns of a charge started here only when
// ReloadCheck reads the save again. ReloadRoom then brings the batteries seen in the room up to
// date.
void Obj_Sun_BC::OnDisable() {
  if (nw::GameObject* bubble = world().FindByPath(sun::kHukidashiPath))
    if (auto* h = bubble->GetComponent<Ani_Sun_Hukidashi>()) h->ReloadCheck();
  sun::ReloadRoom(world());
}

void Obj_Sun_BC::BC_CaseL() {
  PushSlot({oBatteryL, "BC_Case_L", "ChargeBatteryL", "ChargeBatteryOutL"});
}

void Obj_Sun_BC::BC_CaseR() {
  PushSlot({oBatteryR, "BC_Case_R", "ChargeBatteryR", "ChargeBatteryOutR"});
}

// The saved state picks the case: an empty slot takes an uncharged battery, a filled one gives it
// back after the charge, and during the charge a tap only switches the button off. With one
// battery in and no charge started, a tap on it does nothing.
void Obj_Sun_BC::PushSlot(const Slot& slot) {
  const std::string held = sun::Commons(slot.commons);
  const std::string selected = Game_BagItem::sssSelectItem;
  NW_NEED(M_Data::instance);
  M_Data& data = *M_Data::instance;
  if (held == "null") {
    // Refused before the sound and the save, so a charged battery or any other item leaves no
    // trace.
    if (selected != "Battery_A_e" && selected != "Battery_B_e") return;
    tapobj::PlaySE(ac_Battery);
    bool starts = false;
    {
      // The battery into the slot and out of the bag, and with the second one the charge's start
      // and end time: one step.
      M_Data::Step step;
      data.Save_Commons(slot.commons, selected);
      data.Save_UseItem(slot.in, selected);
      // Read after Save_UseItem has set this slot's flag: the first battery finds one flag set,
      // the second finds both and starts the charge, whichever side was filled first.
      starts = StoryFlag("ChargeBatteryL") && StoryFlag("ChargeBatteryR");
      if (starts) {
        data.Save_Story_UnLock("ChargeStart");
        data.Data_ChargeTime(nw::Now() + std::chrono::seconds(sun::kChargeSeconds));
      }
    }
    BatteryView();
    NW_NEED(Game_Event::instance);
    Game_Event::instance->BagItemRemove();
    // Waits until the step is over, because the countdown reads the end time saved in it.
    if (starts) StartCharge();
    return;
  }
  if (StoryFlag("ChargeEnd")) {
    NW_NEED(Game_Event::instance);
    if (!Game_Event::instance->BagEmptyCheck(false)) return;
    {
      M_Data::Step step;
      // The slot still holds the uncharged name, so this is where the item itself becomes charged:
      // "Battery_A_e" goes into the bag as "Battery_A_h". The out flag saved next keeps the
      // emptied slot closed when the close-up starts again.
      Game_Event::instance->BagItemAdd(held == "Battery_A_e" ? names::Item("Battery_A_h")
                                                             : names::Item("Battery_B_h"));
      data.Save_Story_UnLock(slot.out);
      data.Save_Commons(slot.commons, "null");
    }
    tapobj::PlaySE(ac_Battery);
    BatteryView();
    return;
  }
  // Countdown switches the button on again when the charge ends.
  if (StoryFlag("ChargeStart")) sun::SetButton(slot.button, false);
}

// The batteries look charged once the charge has ended.
void Obj_Sun_BC::BatteryView() {
  const bool charged = StoryFlag("ChargeEnd");
  sun::ShowBattery(oBatteryL, sun::Commons("BC_Case_L"), charged);
  sun::ShowBattery(oBatteryR, sun::Commons("BC_Case_R"), charged);
}

// The charge has been saved as started: the bubble counts down, and the coin tab comes into play.
void Obj_Sun_BC::StartCharge() {
  SetShown(oHukidashi, true);
  // An earlier countdown is stopped first, so that only one writes to the timer text.
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(Countdown());
  if (nw::GameObject* tab = world().FindByPath(kWanCoinPath))
    if (auto* coin = tab->GetComponent<Game_WanCoin>()) coin->ViewWanCoin();
}

// Each tick asks the clock again instead of counting a number down, so late or missed ticks don't
// make the charge longer.
nw::Co Obj_Sun_BC::Countdown() {
  while (ShowTimeLeft(tTimer)) {
    SetShown(oLED_Red, true);
    co_await nw::Wait(1);
  }
  // Saved before BatteryView, which reads this flag to choose the charged pictures.
  SaveStory("ChargeEnd");
  SetShown(oHukidashi, false);
  SetShown(oLED_Green, true);
  SetShown(oLED_Red, false);
  BatteryView();
  // The batteries can be taken out now, without closing the charger first.
  for (const auto& slot : {oBatteryL, oBatteryR})
    if (sun::Commons(slot == oBatteryL ? "BC_Case_L" : "BC_Case_R") != "null")
      sun::SetButton(slot, true);
}

// --- Ani_Sun_Hukidashi --------------------------------------------------------------------------

void Ani_Sun_Hukidashi::Reflect(nw::Reflector& r) {
  r.Field("tTimer", tTimer);
  r.Field("oHukidashi", oHukidashi);
  r.Field("oLED_Red", oLED_Red);
  r.Field("oLED_Green", oLED_Green);
  r.Method("ReloadCheck", [this] { ReloadCheck(); });
}

void Ani_Sun_Hukidashi::Start() {
  ReloadCheck();
}

// Can be called again and again: the running countdown is stopped before the state is read, so
// calls don't pile up countdowns. The three cases are not started, ended and running.
void Ani_Sun_Hukidashi::ReloadCheck() {
  StopCoroutine(countdown_);
  countdown_ = 0;
  if (!StoryFlag("ChargeStart")) {
    SetShown(oHukidashi, false);
  } else if (StoryFlag("ChargeEnd")) {
    SetShown(oLED_Green, true);
    SetShown(oLED_Red, false);
    SetShown(oHukidashi, false);
  } else {
    // Lamp and bubble are set before the countdown starts, so whatever the countdown then shows or
    // hides comes last.
    SetShown(oLED_Red, true);
    SetShown(oHukidashi, true);
    countdown_ = StartCoroutine(Countdown());
  }
}

// Lets the charge end in the room as well, without the close-up. If the end time passed while the
// game was closed, the loop body never runs and the green lamp comes on at once.
nw::Co Ani_Sun_Hukidashi::Countdown() {
  while (ShowTimeLeft(tTimer)) {
    SetShown(oLED_Red, true);
    SetShown(oLED_Green, false);
    co_await nw::Wait(1);
  }
  SetShown(oHukidashi, false);
  SaveStory("ChargeEnd");
  SetShown(oLED_Green, true);
  SetShown(oLED_Red, false);
}
