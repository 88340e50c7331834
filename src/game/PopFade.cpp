/*
 * Switches a layer on before fading it in, and off only when its fade-out completes.
 */
#include "game/PopFade.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

void FadeGroupIn(nw::CanvasGroup& group, float seconds) {
  nw::DOKill(&group);
  group.gameObject().SetActive(true);
  group.alpha = 0;
  nw::DOFade(group, 1, seconds);
}

void FadeGroupOut(nw::CanvasGroup& group, float seconds) {
  nw::DOKill(&group);
  // The callback runs after this function has returned, so it must check that the layer still
  // exists.
  nw::Ref<nw::GameObject> layer(&group.gameObject());
  nw::DOFade(group, 0, seconds).OnComplete([layer] {
    if (layer) layer->SetActive(false);
  });
}
