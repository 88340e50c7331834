/*
 * OnEndDrag raycasts at the release point and compares the click handler found there with its own
 * object before it invokes the button's onClick by hand.
 */
#include "ui/DragAsTap.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"

NW_REGISTER_COMPONENT(DragAsTap)

void DragAsTap::OnEndDrag(const nw::PointerEventData& e) {
  nw::GameObject* over = world().events().Raycast(e.screenPosition);
  // Going on here would run onClick twice for one gesture.
  if (nw::FindHandler(over, Click) == &gameObject()) return;
  auto* button = gameObject().GetComponent<nw::Button>();
  if (!button || !button->IsInteractable()) return;
  button->onClick.Invoke();
}
