/*
 * Awake adds an event trigger to the object and hooks the pointer methods onto it. A press scales
 * the object down to 0.95; leaving or releasing runs Spring. Both effects share feedback_, which
 * is killed before a new tween is stored, so a press during a bounce replaces it instead of
 * competing with it for the scale.
 */
#include "ui/ButtonAction.h"

#include "core/M_Audio.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(ButtonAction)

void ButtonAction::Reflect(nw::Reflector& r) {
  r.Field("acPush", acPush);
  r.Method("Action", [this] { Action(); });
  r.Method("PointerClick", [this] { PointerClick(); });
  r.Method("PointerDown", [this] { PointerDown(); });
  r.Method("PointerExit", [this] { PointerExit(); });
  r.Method("PointerUp", [this] { PointerUp(); });
}

void ButtonAction::Awake() {
  button = gameObject().GetComponent<nw::Button>();
  auto* trigger = gameObject().AddComponent<nw::EventTrigger>();
  // Press feedback only: side listeners. The trigger may outlive this component, so each
  // listener checks it is still there.
  nw::Ref<ButtonAction> self(this);
  trigger->onPointerDown.AddSideListener([self] {
    if (self) self->PointerDown();
  });
  trigger->onPointerExit.AddSideListener([self] {
    if (self) self->PointerExit();
  });
  trigger->onPointerUp.AddSideListener([self] {
    if (self) self->PointerUp();
  });
  trigger->onPointerClick.AddSideListener([self] {
    if (self) self->PointerClick();
  });
}

// Also false when the object has no button, so such an object gets no scale feedback.
bool ButtonAction::Interactable() const {
  return button && button->IsInteractable();
}

void ButtonAction::PointerDown() {
  if (!Interactable()) return;
  feedback_.Kill();
  feedback_ = nw::DOScale(transform(), nw::Vec3{0.95f, 0.95f, 1}, 0.1f);
}

void ButtonAction::PointerExit() {
  if (Interactable()) Spring();
}

void ButtonAction::PointerUp() {
  if (!acPush.empty()) M_Audio::Effect(acPush);
  if (Interactable()) Spring();
}

void ButtonAction::Spring() {
  feedback_.Kill();
  nw::Sequence s = nw::DOSequence();
  // Overshoots to 1.05, then settles at 1, in 0.1 s each. The targets are absolute, so the end
  // scale is the same even when the press tween was cut short.
  s.Append(nw::DOScale(transform(), nw::Vec3{1.05f, 1.05f, 1}, 0.1f))
      .Append(nw::DOScale(transform(), nw::Vec3{1, 1, 1}, 0.1f));
  feedback_ = s;
}
