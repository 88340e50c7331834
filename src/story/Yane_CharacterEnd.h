// The roof ending: it starts when the escape through the roof window activates the event
// character area "Event_Character" of the roof room, which carries it. The event characters take
// the place of the room's own; the boy says goodbye to Tensuke, who whimpers, Vizuda cheers him
// up, and the boy and Vizuda leave through the window. A jingle, the screen turns white, and the
// credits "xEndRoll" are loaded. Nine beats on the word-and-wait advance; it saves nothing
// ("EscapeHouse" is already saved when it starts).
#pragma once
#include <array>

#include "platform/anim/Animator.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "story/StoryBeats.h"

class Yane_CharacterEnd : public CastBeats {
  NW_COMPONENT_BODY(Yane_CharacterEnd)

 public:
  static constexpr int kBeatCount = 9;
  static constexpr const char* kNextScene = "xEndRoll";
  static constexpr const char* kWhitePanel = "Event_Asset/Event_BlackPanel";
  // The pack the boy puts on, drawn over him (under the boy's "Defo").
  static constexpr const char* kParachute = "Defo/Parachute";
  // The way out: up to the window sill, the boy climbing and Vizuda jumping after him.
  static constexpr float kSillY = 22;
  static constexpr float kClimbSeconds = 0.8f;
  static constexpr float kJumpSeconds = 0.4f;

  nw::Ref<nw::GameObject> Area_Character;   // the roof room's own character area
  nw::Ref<nw::GameObject> Event_Character;  // the event area, with the three controllers
  // oBoy, oVizuda and oTensuke are its "boy", "vizuda" and "tensuke"; aniBoy … their animators.
  nw::SoundClip ac_EndJingle, ac_cun;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;

  // The room's characters fade out, the event's fade in (action codes 90 and 91).
  void HideCharacter();
  void ShowCharacter();
  nw::GameObject* Parachute() const;

  nw::Co StartAnimation0();
  nw::Co StartAnimation1();
  nw::Co StartAnimation2();
  nw::Co StartAnimation3();
  nw::Co StartAnimation4();
  nw::Co StartAnimation5();
  nw::Co StartAnimation6();
  nw::Co StartAnimation7();
  nw::Co StartAnimation8();

 protected:
  int BeatCount() const override { return kBeatCount; }
  nw::Co Beat(int i) override;

 private:
  std::array<nw::GameObject*, 3> Characters() const;
  void FadeMusicOut();
  void RaiseBlock();
  void TurnWhite();
};
