// The prologue scene "xPrologue": the boy walks Vizuda along a path, a mist comes up, the boy
// falls asleep and an old man steps out of the mist. Fifteen beats, each a short timed sequence
// that ends by showing lines in the word bubble; the next beat starts once the player has read
// them (word-and-wait, see PopWord). The last beat fades to black and moves to "Game".
#pragma once
#include <array>

#include "platform/anim/Animator.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "story/StoryBeats.h"

class Event_Prologue : public StoryBeats {
  NW_COMPONENT_BODY(Event_Prologue)

 public:
  static constexpr int kBeatCount = 15;
  static constexpr int kMistCount = 9;
  // Mists 1 to this one are faded out at set-up; the others keep their alpha from the scene.
  static constexpr int kMistsClearedAtStart = 5;
  static constexpr const char* kNextScene = "Game";

  nw::Ref<nw::GameObject> oGround;      // the path, moved left to show walking
  nw::Ref<nw::GameObject> oBlackPanel;  // full-screen black with a canvas group
  nw::Ref<nw::GameObject> oC_Boy, oC_Vizuda, oC_Jii;
  nw::Ref<nw::Animator> aniC_Boy, aniC_Vizuda, aniC_Jii;  // taken from the three characters
  std::array<nw::Ref<nw::GameObject>, kMistCount> oMist;  // oMist1 … oMist9
  nw::Ref<nw::GameObject> grMist;                         // holds the mists
  nw::Ref<nw::GameObject> bgMist;                         // mist over the whole background
  nw::Ref<nw::GameObject> zero_Boy;
  nw::Ref<nw::GameObject> oVizudaShadow;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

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

 protected:
  int BeatCount() const override { return kBeatCount; }
  nw::Co Beat(int i) override;

 private:
  // Vizuda hops and barks; her shadow stays on the ground.
  void BarkHop();
  void FadeMists(int count, float alpha, float seconds);
};
