/*
 * Fills a progress bar from 0 to 1 once and then deactivates its own object. Apart from that,
 * FilterPanel slides the panel: in to x 0, after which the object "Event" is asked to retry the
 * game, or out to x -200, after which the panel is deactivated.
 */
#include "scenes/Loading_Event.h"

#include "platform/scene/World.h"
#include "platform/time/Tween.h"

void Loading_Event::Reflect(nw::Reflector& r) {
  r.Field("slider", slider);
  r.Field("Box1", Box1);
  r.Field("Box2", Box2);
  r.Field("Box3", Box3);
  r.Method("FilterPanelOn", [this] { FilterPanel(true); });
  r.Method("FilterPanelOff", [this] { FilterPanel(false); });
}

void Loading_Event::Awake() {
  if (slider) slider->SetValue(0);
}

void Loading_Event::Start() {
  if (!slider) return;
  nw::Ref<nw::GameObject> self(&gameObject());
  nw::DOValue(*slider, 1, 8).OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

void Loading_Event::FilterPanel(bool b) {
  nw::Ref<nw::GameObject> self(&gameObject());
  if (b) {
    for (auto* box : {Box1.get(), Box2.get(), Box3.get()})
      if (box) box->SetActive(false);
    if (slider) slider->SetValue(0);
    nw::DOLocalMoveX(transform(), 0, 0.3f).OnComplete([this, self] {
      if (!self) return;
      // The loop stops at the first component that accepts RetryGame, so one retry is started even
      // if several could answer.
      if (nw::GameObject* ev = world().Find("Event"))
        for (auto& c : ev->components())
          if (c->CallMethod("RetryGame")) break;
    });
  } else {
    nw::DOLocalMoveX(transform(), -200, 0.3f).OnComplete([self] {
      if (self) self->SetActive(false);
    });
  }
}

NW_REGISTER_COMPONENT(Loading_Event)
