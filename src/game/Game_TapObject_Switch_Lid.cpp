/*
 * Swaps two looks and plays a sound at each tap, with onoff telling which one is showing. Nothing
 * is set at load, so the scene itself must start with DisplayON visible.
 */
#include "game/Game_TapObject_Switch_Lid.h"

#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"

NW_REGISTER_COMPONENT(Game_TapObject_Switch_Lid)

void Game_TapObject_Switch_Lid::Reflect(nw::Reflector& r) {
  r.Field("DisplayON", DisplayON);
  r.Field("DisplayOFF", DisplayOFF);
  r.Field("ac_On", ac_On);
  r.Field("ac_Off", ac_Off);
  r.Method("Push_ActionChange", [this] { Push_ActionChange(); });
}

void Game_TapObject_Switch_Lid::Awake() {
  tapobj::OnOwnClick(*this, [this] { Push_ActionChange(); });
}

void Game_TapObject_Switch_Lid::Push_ActionChange() {
  tapobj::SetShown(DisplayON, !onoff);
  tapobj::SetShown(DisplayOFF, onoff);
  // onoff still holds the old state here, so ac_On goes with DisplayON being hidden.
  tapobj::PlaySE(onoff ? ac_On : ac_Off);
  onoff = !onoff;
}
