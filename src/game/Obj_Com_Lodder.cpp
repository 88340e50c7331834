#include "game/Obj_Com_Lodder.h"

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
  if (!oCharacter || oCharacter->activeSelf()) return;
  Obj_Com_Door::HideActiveCharacters(world());
  oCharacter->SetActive(true);
  if (auto* tensuke = oCharacter->GetComponent<Animation_Tensuke>())
    tensuke->AniControl(act::kLadderIn);
  if (auto* vizuda = oCharacter->GetComponent<Animation_Vizuda>())
    vizuda->AniControl(act::kLadderIn);
  if (auto* boy = oCharacter->GetComponent<Animation_Boy>()) boy->AniControl(act::kLadderIn);
}
