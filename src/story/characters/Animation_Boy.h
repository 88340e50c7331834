// The boy of a character area. After coming in he idles in place, changing his idle pose every
// 10 s. His action codes are the act::kBoy... ones and those of every character (ActionCodes.h).
#pragma once
#include "platform/scene/Reflect.h"
#include "story/characters/Animation_Character.h"

class Animation_Boy : public Animation_Character {
  NW_COMPONENT_BODY(Animation_Boy)

 public:
  // The surprise mark below "boy".
  static constexpr const char* kMarkPath = "zero_Emotion/Emotion_Boy_.Exclamation";

  nw::Ref<nw::GameObject> Boy;
  // The next idle loop opens with the fixed idle pose.
  bool WaitStart = false;
  nw::SoundClip ac_Exclamation;  // the surprise mark's sound

  void Reflect(nw::Reflector& r) override;
  void AniControl(int code) override;
  nw::GameObject* Character() const override { return Boy.get(); }

 private:
  nw::Co Wait();
  nw::Co GetUp_Up();
  // Fades in from nothing (0.6 s, then 0.9 s) playing `state`, then waits `wait` seconds.
  nw::Co Arrive(const char* state, float wait);
  // The door and ladder entries: Arrive, then the idle loop from the fixed idle pose.
  nw::Co Enter(const char* state, float wait);
  nw::Co TensukeLook();
};
