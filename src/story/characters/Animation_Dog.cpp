/*
 * Makes a dog enter and then pace across its area. WalkMove chooses target, direction and
 * duration, and Walk uses them for the tween, the sprite flip and the animation, then repeats.
 * Enter calls WalkMove early just to face the right way, then hands over to StartWalking.
 * AreaSizeX has to be set before the first WalkMove.
 */
#include "story/characters/Animation_Dog.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "story/characters/ActionCodes.h"

void Animation_Dog::AniControl(int code) {
  switch (code) {
    case act::kDogStanding:
      Play("inu_Wait");
      break;
    case act::kDogWalking:
      StartCoroutine(Walk());
      break;
    case act::kDoorIn:
      PutBack();
      StartCoroutine(Enter("inu_Door_In", 0.6f));
      break;
    case act::kLadderIn:
      PutBack();
      StartCoroutine(Enter("inu_Wait", 0));
      break;
    default:
      FadeCode(code);
      break;
  }
}

void Animation_Dog::ObjectHide() {
  // Tweens outlive the deactivated area, so without this the dog would go on sliding while hidden.
  xAni.Kill();
  Animation_Character::ObjectHide();
}

float Animation_Dog::WalkSpeed(float d) {
  d = std::fabs(d);
  if (d > 80) return 4;
  if (d > 70) return 3.5f;
  if (d > 60) return 3;
  if (d > 50) return 2.5f;
  if (d > 40) return 2;
  if (d > 30) return 1.5f;
  if (d > 20) return 1;
  return 0.5f;
}

float Animation_Dog::AreaWidth() const {
  return transform().rect().width;
}

void Animation_Dog::WalkMove() {
  nw::GameObject* dog = Character();
  float x = dog ? dog->transform().localPosition().x : 0;
  // A float between the two bounds, whichever is larger (an area narrower than 30 has its
  // half-width below the 5 units past the centre).
  auto between = [this](float a, float b) {
    return world().random().Range(std::min(a, b), std::max(a, b));
  };
  // The side the dog stands on decides the direction, and exactly 0 counts as the negative side.
  // With AreaSizeX 40, a dog at 30 gets a target between -40 and -5; for -25 the distance is 55
  // and the walk takes 2.5 s.
  if (x > 0) {
    bDirection = false;
    fMove = between(-kMinCross, -AreaSizeX);
  } else {
    bDirection = true;
    fMove = between(kMinCross, AreaSizeX);
  }
  fMoveSpeed = WalkSpeed(x - fMove);
}

nw::Co Animation_Dog::Walk() {
  while (true) {
    // A new sequence for every walk, kept in the field so that ObjectHide can stop the current
    // one.
    xAni = nw::DOSequence();
    // Must come before the flip and the tween, which read the values it sets.
    WalkMove();
    SetFlip(bDirection);
    Play("inu_Walk_Y");
    if (nw::GameObject* dog = Character()) {
      nw::Ref<Animation_Dog> self(this);
      xAni.Append(nw::DOLocalMoveX(dog->transform(), fMove, fMoveSpeed).OnComplete([self] {
        if (self) self->Play("inu_Wait");
      }));
    }
    // Counted from the start of the walk.
    co_await nw::Wait(world().random().Range(pace_.waitMin, pace_.waitMax + 1));
    // Uses the direction of the walk just finished; the next WalkMove picks the new one after the
    // 0.2 s turn.
    Play(bDirection ? "inu_Kururi_F" : "inu_Kururi_B");
    co_await nw::Wait(0.2);
  }
}

nw::Co Animation_Dog::Enter(const char* state, float wait) {
  // Only the facing: the dog does not move yet.
  WalkMove();
  // The target chosen here is dropped, as Walk draws a new one. The facing still holds, because
  // the dog has not moved and its side gives the same direction.
  SetFlip(bDirection);
  co_await nw::Wait(0.3);
  FadeTo(1, 0.5f);
  Play(state);
  if (wait > 0) co_await nw::Wait(wait);
  co_await StartWalking();
}

nw::Co Animation_Dog::StartWalking() {
  if (pace_.settle > 0) {
    Play("inu_Wait");
    co_await nw::Wait(pace_.settle);
  }
  // Walk loops without end, so it is started on its own; awaiting it would keep the entry sequence
  // open for as long as the dog walks.
  StartCoroutine(Walk());
}
