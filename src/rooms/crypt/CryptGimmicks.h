// The inner crypt's gimmicks: the glass case with its letter keyboard, the three lights and the
// switch inside the case, the picture the unfolded paper is laid on, the number box with three
// wheels, and the bottle of milk in the cold cupboard.
#pragma once
#include <array>
#include <string>

#include "game/RoomTexts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

namespace nw {
class Text;
}  // namespace nw

// The glass case (gimmick 19): four letters typed on its keyboard and Enter raise the glass over
// the light switch. Each letter key is the child "Key_" + letter of `oKeyboard`.
class Obj_Crypt_Glas : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Glas)

 public:
  // The letters of the keyboard, and the code: the number on the empty milk bottle, seen from
  // behind through the glass, reads KWDU.
  static constexpr const char* kLetters = "DEKMNRUW";
  static constexpr std::array<const char*, 4> kCode = {"K", "W", "D", "U"};
  static constexpr float kGlassUpY = 100;
  static constexpr float kGlassSeconds = 0.5f;

  nw::Ref<nw::GameObject> oKeyboard, oKey_Entter, LED_Lock, LED_UnLock, oGlas;
  nw::Ref<nw::GameObject> oDisplay;  // the letters of the entry so far (a text)
  std::string sPs0, sPs1, sPs2, sPs3;
  int KeyCount = 0;
  nw::SoundClip ac_Switch, ac_NestStage;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  // A letter key: the letter is stored while fewer than four have been typed, and its key goes
  // inert until Enter either way.
  void Button_Keyboard(const std::string& str);
  // Checks the four stored letters, then frees every key for a new entry. The stored letters
  // stay: a shorter entry overwrites only its first ones.
  void Button_Enter();

 private:
  void Check();
  void ShowOpen();
  void ShowEntry();
  std::string& Letter(int i);
  nw::Tween move_;
};

// One of the three lights. Each press of the switch that switches on shows the next step of the
// light's colour cycle (cycle A, B or C by `iCode`); the circle mark shows on the cycle's first
// step. Off, the light is dark. Under each light a row of pips, one per step of its own cycle,
// marks the step it shows, so a player sees that every light keeps a cycle of its own.
class Obj_Crypt_Light : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Light)

 public:
  enum Colour { kBlue, kRed, kYellow };
  struct Step {
    bool start;
    Colour colour;
  };

  int iCode = 0;  // 0 cycle A, 1 cycle B, anything else cycle C
  nw::Ref<nw::GameObject> oStart, oBlue, oRed, oYellow;
  nw::Ref<nw::GameObject> oSteps;  // its children, in order: the mark of each step lit
  int iLightA = 0, iLightB = 0, iLightC = 0;

  static const RoomRemark kLooked;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  // The switch pressed: dark, and when it switched on, the next step shown.
  void Switch(bool on);
  // The step the next switching-on shows, and its cycle's length.
  Step Next() const;
  size_t CycleLength() const;

 private:
  int& Position();
};

class Obj_Crypt_LightSwitch : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_LightSwitch)

 public:
  nw::Ref<nw::GameObject> oLightA, oLightB, oLightC, oSwitchOn, oSwitchOff;
  bool bSwitch = true;  // the next press switches on
  nw::SoundClip ac_Switch;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Press();
};

// The bottle of milk in the crypt's cold cupboard: turned round, it shows its other face; full,
// the milk hides the far side of the print, empty it shows through.
class Obj_Crypt_Milk : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Milk)

 public:
  nw::Ref<nw::GameObject> oFront, oBack, oFront_Emptry, oFront_Hull, oBack_Emptry, oBack_Hull;
  bool bReverse = false;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  // The room shows the cupboard empty once the bottle has been taken here.
  void OnDisable() override;
  void Button_Reverse();
};

// The right-hand picture: the unfolded paper laid on it shows where the rings of beads begin and
// which way round they are read.
class Obj_Crypt_Picture_B : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Picture_B)

 public:
  nw::Ref<nw::GameObject> oPaper, btnPaper;
  nw::SoundClip ac_Paper;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void Button_Paper();

 private:
  void ShowPaper();
};

// The number box (gimmick 20): three wheels whose digits the game keeps while it runs; 8-0-7
// opens it, and the key to the roof's treasure box inside is given.
class Obj_Crypt_Box : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Box)

 public:
  static constexpr std::array<int, 3> kCode = {8, 0, 7};
  static constexpr float kOpenAfter = 0.8f;
  static constexpr float kKeyAfter = 0.3f;

  nw::Ref<nw::GameObject> btnA, btnB, btnC, oOpen, oClose;
  int iA = 0, iB = 0, iC = 0;
  nw::SoundClip ac_Switch, ac_NestStage;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Button_A() { Turn(iA); }
  void Button_B() { Turn(iB); }
  void Button_C() { Turn(iC); }
  void KeyCheck();

 private:
  void Turn(int& digit);
  void Check();
  void ShowDigits();
  void ShowOpen();
  nw::Co Open();
  void GiveKey();
};

// A wheel of the number box: its digit shifts while the wheel is pressed.
class Obj_Crypt_Box_Button : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Box_Button)

 public:
  void Reflect(nw::Reflector& r) override;
  void PushDown();
  void PushUp();

 private:
  void MoveText(float y);
};
