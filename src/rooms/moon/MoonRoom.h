// The Moon room, where the boy wakes: the wooden box with four symbol buttons (its close-up and
// its look in the room), the memo on the wall, and the locked door to the rest of the house.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/Names.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

// The marks of one button sequence: three different buttons in order, the fourth in neither
// place. A wrong press clears the marks without counting as a new start.
struct MoonBoxSequence {
  std::array<int, 3> answer;
  // Returns true when the press completes the sequence.
  static bool Press(const std::array<int, 3>& answer, int i, bool& select1, bool& select2);
};

inline constexpr std::array<int, 3> kMoonBoxFirst = {1, 3, 4};
inline constexpr std::array<int, 3> kMoonBoxSecond = {3, 4, 2};

class Obj_MoonBox : public nw::Component {
  NW_COMPONENT_BODY(Obj_MoonBox)

 public:
  static constexpr const char* kMiniBoxPath = "Asset/HomeView/gr_Moon/Objects/Box";
  static constexpr float kGiveDelay = 0.3f;

  nw::Ref<nw::GameObject> Close, Open, Sub;
  bool Select_1 = false, Select_2 = false;
  nw::Ref<nw::GameObject> miniBox;
  int Mode = 0;  // 0 buttons only click, 1 first sequence, 2 second sequence
  nw::SoundClip ac_Button, ac_Open, ac_Side;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void Push_Buttons(int i);
  // The second sequence is solved (also re-offered when the stone was not taken last time).
  void GetCheck();

 private:
  void FirstSolved();
  void GiveCloverKey();
  nw::Co GiveStone();
};

class Obj_MoonBox_mini : public nw::Component {
  NW_COMPONENT_BODY(Obj_MoonBox_mini)

 public:
  nw::Ref<nw::GameObject> Open, Sub;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
};

class Obj_Moon_Memo : public nw::Component {
  NW_COMPONENT_BODY(Obj_Moon_Memo)

 public:
  nw::Ref<nw::GameObject> oMemo_F, oMemo_B;
  bool bMemo = false;
  nw::SoundClip ac_Memo;

  void Reflect(nw::Reflector& r) override;
  void Action_TapMemo();
};

class Obj_MoonDoor : public nw::Component {
  NW_COMPONENT_BODY(Obj_MoonDoor)

 public:
  static constexpr const char* kAreaCharacter = "Asset/HomeView/gr_Moon/Area_Character";

  std::string StoryName = names::Story("DoorMoonOpen").str();
  std::string UnLockItem = names::Item("Key_Moon").str();
  nw::SoundClip ac_NextStage, ac_Lock;
  // The door itself (optional): it swings open as the house opens and then stands open, seen so
  // from the house and from inside the room alike.
  nw::Ref<nw::Animator> aDoor;
  nw::SoundClip ac_DoorOpen;
  nw::Ref<nw::GameObject> go_Gacha;
  int NowWord = 0;
  bool BackActionWait = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void Push_UnLock();
  void BackAction();

 private:
  void SendWord(std::vector<std::string> lines);
  nw::Co Opening();
};
