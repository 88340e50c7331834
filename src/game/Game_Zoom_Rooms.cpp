/*
 * Moves the zoom into a room and hands the button states over from the room entered before. Awake
 * darkens the furniture and its contents, and ButtonAction zooms first and then lets a door on the
 * same object bring the characters in. Game_Zoom's back button calls ButtonAction too, to return
 * from furniture.
 */
#include "game/Game_Zoom_Rooms.h"

#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/Game_Zoom_Furniture.h"
#include "game/Obj_Com_Door.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Game_Zoom_Rooms)

void Game_Zoom_Rooms::Reflect(nw::Reflector& r) {
  r.Field("v2_ZoomPos", v2_ZoomPos);
  r.Method("ButtonAction", [this] { ButtonAction(); });
}

void Game_Zoom_Rooms::Awake() {
  if (auto* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { ButtonAction(); });
  // The scene opens on the house level: furniture and what lies in it wait for their zoom.
  for (auto& furniture : gameObject().children()) {
    Game_Zoom::SetButton(furniture.get(), false);
    Game_Zoom::SetChildButtons(furniture.get(), false);
  }
}

void Game_Zoom_Rooms::ButtonAction() {
  if (M_Static::bScrollAction) return;
  TapZoomSend();
  if (auto* door = gameObject().GetComponent<Obj_Com_Door>()) door->ButtonAction();
}

void Game_Zoom_Rooms::TapZoomSend() {
  M_Static::NowZoom = "Room";
  // On the way back from furniture this is the same room, so its reset must run before the lines
  // that switch its furniture on and its own button off.
  if (nw::GameObject* before = M_Static::NowRoom.get()) {
    Game_Zoom::SetButton(before, true);
    for (auto& child : before->children()) {
      Game_Zoom::SetButton(child.get(), false);
      if (auto* furniture = child->GetComponent<Game_Zoom_Furniture>())
        furniture->ItemShowSwitch(false);
      else
        Game_Zoom::SetChildButtons(child.get(), false);
    }
  }
  Game_Zoom::SetChildButtons(&gameObject(), true);
  if (Game_Zoom* zoom = Game_Zoom::Find(world()))
    zoom->ZoomIn(Game_Zoom::kRoomScale, v2_ZoomPos.x, v2_ZoomPos.y);
  Game_Zoom::SetButton(&gameObject(), false);
  M_Static::NowRoom = &gameObject();
}
