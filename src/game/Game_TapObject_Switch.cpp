/*
 * Gives a tapped object one of two reactions, picked in Awake from Open_Type: a toggle between an
 * open and a closed look, or a short wiggle of one part. The toggle keeps its state in onoff and
 * is the one that asks Locked; the wiggle works from the resting pose that Awake stores.
 */
#include "game/Game_TapObject_Switch.h"

#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(Game_TapObject_Switch)

namespace {
constexpr float kHop = 2;      // local units up
constexpr float kTilt = 5;     // degrees
constexpr float kMove = 0.1f;  // seconds each way
constexpr float kHold = 0.3f;  // seconds at the top
}  // namespace

void Game_TapObject_Switch::Reflect(nw::Reflector& r) {
  r.Enum("Open_Type", Open_Type, {{"Up", Animation_Type::Up}, {"Change", Animation_Type::Change}});
  r.Field("UnLockStoryName", UnLockStoryName);
  r.Field("DisplayON", DisplayON);
  r.Field("DisplayOFF", DisplayOFF);
  r.Field("LockImage", LockImage);
  r.Field("ac_Drawer", ac_Drawer);
  r.Method("Push_ActionChange", [this] { Push_ActionChange(); });
  r.Method("Push_ActionUp", [this] { Push_ActionUp(); });
}

void Game_TapObject_Switch::Awake() {
  if (Open_Type == Animation_Type::Change) {
    tapobj::OnOwnClick(*this, [this] { Push_ActionChange(); });
    tapobj::SetShown(DisplayON, false);
    // Hidden as well, so the closed look first appears when the container is shut again.
    tapobj::SetShown(DisplayOFF, false);
  } else {
    tapobj::OnOwnClick(*this, [this] { Push_ActionUp(); });
  }
  if (DisplayON) {
    restPos_ = DisplayON->transform().localPosition();
    restRot_ = DisplayON->transform().localEulerZ();
  }
}

void Game_TapObject_Switch::Start() {
  if (!UnLockStoryName.empty() && tapobj::StoryFlag(UnLockStoryName))
    tapobj::SetShown(LockImage, false);
}

// Asks for the flag at each call, so a lock opened during play counts from the next tap on.
bool Game_TapObject_Switch::Locked() const {
  return !UnLockStoryName.empty() && !tapobj::StoryFlag(UnLockStoryName);
}

void Game_TapObject_Switch::Push_ActionChange() {
  if (Locked()) return;
  tapobj::PlaySE(ac_Drawer);
  // Both lines use the state before the flip: with onoff false, DisplayON is shown and DisplayOFF
  // hidden, and then onoff becomes true.
  tapobj::SetShown(DisplayON, !onoff);
  tapobj::SetShown(DisplayOFF, onoff);
  onoff = !onoff;
}

void Game_TapObject_Switch::Push_ActionUp() {
  tapobj::PlaySE(ac_Drawer);
  if (!DisplayON) return;
  // The wiggle is relative to where the part rests, so a tap during a wiggle starts it over
  // without drifting.
  nw::Transform& t = DisplayON->transform();
  xAni.Kill();
  t.SetLocalPosition(restPos_);
  t.SetLocalEulerZ(restRot_);
  xAni = nw::DOSequence();
  // Each Join runs beside the Append before it: 0.1 s up and tilted, 0.3 s held, 0.1 s back, 0.5 s
  // in all.
  xAni.Append(nw::DOLocalMoveY(t, restPos_.y + kHop, kMove))
      .Join(nw::DOLocalRotateZ(t, restRot_ + kTilt, kMove))
      .AppendInterval(kHold)
      .Append(nw::DOLocalMoveY(t, restPos_.y, kMove))
      .Join(nw::DOLocalRotateZ(t, restRot_, kMove));
}
