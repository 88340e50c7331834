/*
 * Keeps one panel across scene loads and slides it in from x 400 to 0, then on to -400.
 * TransitionOpen notes the active scene's name, and Update closes the panel once that name
 * differs. When a load is refused the name stays the same, so SceneMove::LoadOrUncover closes it
 * instead.
 */
#include "scenes/TransitionMove.h"

#include "core/M_Static.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"

void TransitionMove::Reflect(nw::Reflector& r) {
  r.Field("TransitionPanel", TransitionPanel);
}

void TransitionMove::Awake() {
  instance = this;
  world().DontDestroyOnLoad(&gameObject());
}

void TransitionMove::OnDestroy() {
  // Another object may have taken over instance since; its entry must not be cleared.
  if (instance == this) instance = nullptr;
}

void TransitionMove::Update() {
  if (TransitionSwitc && world().activeScene() != SceneName) TransitionClose();
}

void TransitionMove::Cover() {
  NW_NEED(instance);
  instance->TransitionOpen();
}

void TransitionMove::TransitionOpen() {
  SceneName = world().activeScene();
  TransitionSwitc = true;
  nw::GameObject* panel = TransitionPanel.get();
  if (!panel) return;
  panel->SetActive(true);
  // Stops a slide-out still in progress, which would pull against the new slide and deactivate the
  // panel at its end.
  nw::DOKill(&panel->transform());
  panel->transform().SetLocalPosition({400, 0, 0});
  nw::DOLocalMoveX(panel->transform(), 0, 0.25f);
}

void TransitionMove::TransitionClose() {
  M_Static::NowScene = world().activeScene();
  TransitionSwitc = false;
  nw::GameObject* panel = TransitionPanel.get();
  if (!panel) return;
  nw::Ref<nw::GameObject> ref(panel);
  nw::DOKill(&panel->transform());
  nw::DOLocalMoveX(panel->transform(), -400, 0.25f).SetDelay(0.3f).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
}

NW_REGISTER_COMPONENT(TransitionMove)
