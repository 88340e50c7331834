/*
 * Turns action codes into the boy's poses and timed sequences. Simple codes play one animator
 * state; the entries and the standing up run as coroutines that finish by setting WaitStart and
 * starting the idle loop in Wait. Codes not listed in the switch go to the shared FadeCode.
 * Movement, fades and animator access come from the base class.
 */
#include "story/characters/Animation_Boy.h"

#include "core/M_Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"
#include "story/characters/ActionCodes.h"

NW_REGISTER_COMPONENT(Animation_Boy)

void Animation_Boy::Reflect(nw::Reflector& r) {
  ReflectCharacter(r, "Boy", Boy);
  r.Field("ac_Exclamation", ac_Exclamation);
}

void Animation_Boy::AniControl(int code) {
  switch (code) {
    case act::kBoyAsleep:
      Play("boy_Yoko_a");
      break;
    case act::kBoyWaking:
      Play("boy_Yoko_b");
      break;
    case act::kBoySittingUp:
      Play("boy_GetUp_a");
      break;
    case act::kBoyStandingUp:
      StartCoroutine(GetUp_Up());
      break;
    case act::kDoorIn:
      PutBack();
      StartCoroutine(Enter("boy_Walk_Front", 1));
      break;
    case act::kLadderIn:
      PutBack();
      StartCoroutine(Enter("boy_Action_Ladder", 0.3f));
      break;
    case act::kBoySeesTensuke:
      PutBack();
      StartCoroutine(TensukeLook());
      break;
    case act::kBoyIdle:
      // Set before the loop starts, because the loop reads it at the top of its first pass.
      WaitStart = true;
      StartCoroutine(Wait());
      break;
    default:
      FadeCode(code);
      break;
  }
}

// Runs until the area is deactivated. Starting it while one runs makes two loops; callers start it
// only on an area that runs none.
nw::Co Animation_Boy::Wait() {
  while (true) {
    // The fixed pose holds for 3.5 s and a random one follows. The flag is read once per pass, so
    // setting it during a running loop takes effect only when the current 10 s wait is over.
    if (WaitStart) {
      Play("boy_Wait_b");
      co_await nw::Wait(3.5);
      WaitStart = false;
    }
    // The upper bound is excluded, so r is 0 to 3: "boy_Wait_c" and "boy_Wait_b" come up one time
    // in four each, "boy_Wait_a" half the time.
    int r = world().random().Range(0, 4);
    Play(r == 0 ? "boy_Wait_c" : r == 1 ? "boy_Wait_b" : "boy_Wait_a");
    co_await nw::Wait(10);
  }
}

nw::Co Animation_Boy::GetUp_Up() {
  Play("boy_GetUp_b");
  co_await nw::Wait(2);
  WaitStart = true;
  StartCoroutine(Wait());
}

nw::Co Animation_Boy::Arrive(const char* state, float wait) {
  // Hides him at once and stops a fade still running. The entry state starts only with the
  // fade-in, so its beginning is not lost in the 0.6 s he is invisible.
  SetWhite(0);
  co_await nw::Wait(0.6);
  FadeTo(1, 0.9f);
  Play(state);
  // Counted from the start of the 0.9 s fade. With the door's 1 s he is fully visible before
  // idling; with the ladder's 0.3 s the idle pose starts while he is still fading in.
  co_await nw::Wait(wait);
}

nw::Co Animation_Boy::Enter(const char* state, float wait) {
  co_await Arrive(state, wait);
  WaitStart = true;
  StartCoroutine(Wait());
}

nw::Co Animation_Boy::TensukeLook() {
  nw::GameObject* markObject = Boy ? Boy->Find(kMarkPath) : nullptr;
  // Kept as a Ref because the sequence uses it across long waits; each later use tests it again in
  // case the mark has gone.
  nw::Ref<nw::SpriteRenderer> mark(markObject ? markObject->GetComponent<nw::SpriteRenderer>()
                                              : nullptr);
  co_await Arrive("boy_Walk_Front", 1);

  if (mark) {
    mark->gameObject().SetActive(true);
    nw::DOSequence()
        .Append(nw::DOFade(*mark, 1, 0.3f))
        .Join(nw::DOLocalMoveY(mark->transform(), 5, 0.2f));
  }
  if (ObjDefo) {
    // A little hop, with the mark's sound at its top.
    nw::SoundClip clip = ac_Exclamation;
    // The hop moves "Defo" and not the boy's own object, so his position in the room is untouched.
    // The callback carries its own clip and does not need the component to exist still.
    nw::DOSequence()
        .Append(nw::DOLocalMoveY(ObjDefo->transform(), 3, 0.1f))
        .AppendCallback([clip] { M_Audio::Effect(clip); })
        .Append(nw::DOLocalMoveY(ObjDefo->transform(), 0, 0.1f));
  }
  Play("boy_Action_DogLook");
  // Together with the 10 s wait further down, he keeps the looking pose for 15 s, and the mark is
  // withdrawn after the first 5.
  co_await nw::Wait(5);

  if (mark)
    nw::DOSequence()
        .Append(nw::DOFade(*mark, 0, 0.3f))
        .Join(nw::DOLocalMoveY(mark->transform(), 0, 0.2f));
  co_await nw::Wait(10);

  // Deactivated long after its 0.3 s fade-out has finished, so it does not vanish abruptly.
  if (mark) mark->gameObject().SetActive(false);
  WaitStart = true;
  StartCoroutine(Wait());
}
