/*
 * Timer, button and script calls meet in AutoMoveScene, which lets one move through and starts the
 * coroutine that covers the screen, waits and loads. LoadOrUncover is the last step, also used by
 * the title: it tells the caller whether the load was accepted. ScenesMoveNextNonT goes round the
 * guard and loads directly.
 */
#include "scenes/SceneMove.h"

#include "core/M_Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "scenes/TransitionMove.h"

NW_REGISTER_COMPONENT(SceneMove)

void SceneMove::Reflect(nw::Reflector& r) {
  r.Field("NextSceneName", NextSceneName);
  r.Field("AutoMoveTime", AutoMoveTime);
  r.Field("SE_Button", SE_Button);
  r.Method("AutoMoveScene", [this] { AutoMoveScene(); });
}

void SceneMove::Start() {
  // A timed move returns before the button is wired; exactly 0.5 still means the button.
  if (AutoMoveTime > 0.5f) {
    Invoke("AutoMoveScene", AutoMoveTime);
    return;
  }
  auto* button = gameObject().GetComponent<nw::Button>();
  if (!button) return;
  nw::Ref<SceneMove> self(this);
  button->onClick.AddListener([self] {
    if (self) self->AutoMoveScene();
  });
}

void SceneMove::AutoMoveScene() {
  if (moving_) return;
  moving_ = true;
  StartCoroutine(MoveSceneSystem());
}

void SceneMove::ScenesMoveNext(const std::string& str) {
  NextSceneName = str;
  AutoMoveScene();
}

void SceneMove::ScenesMoveNextNonT(const std::string& str) {
  NextSceneName = str;
  world().LoadScene(NextSceneName);
}

nw::Co SceneMove::MoveSceneSystem() {
  if (!SE_Button.empty()) M_Audio::Effect(SE_Button);
  TransitionMove::Cover();
  co_await nw::Wait(1);
  // A refused load lifts the guard, so the move can be tried again.
  if (!LoadOrUncover(NextSceneName)) moving_ = false;
}

bool SceneMove::LoadOrUncover(const std::string& name) {
  if (nw::TheWorld().LoadScene(name)) return true;
  TransitionMove* transition = TransitionMove::instance;
  if (transition && transition->TransitionSwitc) transition->TransitionClose();
  return false;
}
