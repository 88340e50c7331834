// A lock opened by using an item: with UnLockItem selected in the bag, a tap opens it (the lock's
// picture goes, an optional "opened" picture shows for a second), sets UnLockStoryName and uses
// the item up. Any other item, or none, gets LockWord.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"

class Game_TapObject_UnLock : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_UnLock)

 public:
  std::string UnLockItem;
  std::string UnLockStoryName;
  nw::Ref<nw::GameObject> LockImage;
  nw::Ref<nw::GameObject> UnLockImage;  // optional
  nw::SoundClip ac_Unlock;              // optional
  std::string LockWord;                 // empty: no remark
  std::string UnLockWord;               // empty: no remark

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  void Push_UnLock();

 private:
  nw::Sequence unlockAni_;
};
