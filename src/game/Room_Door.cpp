/*
 * Opens the room's door and brings in its character once: an active oCharacter is the mark that
 * the room was already entered, so later taps do nothing until something hides it again.
 */
#include "game/Room_Door.h"

#include "core/M_Audio.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "story/characters/ActionCodes.h"
#include "treasure/Animation_Vizuda_treasure.h"

NW_REGISTER_COMPONENT(Room_Door)

void Room_Door::Reflect(nw::Reflector& r) {
  r.Field("aDoor", aDoor);
  r.Field("oCharacter", oCharacter);
  r.Field("ac_DoorOpen", ac_DoorOpen);
  r.Field("bDoorSE", bDoorSE);
  r.Method("ButtonAction", [this] { ButtonAction(); });
  r.Method("DoorSE", [this] { DoorSE(); });
}

void Room_Door::DoorSE() {
  M_Audio::Effect(ac_DoorOpen);
}

void Room_Door::ButtonAction() {
  if (!oCharacter || oCharacter->activeInHierarchy()) return;
  if (aDoor) {
    if (bDoorSE) Invoke("DoorSE", 0.1f);
    aDoor->Play("Open", 0, 0);
  }
  // The hiding has to come before SetActive below: run afterwards, this loop could also hide the
  // Vizuda just shown.
  for (nw::GameObject* area : world().FindGameObjectsWithTag("Character"))
    if (auto* vizuda = area->GetComponent<Animation_Vizuda_treasure>()) vizuda->ObjectHide();
  oCharacter->SetActive(true);
  if (auto* vizuda = oCharacter->GetComponent<Animation_Vizuda_treasure>())
    vizuda->AniControl(act::kDoorIn);
}
