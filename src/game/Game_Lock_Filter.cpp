#include "game/Game_Lock_Filter.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "game/Game_BagItem.h"
#include "game/Game_Event.h"
#include "game/Game_Zoom.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

NW_REGISTER_COMPONENT(Game_Lock_Filter)

namespace {
constexpr float kIconShownY = -20;
constexpr float kIconRestY = -26;
// The unlocked door: the lock hops open, then drops this far as it fades; the door then swings
// in until this much of its width shows.
constexpr float kLockHopSeconds = 0.3f;
constexpr float kLockDrop = 30;
constexpr float kLockDropSeconds = 0.6f;
constexpr float kDoorOpenWidth = 0.15f;
constexpr float kDoorSwingSeconds = 1.5f;

void PlaySE(const nw::SoundClip& clip) {
  M_Audio::Effect(clip);
}

nw::Graphic* GraphicOf(nw::GameObject* go) {
  return go ? go->GetComponent<nw::Graphic>() : nullptr;
}
}  // namespace

void Game_Lock_Filter::Reflect(nw::Reflector& r) {
  r.Field("UnLockKeyItem", UnLockKeyItem);
  r.Field("StoryName", StoryName);
  r.Field("ac_DoorLock", ac_DoorLock);
  r.Field("ac_DoorUnLock", ac_DoorUnLock);
  r.Method("TapUnLock", [this] { TapUnLock(); });
  r.Method("DoorDisplay", [this] { DoorDisplay(); });
}

nw::GameObject* Game_Lock_Filter::Child(const char* path) const {
  return gameObject().Find(path);
}

void Game_Lock_Filter::Start() {
  if (Game_Zoom::Story(StoryName)) {
    gameObject().SetActive(false);
    return;
  }
  const bool doorShown = Game_Zoom::Story("DoorMoonOpen");
  if (nw::GameObject* door = Child("Door")) door->SetActive(doorShown);
  if (nw::GameObject* button = Child("Button_Filter")) button->SetActive(doorShown);
}

void Game_Lock_Filter::DoorDisplay() {
  StartCoroutine(DoorDisplaySequence());
}

nw::Co Game_Lock_Filter::DoorDisplaySequence() {
  co_await nw::Wait(2);
  nw::GameObject* door = Child("Door");
  if (door) door->SetActive(true);
  for (nw::Graphic* g : {GraphicOf(door), GraphicOf(Child("Door/Symbol"))}) {
    if (!g) continue;
    g->color = nw::Color{1, 1, 1, 0};
    nw::DOColor(*g, nw::Color::White(), kFadeSeconds);
  }
  co_await nw::Wait(kFadeSeconds);
  if (nw::GameObject* button = Child("Button_Filter")) button->SetActive(true);
}

void Game_Lock_Filter::TapUnLock() {
  if (!UnLockKeyItem.empty() && Game_BagItem::sssSelectItem == UnLockKeyItem) {
    PlaySE(ac_DoorUnLock);
    // The door flag and the key leaving the bag in one step; then the bag panel is redrawn.
    NW_NEED(M_Data::instance);
    M_Data::instance->Save_UseItem(StoryName, UnLockKeyItem);
    NW_NEED(Game_Event::instance);
    Game_Event::instance->BagItemRemove();
    StartCoroutine(UnLockSequence());
    return;
  }
  PlaySE(ac_DoorLock);
  WiggleLock();
}

nw::Co Game_Lock_Filter::UnLockSequence() {
  // No second tap while the door fades.
  if (nw::GameObject* button = Child("Button_Filter")) Game_Zoom::SetButton(button, false);
  NW_CO_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(true);
  if (auto* group = gameObject().GetComponent<nw::CanvasGroup>())
    nw::DOFade(*group, 0, kFadeSeconds);
  for (nw::Graphic* g : {GraphicOf(Child("Door")), GraphicOf(Child("Door/Symbol"))})
    if (g) nw::DOFade(*g, 0, kFadeSeconds);
  OpenDoor();
  co_await nw::Wait(3.5f);
  NW_CO_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(false);
  gameObject().SetActive(false);
}

// While the cover fades the door is seen to open, so the wait reads as the way in opening (over
// a dark room the fading cover alone shows hardly any change): the lock hops open and drops
// away, and the door swings in on its left edge.
void Game_Lock_Filter::OpenDoor() {
  if (nw::GameObject* icon = Child("Door/Icon")) {
    nw::Transform& t = icon->transform();
    wiggle_.Kill();
    wiggle_ = nw::DOSequence();
    wiggle_.Append(nw::DOLocalMoveY(t, kIconShownY, kLockHopSeconds).SetEase(nw::Ease::OutQuad))
        .Append(nw::DOLocalMoveY(t, kIconShownY - kLockDrop, kLockDropSeconds)
                    .SetEase(nw::Ease::InQuad));
    if (nw::Graphic* g = GraphicOf(icon)) {
      wiggle_.Insert(0, nw::DOColor(*g, nw::Color::White(), kLockHopSeconds))
          .Insert(kLockHopSeconds, nw::DOFade(*g, 0, kLockDropSeconds));
    }
  }
  nw::GameObject* door = Child("Door");
  if (!door) return;
  nw::Transform& t = door->transform();
  const nw::Vec3 scale = t.localScale();
  const float width = t.sizeDelta().x;
  const float openX = scale.x * kDoorOpenWidth;
  // The left edge stays put: the centre moves left by half of what the door loses in width.
  const float x = t.localPosition().x - width * (scale.x - openX) / 2;
  swing_.Kill();
  swing_ = nw::DOSequence();
  swing_.AppendInterval(kLockHopSeconds)
      .Append(nw::DOScale(t, nw::Vec3{openX, scale.y, scale.z}, kDoorSwingSeconds)
                  .SetEase(nw::Ease::InOutSine))
      .Join(nw::DOLocalMoveX(t, x, kDoorSwingSeconds).SetEase(nw::Ease::InOutSine));
}

void Game_Lock_Filter::WiggleLock() {
  nw::GameObject* icon = Child("Door/Icon");
  if (!icon) return;
  nw::Transform& t = icon->transform();
  // A tap during a wiggle starts it over from where the lock is.
  wiggle_.Kill();
  wiggle_ = nw::DOSequence();
  wiggle_.Append(nw::DOScale(t, nw::Vec3{1.1f, 0.9f, 1}, 0.2f))
      .Append(nw::DOScale(t, nw::Vec3{0.9f, 1.1f, 1}, 0.2f))
      .Append(nw::DOScale(t, nw::Vec3{1.1f, 0.9f, 1}, 0.2f))
      .Append(nw::DOScale(t, nw::Vec3{1, 1, 1}, 0.2f))
      .Insert(0, nw::DOLocalMoveY(t, kIconShownY, 0.3f))
      .Insert(2, nw::DOLocalMoveY(t, kIconRestY, 0.5f));
  if (nw::Graphic* g = GraphicOf(icon))
    wiggle_.Insert(0, nw::DOColor(*g, nw::Color::White(), 0.3f)).Insert(2, nw::DOFade(*g, 0, 0.5f));
}
