/*
 * Moves and scales its own transform between the whole house and one room, keeping the scroll flag
 * and the two buttons in step. Room_Zoom enters through ZoomIn; both ways back meet in BackToHouse
 * and differ in duration and in the action ZoomResetHome first sends to Vizuda.
 */
#include "game/ZoomOut.h"

#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "platform/scene/World.h"
#include "story/characters/ActionCodes.h"
#include "treasure/Animation_Vizuda_treasure.h"

NW_REGISTER_COMPONENT(ZoomOut)

void ZoomOut::Reflect(nw::Reflector& r) {
  r.Field("btn_ZoomOut", btn_ZoomOut);
  r.Field("btn_Zoom", btn_Zoom);
  r.Field("txt_Zoom", txt_Zoom);
  r.Method("Push_ZoomReset", [this] { Push_ZoomReset(); });
  r.Method("ZoomSwitch", [this] { ZoomSwitch(); });
}

void ZoomOut::Awake() {
  // The static references outlive a scene, so rooms of an earlier one are dropped here.
  M_Static::NowRoom.reset();
  M_Static::NowFurniture.reset();
}

void ZoomOut::Start() {
  Label();
}

void ZoomOut::Label() {
  if (txt_Zoom) txt_Zoom->SetText(M_Static::bZoomSwitchTreasure ? "ON" : "OFF");
}

void ZoomOut::ZoomSwitch() {
  M_Static::bZoomSwitchTreasure = !M_Static::bZoomSwitchTreasure;
  Label();
}

void ZoomOut::ZoomIn(float f, float v2_x, float v2_y) {
  if (M_Static::bZoomSwitchTreasure) return;
  Game_Zoom::MoveView(transform(), {v2_x, v2_y, 0}, f, Game_Zoom::kZoomSeconds, move_, zoom_);
  ZoomButtonAni(true);
  // Stops TapScroll from dragging the view while a room fills it; BackToHouse turns it on again.
  M_Static::bTreasureScroll = false;
  if (btn_Zoom) btn_Zoom->gameObject().SetActive(false);
}

void ZoomOut::ZoomButtonAni(bool b) {
  if (!btn_ZoomOut) return;
  // A slide still running is stopped first, or two tweens would pull the button's y in opposite
  // directions.
  back_.Kill();
  back_ = Game_Zoom::MoveY(btn_ZoomOut->transform(), b ? kBackShownY : kBackHiddenY,
                           Game_Zoom::kZoomSeconds);
  btn_ZoomOut->SetEnabled(b);
}

void ZoomOut::BackToHouse(float seconds) {
  if (btn_Zoom) btn_Zoom->gameObject().SetActive(true);
  M_Static::bTreasureScroll = true;
  if (nw::GameObject* room = M_Static::NowRoom.get()) {
    Game_Zoom::SetButton(room, true);
    Game_Zoom::SetChildButtons(room, false);
  }
  ZoomButtonAni(false);
  Game_Zoom::MoveView(transform(), {0, 0, 0}, 1, seconds, move_, zoom_);
}

void ZoomOut::Push_ZoomReset() {
  BackToHouse(Game_Zoom::kZoomSeconds);
}

void ZoomOut::ZoomResetHome(float fSpeed) {
  for (nw::GameObject* area : world().FindGameObjectsWithTag("Character"))
    if (auto* vizuda = area->GetComponent<Animation_Vizuda_treasure>())
      vizuda->AniControl(act::kFadeIn);
  BackToHouse(fSpeed);
}
