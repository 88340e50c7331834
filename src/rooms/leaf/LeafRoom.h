// The Leaf room, dark until its fireplace is lit: the room's look (darkness, fire, the open box),
// the fireplace that the match lights, the blue box with three symbol wheels, and the row of four
// colour buttons that unlocks the cupboard holding the Dia key.
#pragma once
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

namespace nw {
class World;
}  // namespace nw

class Map_Leaf : public nw::Component {
  NW_COMPONENT_BODY(Map_Leaf)

 public:
  static constexpr const char* kPath = "Asset/HomeView/gr_Leaf/btn_RoomZoom";

  nw::Ref<nw::GameObject> oFire, oBlack, oBoxOpen;
  // The cupboard door shut by the colour lock; gone once the colour buttons have opened it.
  nw::Ref<nw::GameObject> oColorLock;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  // Shows the room as the story flags have it: lit or dark, the box open or shut, the cupboard
  // locked or open. The box and colour close-ups call it when they close.
  void ReloadMap();
  void SetStart() { ReloadMap(); }
  // The room's controller in the running scene, told to refresh.
  static void Reload(nw::World& world);
};

// The hearth in the fireplace's zoomed view: with the match selected it lights the fire, and the
// room's darkness lifts.
class Obj_Reaf_Danro : public nw::Component {
  NW_COMPONENT_BODY(Obj_Reaf_Danro)

 public:
  static constexpr float kFireFade = 3;
  static constexpr float kFilterAfter = 1.5f;
  static constexpr float kFilterFade = 3;

  nw::Ref<nw::GameObject> DanroFire, DanroFilter;
  nw::SoundClip ac_Fire, ac_NextStage;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void Push_Danro();

 private:
  nw::Co FireSequence();
};

// The value of a symbol wheel after one turn: 0 to 9, then round again.
inline int NextLeafMark(int v) {
  return (v + 1) % 10;
}

class Obj_Reaf_Box : public nw::Component {
  NW_COMPONENT_BODY(Obj_Reaf_Box)

 public:
  static constexpr std::array<int, 3> kAnswer = {2, 7, 8};
  static constexpr float kLidX = 80;
  static constexpr float kLidAfter = 0.8f;
  static constexpr float kLidSeconds = 0.8f;

  int iBtnA = 0, iBtnB = 0, iBtnC = 0;
  nw::Ref<nw::GameObject> oBoxLid;
  nw::SoundClip ac_Switch, ac_NestStage;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void Push_ButtonA() { Turn(iBtnA); }
  void Push_ButtonB() { Turn(iBtnB); }
  void Push_ButtonC() { Turn(iBtnC); }

 private:
  void Turn(int& wheel);
  void Check();
  nw::Co Open();
  bool saidTooDark_ = false;  // the dark remark, once each time the box is looked at
};

// One wheel's picture: each tap shows the next of the ten symbols ("leaf_mark_<v>_" in the
// folder `spritestlas`), in step with the box's value for the wheel.
class Obj_Reaf_Box_Button : public nw::Component {
  NW_COMPONENT_BODY(Obj_Reaf_Box_Button)

 public:
  std::string spritestlas;
  int iCount = 1;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Push_Mark();
};

class Obj_Leaf_Color : public nw::Component {
  NW_COMPONENT_BODY(Obj_Leaf_Color)

 public:
  // Red 1, Green 2, Blue 3, Yellow 4.
  static constexpr std::array<int, 10> kAnswer = {1, 1, 1, 4, 2, 4, 1, 3, 1, 1};
  static constexpr float kWordAfter = 0.5f;

  nw::SoundClip ac_Switch, ac_NestStage;
  int iCount = 0;

  void Reflect(nw::Reflector& r) override;
  void OnDisable() override;
  void Action_Buttons(const std::string& s);
  // The colour number of a button's name, 0 for a name that is none of the four.
  static int ColorNumber(const std::string& s);
  // One press counted against the answer: true when it completes it (the count then starts
  // over). A wrong press sets the count to 0 without being taken as a new first press.
  static bool Press(int& count, const std::string& s);

 private:
  nw::Co Solved();
};
