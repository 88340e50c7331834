/*
 * Turns a tap into a room entry, then passes it on to the door on the same object.
 * M_Static::NowRoom names the last room entered, so the next entry can give that room its own
 * button back and switch off its child buttons.
 */
#include "game/Room_Zoom.h"

#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/Room_Door.h"
#include "game/ZoomOut.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Room_Zoom)

void Room_Zoom::Reflect(nw::Reflector& r) {
  r.Field("v2_ZoomPos", v2_ZoomPos);
  r.Method("ButtonAction", [this] { ButtonAction(); });
  r.Method("ZoomOff", [this] { ZoomOff(); });
}

void Room_Zoom::Awake() {
  if (auto* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { ButtonAction(); });
  Game_Zoom::SetChildButtons(&gameObject(), false);
}

void Room_Zoom::ButtonAction() {
  if (M_Static::bTreasureScrollAction) return;
  TapZoomSend();
  if (auto* door = gameObject().GetComponent<Room_Door>()) door->ButtonAction();
}

void Room_Zoom::TapZoomSend() {
  M_Static::NowZoom = "Room";
  if (nw::GameObject* before = M_Static::NowRoom.get()) {
    Game_Zoom::SetButton(before, true);
    Game_Zoom::SetChildButtons(before, false);
  }
  // If this room is entered twice running, "before" is this same room, so waking its buttons must
  // follow the switching off above.
  ZoomOff();
  if (auto* zoom = world().FindObjectOfType<ZoomOut>())
    zoom->ZoomIn(ZoomOut::kRoomScale, v2_ZoomPos.x, v2_ZoomPos.y);
  Game_Zoom::SetButton(&gameObject(), false);
  M_Static::NowRoom = &gameObject();
}

void Room_Zoom::ZoomOff() {
  Game_Zoom::SetChildButtons(&gameObject(), true);
}
