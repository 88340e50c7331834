/*
 * Parks the box at local height kStartY in Awake, then Start launches a coroutine that waits and
 * plays the fall.
 */
#include "treasure/Loading_Takara.h"

#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(Loading_Takara)

void Loading_Takara::Reflect(nw::Reflector& r) {
  r.Field("StartTime", StartTime);
}

void Loading_Takara::Awake() {
  transform().SetLocalPosition({0, kStartY, 0});
}

void Loading_Takara::Start() {
  StartCoroutine(Drop());
}

nw::Co Loading_Takara::Drop() {
  co_await nw::Wait(StartTime);
  nw::Transform& t = transform();
  // Appended steps play in turn: 0.5 s of fall, then three 0.1 s tilts.
  nw::DOSequence()
      .Append(nw::DOLocalMoveY(t, 0, 0.5f))
      .Append(nw::DOLocalRotateZ(t, 5, 0.1f))
      .Append(nw::DOLocalRotateZ(t, -3, 0.1f))
      .Append(nw::DOLocalRotateZ(t, 0, 0.1f));
}
