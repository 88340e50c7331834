/*
 * Takes a tap on furniture and either passes it to the room or zooms in to scale 5. The parent's
 * button tells which: while it is on, the room is not zoomed yet. TapZoomSend then moves the view
 * through Game_Zoom and records this object in M_Static::NowFurniture.
 */
#include "game/Game_Zoom_Furniture.h"

#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/Game_Zoom_Rooms.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "story/characters/ActionCodes.h"

NW_REGISTER_COMPONENT(Game_Zoom_Furniture)

void Game_Zoom_Furniture::Reflect(nw::Reflector& r) {
  r.Field("v2_Pos", v2_Pos);
  r.Field("oArea_Character", oArea_Character);
  r.Method("ButtonAction", [this] { ButtonAction(); });
}

void Game_Zoom_Furniture::Awake() {
  if (auto* b = gameObject().GetComponent<nw::Button>())
    b->onClick.AddListener([this] { ButtonAction(); });
}

void Game_Zoom_Furniture::ButtonAction() {
  nw::GameObject* room = gameObject().parent();
  if (Game_Zoom::ButtonOn(room)) {
    if (auto* rooms = room->GetComponent<Game_Zoom_Rooms>()) rooms->ButtonAction();
    return;
  }
  TapZoomSend();
}

void Game_Zoom_Furniture::TapZoomSend() {
  M_Static::NowZoom = "Furniture";
  // NowFurniture outlives the way back out, so this may be the same furniture again. Resetting it
  // first lets the calls below leave its button off and its tap objects on.
  if (nw::GameObject* before = M_Static::NowFurniture.get()) {
    Game_Zoom::SetButton(before, true);
    Game_Zoom::SetChildButtons(before, false);
  }
  if (Game_Zoom* zoom = Game_Zoom::Find(world()))
    zoom->ZoomIn(Game_Zoom::kFurnitureScale, v2_Pos.x, v2_Pos.y);
  Game_Zoom::SetButton(&gameObject(), false);
  ItemShowSwitch(true);
  Game_Zoom::CharacterCode(oArea_Character.get(), act::kFadeOut);
  M_Static::NowFurniture = &gameObject();
}

void Game_Zoom_Furniture::ItemShowSwitch(bool b) {
  Game_Zoom::SetChildButtons(&gameObject(), b);
}
