// Press feedback for a button: it shrinks a little while pressed and springs back when released
// or left, and plays its sound on release. It listens through an event trigger it adds to its
// own object, so the sound plays even while the button is not interactable.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"

class ButtonAction : public nw::Component {
  NW_COMPONENT_BODY(ButtonAction)

 public:
  nw::SoundClip acPush;  // optional
  nw::Ref<nw::Button> button;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void Action() {}
  void PointerClick() {}
  void PointerDown();
  void PointerExit();
  void PointerUp();

 private:
  bool Interactable() const;
  void Spring();
  // Only this behaviour's own scale tween is replaced, never other tweens of the object.
  nw::Tween feedback_;
};
