// What Vizuda and Tensuke share: after coming in, a dog wanders left and right across its area,
// each walk crossing the centre to a point at least 5 units past it, and turns round between
// walks. Its action codes are the act::kDog... ones and those of every character (ActionCodes.h).
// The sprite art faces negative X; the sprite is flipped while the dog walks towards positive X.
#pragma once
#include "platform/time/Tween.h"
#include "story/characters/Animation_Character.h"

class Animation_Dog : public Animation_Character {
 public:
  static constexpr float kMinCross = 5;  // how far past the centre a walk ends, at least

  // Half-width of the walking range: (area width - 20) * 0.5.
  float AreaSizeX = 0;
  float fMove = 0;          // target local X of the current walk
  float fMoveSpeed = 0;     // duration of the current walk, in seconds
  bool bDirection = false;  // the current walk goes towards positive X
  nw::Sequence xAni;        // the tween of the current walk

  void AniControl(int code) override;
  void ObjectHide() override;

  // Duration of a walk over the distance d: 0.5 s up to 20, then 0.5 s more for every 10 started
  // (every bound strict), 4 s above 80.
  static float WalkSpeed(float d);
  // Picks the next walk from the dog's current local X.
  void WalkMove();
  // The area's width.
  float AreaWidth() const;

 protected:
  struct Pace {
    int waitMin, waitMax;  // whole seconds between the starts of two walks, both included
    float settle;          // seconds standing after coming in, before the first walk
  };
  explicit Animation_Dog(Pace pace) : pace_(pace) {}

 private:
  nw::Co Walk();
  // In through the door (code 5: "inu_Door_In", 0.6 s) or up the ladder (code 6: "inu_Wait", no
  // wait): face the first walk, fade in playing `state`, wait, then walk.
  nw::Co Enter(const char* state, float wait);
  // The first walk once a dog has come in: at once, or after standing for `settle` seconds.
  nw::Co StartWalking();
  Pace pace_;
};
