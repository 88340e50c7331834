#include "game/Obj_Com_DoorOut.h"

#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/TapObjectSupport.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

NW_REGISTER_COMPONENT(Obj_Com_DoorOut)

void Obj_Com_DoorOut::Reflect(nw::Reflector& r) {
  r.Field("ac_DoorOpen", ac_DoorOpen);
  r.Method("ButtonAction", [this] { ButtonAction(); });
}

void Obj_Com_DoorOut::Awake() {
  if (auto* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { ButtonAction(); });
}

void Obj_Com_DoorOut::ButtonAction() {
  // Only from this room's own view: zoomed into a piece of its furniture, the door is behind.
  if (M_Static::NowZoom != "Room" || M_Static::NowRoom.get() != gameObject().parent()) return;
  Game_Zoom* zoom = Game_Zoom::Find(world());
  NW_NEED(zoom);
  auto* door = gameObject().GetComponent<nw::Animator>();
  // A door that stands open for good (the start room's) or is still swinging is left as it is.
  if (door && !door->IsInState("Opened") && !door->IsInState("SwingOpen") &&
      !door->IsInState("Open")) {
    door->speed = 1;
    door->Play("Open", 0, 0);
  }
  tapobj::PlaySE(ac_DoorOpen);
  zoom->Push_ZoomReset();
}
