// The two pictures of the Sun room, close up. The large dog picture lifts off three hidden
// colour buttons; once the remote has power, the colours the television's channels show move it
// up for good and uncover the Leaf key; the buttons then keep those colours, and the close-up
// closes by itself so the room shows the key. The small flower picture's four petal buttons,
// pressed in the right order once the Dog room is open, slide its frame aside and uncover a dog
// stone.
#pragma once
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

// Colour values of the large picture's buttons: 0 yellow, 1 blue, 2 red, 3 green.
inline constexpr std::array<int, 3> kSunPicLAnswer = {3, 0, 2};
// Petal buttons of the small picture: 0 left, 1 up, 2 right, 3 down.
inline constexpr std::array<int, 5> kSunPicSAnswer = {1, 0, 2, 0, 2};

class Obj_Sun_Pic_L : public nw::Component {
  NW_COMPONENT_BODY(Obj_Sun_Pic_L)

 public:
  nw::Ref<nw::GameObject> oPicture, btnoPicture;
  nw::Ref<nw::GameObject> oButtonA, oButtonB, oButtonC;  // the three colour buttons
  int NoA = 0, NoB = 0, NoC = 0;
  nw::SoundClip ac_Tap, ac_Switch, ac_NestStage;
  // Where the picture stands lifted off the buttons, and moved up for good (the close-up's
  // layout).
  float fLiftY = 30, fOpenY = 140;
  // How long the solved picture stays in view after it has moved up, before the close-up closes.
  static constexpr float kSolvedPause = 0.8f;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Push_ButtonPicture();
  void Push_ButtonColor(int i);

 private:
  void Check();
  // The buttons show the answer and take no more taps.
  void ShowSolved();
  nw::Co CloseWhenShown();
};

// One colour button under the large picture: each click shows the next colour.
class Obj_Sun_Pic_L_Button : public nw::Component {
  NW_COMPONENT_BODY(Obj_Sun_Pic_L_Button)

 public:
  nw::Ref<nw::GameObject> oBule, oRed, oGreen, oYellow;
  int iChenge = 4;  // the colour shown: 1 blue, 2 red, 3 green, 4 yellow

  void Awake() override;
  void Start() override;
  void Push_Color();
  // Shows the colour of a value of the large picture (0 yellow, 1 blue, 2 red, 3 green).
  void ShowValue(int value);

 private:
  void Show();
};

class Obj_Sun_Pic_S : public nw::Component {
  NW_COMPONENT_BODY(Obj_Sun_Pic_S)

 public:
  nw::Ref<nw::GameObject> oPictureFrame;
  int iLoop = 0;  // presses of the answer made so far
  nw::SoundClip ac_Switch, ac_NextStage, ac_Move;
  float fOpenX = 100;  // where the frame stands once slid aside

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void Push_ButtonArrow(int i);

 private:
  void UnLock();
};
