// The Clover room, the study: its room controller (the computer screen as the room shows it, the
// desk drawer's lock, the notification icon over the computer), and the computer close-up with
// its login screen and its desktop, and the chair in front of the desk.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

namespace nw {
class Text;
}

class Map_Clover : public nw::Component {
  NW_COMPONENT_BODY(Map_Clover)

 public:
  static constexpr const char* kPath = "Asset/HomeView/gr_Clover/btn_RoomZoom";

  nw::Ref<nw::GameObject> PC_Login, PC_Desktop, PC_LockKey, oZero_Info;
  nw::SoundClip ac_Info;
  nw::Sequence xAni;
  bool bAni = true;   // the bounce has not been built since the room was loaded
  bool bInfo = true;  // the notification sound is due

  // The controller of the room in this scene, or nullptr.
  static Map_Clover* Find(nw::World& world);

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void ReloadMap();
  void PcInfo();
  void PC_Display();

 private:
  void PC_Lock();
  void ShowIcon();
  void PuyoAnimation(bool show);
  nw::Co InfoWords();
};

// The four digits of the login, entered on the key pad.
inline constexpr std::array<int, 4> kCloverLoginCode = {6, 8, 2, 5};

class Obj_Clover_PC_Login : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_PC_Login)

 public:
  static constexpr float kPadHiddenX = -250;
  static constexpr float kCheckDelay = 0.2f;

  nw::Ref<nw::GameObject> oDesktop, oLogin;
  nw::Ref<nw::GameObject> oTxtAreaA, oTxtAreaB, oTxtAreaC, oTxtAreaD;
  nw::Ref<nw::GameObject> oPopKeyword, o10keyboard, btn_PassArea;
  nw::Text *tTextA = nullptr, *tTextB = nullptr, *tTextC = nullptr, *tTextD = nullptr;
  int iPass_A = 0, iPass_B = 0, iPass_C = 0, iPass_D = 0;
  int iInputCount = 0;
  nw::SoundClip ac_Keyboard, ac_Login, ac_Click;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  void TapNumberArea();
  void KeyInput(int digit);
  void TapPaswordHint(bool open);
  void Display10Keyboard(bool show);
  void CheckCode();

 private:
  void ResetInput();
  nw::Sequence shake_, pad_, hint_;
  std::vector<nw::Sequence> blink_;
};

class Obj_Clover_PC_Desktop : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_PC_Desktop)

 public:
  static constexpr float kFirstReadingWait = 1.5f;

  nw::Ref<nw::GameObject> oBtnDiaryA, oBtnDiaryB, oBtnDiaryC;
  nw::Ref<nw::GameObject> oBtnDiaryA_Batch, oBtnDiaryB_Batch, oBtnDiaryC_Batch;
  nw::Ref<nw::GameObject> oPopFinder, oPopDiary, oPopPhoto, oPopWhether;
  nw::Ref<nw::GameObject> oPhotoA, oPhotoB, oPhotoC;
  nw::SoundClip ac_Click;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  void ViewFinder(bool open);
  void ViewWhether(bool open);
  void OpenDiary(int index);
  void CloseDiary();
  void OpenPhoto(int index);
  void ClosePhoto();

 private:
  nw::Co FirstReading(int index);
  nw::Sequence finder_, whether_, photo_;
};

class Obj_Clover_PC_Chair : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_PC_Chair)

 public:
  static constexpr float kFadeSeconds = 0.3f;

  nw::Ref<nw::GameObject> oChair;
  bool bChair = true;

  void Reflect(nw::Reflector& r) override;
  void ObjHide(bool show);
};

// The computer's screen in the room: a tap opens the computer close-up. Unlike the close-ups of
// the house's furniture, which close for good once Tensuke is out of his cage, the computer
// stays open to taps then, for the diary entries that come later.
class Obj_Clover_PC_Screen : public nw::Component {
  NW_COMPONENT_BODY(Obj_Clover_PC_Screen)

 public:
  std::string PrefabName = "Clover_PC";
  std::string ViewStoryName;  // saved at the first look

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Push_Action();
};

// The open and close of a window on the computer screen: it grows out of 0.8 while it fades in,
// and shrinks back to 0.8 while it fades out, then goes.
void CloverWindow(nw::GameObject* window, bool open, nw::Sequence& running);
