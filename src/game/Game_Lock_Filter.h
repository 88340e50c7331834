// The dark cover over a locked room, with the room's locked door on it. Before the start room's
// door is open it shows only the cover; afterwards the door, which opens when the player taps it
// with the room's key selected in the bag.
//
//   Lock_Filter (tag "Lock_Filter", CanvasGroup, Game_Lock_Filter)
//     Door (sprite)  - Symbol (sprite), Icon (sprite: the lock that wiggles)
//     Button_Filter  (button whose click calls TapUnLock)
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

class Game_Lock_Filter : public nw::Component {
  NW_COMPONENT_BODY(Game_Lock_Filter)

 public:
  static constexpr float kFadeSeconds = 3;

  std::string UnLockKeyItem;  // item that opens the door
  std::string StoryName;      // story flag of the open door
  nw::SoundClip ac_DoorLock, ac_DoorUnLock;

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  // Shows the door on the cover (when the start room's door opens).
  void DoorDisplay();
  void TapUnLock();

 private:
  nw::Co DoorDisplaySequence();
  nw::Co UnLockSequence();
  void OpenDoor();
  void WiggleLock();
  nw::GameObject* Child(const char* path) const;
  nw::Sequence wiggle_, swing_;
};
