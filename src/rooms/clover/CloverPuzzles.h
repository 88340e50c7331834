// The Clover room's other puzzles: the weather buttons on the record cabinet's drawer, the desk
// drawer's twelve switches, and the record player with its four sleeves.
#pragma once
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

namespace nw {
class Button;
}

// The weather symbols as the buttons name them, numbered 1 to 4 in this order.
inline constexpr std::array<const char*, 4> kWeatherSymbols = {"Rain", "ThunderCloud", "Cloud",
                                                               "Sun"};
// Cloud, Rain, Sun, ThunderCloud, ThunderCloud: the forecast on the computer, day by day.
inline constexpr std::array<int, 5> kWeatherAnswer = {3, 1, 4, 2, 2};

class Obj_Clover_Whether : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_Whether)

 public:
  int iCount = 0;
  nw::SoundClip ac_Unlock;

  // Counts one press against the answer: true when it completes it. A wrong press starts over
  // and is not taken as a new first symbol.
  static bool Press(int& count, int symbol);

  void Reflect(nw::Reflector& r) override;
  void Action_Buttons(const std::string& symbol);

 private:
  nw::Co Solved();
};

// The switches that open the desk drawer (numbered from the top, left then right), on.
inline constexpr std::array<int, 6> kDeskSwitchesOn = {2, 4, 5, 8, 10, 11};

// The run-time state of switch n (1 to 11; 12 and any other number are switch 12).
bool& CloverSwitch(int n);

class Obj_Clover_12Lock : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_12Lock)

 public:
  nw::Ref<nw::GameObject> PanelUnlock, PanelLock, Key, KeyAlpha;
  nw::SoundClip ac_Unlock;

  // True when exactly the drawer's switches are on.
  static bool Matches();

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void Action_Buttons(int number);

 private:
  void Check();
  nw::Co Open();
};

class Obj_Clover_12Lock_Buttons : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_12Lock_Buttons)

 public:
  bool bButton = false;
  nw::Button* btn = nullptr;
  nw::PictureName spButtonON, spButtonOFF;
  int iButton = 1;
  nw::SoundClip ac_Switch;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void Push();

 private:
  void ShowState();
};

class Obj_Clover_Record : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_Record)

 public:
  nw::Ref<nw::GameObject> oCaseA, oCaseB, oCaseC, oCaseD;
  int PlayDisk = 0;  // the sleeve playing, 0 none
  float fPosX = 0, fPosY = 0;
  nw::SoundClip ac_Record;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void PlayMusic(int number);

 private:
  nw::GameObject* Case(int number) const;
  void PutBack(int number);
  void TakeOut(int number);
  std::array<nw::Sequence, 4> spin_;
  std::array<nw::Sequence, 5> move_;
};
