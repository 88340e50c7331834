#include "game/Game_TapObject_UnLock.h"

#include "core/M_Data.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_TapObject_UnLock)

namespace {
constexpr float kLockGoes = 0.2f;     // seconds after the tap
constexpr float kOpenedShown = 1.0f;  // seconds the "opened" picture stays
}  // namespace

void Game_TapObject_UnLock::Reflect(nw::Reflector& r) {
  r.Field("UnLockItem", UnLockItem);
  r.Field("UnLockStoryName", UnLockStoryName);
  r.Field("LockImage", LockImage);
  r.Field("UnLockImage", UnLockImage);
  r.Field("ac_Unlock", ac_Unlock);
  r.Field("LockWord", LockWord);
  r.Field("UnLockWord", UnLockWord);
  r.Method("Push_UnLock", [this] { Push_UnLock(); });
}

void Game_TapObject_UnLock::Awake() {
  tapobj::OnOwnClick(*this, [this] { Push_UnLock(); });
}

void Game_TapObject_UnLock::Start() {
  if (tapobj::StoryFlag(UnLockStoryName)) tapobj::SetShown(LockImage, false);
}

void Game_TapObject_UnLock::Push_UnLock() {
  if (tapobj::StoryFlag(UnLockStoryName)) return;
  if (UnLockItem.empty() || Game_BagItem::sssSelectItem != UnLockItem) {
    if (!LockWord.empty()) tapobj::SayLine(LockWord);
    return;
  }
  tapobj::PlaySE(ac_Unlock);
  nw::Log("解除した");
  if (!UnLockWord.empty()) tapobj::SayLine(UnLockWord);
  // A tween sequence, not a timed sequence: the lock picture may be this very object, and the
  // opened picture must still go away after it is hidden.
  nw::Ref<nw::GameObject> lock = LockImage;
  nw::Ref<nw::GameObject> opened = UnLockImage;
  unlockAni_.Kill();
  unlockAni_ = nw::DOSequence();
  unlockAni_.AppendInterval(kLockGoes).AppendCallback([lock] { tapobj::SetShown(lock, false); });
  if (opened) {
    unlockAni_.AppendCallback([opened] { tapobj::SetShown(opened, true); })
        .AppendInterval(kOpenedShown)
        .AppendCallback([opened] { tapobj::SetShown(opened, false); });
  }
  // The flag and the item used up in one step; then the bag panel is redrawn.
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_UseItem(UnLockStoryName, UnLockItem);
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemRemove();
}
