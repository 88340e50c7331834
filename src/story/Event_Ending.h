// The ending "xEnding": outside the house after the escape. Tensuke runs to the old man, Vizuda
// brings a newspaper more than ten years old, the house turns old and Tensuke and the old man
// are gone; the boy understands, thanks his partner, and the two walk home. Twenty-two beats on
// the word-and-wait advance; beat 7 opens the newspaper and waits for its button
// (Button_Action(8)). The last beat fades to black and moves to "xEnd". It saves nothing.
#pragma once
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "story/StoryBeats.h"

class PopContents_Items;

class Event_Ending : public CastBeats {
  NW_COMPONENT_BODY(Event_Ending)

 public:
  static constexpr int kBeatCount = 22;
  static constexpr int kMusic = 6;
  static constexpr const char* kNextScene = "xEnd";

  nw::Ref<nw::GameObject> oBlackPanel;  // full-screen black with a canvas group
  nw::Ref<nw::GameObject> oGround;      // moved along X to pan the scene
  nw::Ref<nw::GameObject> oHouse, oHouseOld;
  nw::Ref<nw::GameObject> oJii;  // the old man, beside oBoy, oVizuda and oTensuke
  nw::Ref<nw::GameObject> oCloud;
  nw::Ref<nw::ParticleSystem> pFx_kirari;  // sparkles as the house turns old
  nw::Ref<nw::GameObject> Fx_SunShine;
  // The "Defo" child of each character (its sprite, flipped by the beats); their animators are
  // aniBoy … aniJii. Both are found when the controller is created.
  nw::Ref<nw::GameObject> defoBoy, defoVizuda, defoTensuke, defoJii;
  nw::Ref<nw::Animator> aniJii;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Starts beat i at once. Scene buttons call it ("Button_Action8" on the newspaper's).
  void Button_Action(int i);

  nw::Co StartAnimation0();
  nw::Co StartAnimation1();
  nw::Co StartAnimation2();
  nw::Co StartAnimation3();
  nw::Co StartAnimation4();
  nw::Co StartAnimation5();
  nw::Co StartAnimation6();
  nw::Co StartAnimation7();
  nw::Co StartAnimation8();
  nw::Co StartAnimation9();
  nw::Co StartAnimation10();
  nw::Co StartAnimation11();
  nw::Co StartAnimation12();
  nw::Co StartAnimation13();
  nw::Co StartAnimation14();
  nw::Co StartAnimation15();
  nw::Co StartAnimation16();
  nw::Co StartAnimation17();
  nw::Co StartAnimation18();
  nw::Co StartAnimation19();
  nw::Co StartAnimation20();
  nw::Co StartAnimation21();

 protected:
  int BeatCount() const override { return kBeatCount; }
  nw::Co Beat(int i) override;

 private:
  nw::GameObject* Newspaper() const;
  PopContents_Items* NewsPopup() const;
  void OpenNews();
  nw::Co DoubleBark();  // beats 13, 16 and 20
};
