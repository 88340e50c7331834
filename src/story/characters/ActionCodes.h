// The action codes of the character controllers, named once. Doors, zooms, rooms and events pass
// them to AniControl(code) of the boy, Vizuda and Tensuke (and of the treasure hunt's Vizuda); the
// numbers are the game's own. A controller that does not know a code does nothing with it.
#pragma once

namespace act {

enum Code : int {
  // Every character.
  kDoorIn = 5,    // back to the start position, in through the door
  kLadderIn = 6,  // back, in by the ladder
  kFadeOut = 90,  // the sprite fades out over 0.3 s
  kFadeIn = 91,   // it fades in over 0.5 s
  // The boy only.
  kBoyAsleep = 1,       // lying asleep ("boy_Yoko_a")
  kBoyWaking = 2,       // waking up ("boy_Yoko_b")
  kBoySittingUp = 3,    // sitting up, looking round ("boy_GetUp_a")
  kBoyStandingUp = 4,   // standing up, then idling
  kBoySeesTensuke = 7,  // in through the door, then the surprise at first sight of Tensuke
  kBoyIdle = 80,        // idling, from the fixed idle pose
  // The dogs only.
  kDogStanding = 1,  // "inu_Wait"
  kDogWalking = 2,   // the walk loop
};

}  // namespace act
