// The Sun room: the room controller that shows what has been done there, and the battery charger
// (its close-up and its bubble and lamps as seen in the room). The charge takes three minutes on
// the device's clock, so it also finishes while the game is closed.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

namespace nw {
class GameObject;
class Text;
class World;
}  // namespace nw

namespace sun {

inline constexpr const char* kRoomZoomPath = "Asset/HomeView/gr_Sun/btn_RoomZoom";
inline constexpr const char* kHukidashiPath = "Asset/HomeView/gr_Sun/Objects/Hukidashi";
inline constexpr int kChargeSeconds = 180;

// "m:ss" for the seconds left (whole minutes, then the seconds with two digits).
std::string CountdownText(long long seconds);
// Seconds from now to the saved end of the charge (0 or less: charged); at most the whole charge
// time, so a device clock put back never makes the charge last longer than three minutes.
double ChargeSecondsLeft();
// Calls ReloadMap on the Sun room's controller, if the room is there.
void ReloadRoom(nw::World& world);
// The saved text of a battery slot ("BC_Case_L" ...): the item in it, or "null".
std::string Commons(const std::string& key);
// Shows the battery a slot holds (its child "Battery"): hidden for "null", else the picture of
// that battery, A or B, charged when the item is a charged one or `charged` says it is.
void ShowBattery(const nw::Ref<nw::GameObject>& slot, const std::string& item, bool charged);
// Switches the button of an optional object on or off.
void SetButton(const nw::Ref<nw::GameObject>& go, bool on);

}  // namespace sun

class Map_Sun : public nw::Component {
  NW_COMPONENT_BODY(Map_Sun)

 public:
  nw::Ref<nw::GameObject> Pic_L, PicS, Key_Leaf, StoneB, Dog_Key, NeoA, NeoB;
  nw::Ref<nw::GameObject> oDog_Eat, oDog_Eat_Milk;
  // Where the pictures stand once moved aside (the room's layout).
  nw::Vec3 v3_PicLOpen{0, 0, 0}, v3_PicSOpen{0, 0, 0};

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void ReloadMap();
  void DogEat();
  void DogEatMilk();
};

// The charger close-up: two slot buttons (each with a child "Battery"), a red and a green lamp
// and a bubble with the time left.
class Obj_Sun_BC : public nw::Component {
  NW_COMPONENT_BODY(Obj_Sun_BC)

 public:
  nw::Ref<nw::GameObject> oBatteryL, oBatteryR, oLED_Red, oLED_Green, oHukidashi;
  nw::Ref<nw::Text> tTimer;
  nw::SoundClip ac_Battery;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void BC_CaseL();
  void BC_CaseR();

 private:
  struct Slot;
  void PushSlot(const Slot& slot);
  void BatteryView();
  void StartCharge();
  nw::Co Countdown();
  nw::CoroutineId countdown_ = 0;
};

// The charger's bubble and lamps in the room ("Asset/HomeView/gr_Sun/Objects/Hukidashi").
class Ani_Sun_Hukidashi : public nw::Component {
  NW_COMPONENT_BODY(Ani_Sun_Hukidashi)

 public:
  nw::Ref<nw::Text> tTimer;
  nw::Ref<nw::GameObject> oHukidashi, oLED_Red, oLED_Green;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void ReloadCheck();

 private:
  nw::Co Countdown();
  nw::CoroutineId countdown_ = 0;
};
