/*
 * Brings a room's characters in by the ladder, with the same steps as Obj_Com_Door but no door to
 * animate. A click hides the areas now on show, activates oCharacter and sends kLadderIn to
 * whichever of the three characters it has. Nothing happens if oCharacter is unset or already
 * active.
 */
#include "game/Obj_Com_Lodder.h"

#include "core/M_Static.h"
#include "game/Obj_Com_Door.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Tensuke.h"
#include "story/characters/Animation_Vizuda.h"

NW_REGISTER_COMPONENT(Obj_Com_Lodder)

void Obj_Com_Lodder::Reflect(nw::Reflector& r) {
  r.Field("oCharacter", oCharacter);
  r.Method("ButtonAction", [this] { ButtonAction(); });
}

void Obj_Com_Lodder::Awake() {
  tapobj::OnOwnClick(*this, [this] { ButtonAction(); });
}

void Obj_Com_Lodder::ButtonAction() {
  // On a room's button a drag over the house view ends with a click too: nobody climbs in then.
  if (M_Static::bScrollAction) return;
  if (!oCharacter || oCharacter->activeSelf()) return;
  // Must run before the new area is activated, since it hides each active area it finds by tag.
  Obj_Com_Door::HideActiveCharacters(world());
  oCharacter->SetActive(true);
  if (auto* tensuke = oCharacter->GetComponent<Animation_Tensuke>())
    tensuke->AniControl(act::kLadderIn);
  if (auto* vizuda = oCharacter->GetComponent<Animation_Vizuda>())
    vizuda->AniControl(act::kLadderIn);
  if (auto* boy = oCharacter->GetComponent<Animation_Boy>()) boy->AniControl(act::kLadderIn);
}
