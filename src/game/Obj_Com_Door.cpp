/*
 * Brings a room's characters in through its door. ButtonAction leads to DoorAnimation if bAction
 * is set; that starts the door, hides the characters elsewhere, activates oCharacter and only then
 * sends the entrance codes. An active oCharacter means they are already here, so tapping again or
 * coming back from furniture replays nothing.
 */
#include "game/Obj_Com_Door.h"

#include "game/TapObjectSupport.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Tensuke.h"
#include "story/characters/Animation_Vizuda.h"

NW_REGISTER_COMPONENT(Obj_Com_Door)

namespace {
constexpr float kDogDoorSound = 0.2f;  // seconds after the tap: the dog room's heavier door
constexpr float kDoorSound = 0.1f;
}  // namespace

void Obj_Com_Door::Reflect(nw::Reflector& r) {
  r.Field("aDoor", aDoor);
  r.Field("oCharacter", oCharacter);
  r.Field("iRoom", iRoom);
  r.Field("ac_DoorOpen", ac_DoorOpen);
  r.Field("bAction", bAction);
  r.Method("ButtonAction", [this] { ButtonAction(); });
  r.Method("DoorAnimation", [this] { DoorAnimation(); });
  r.Method("DoorSE", [this] { DoorSE(); });
}

void Obj_Com_Door::Start() {
  // Holds the door still until DoorAnimation sets the speed to 1.
  if (aDoor) aDoor->speed = 0;
}

void Obj_Com_Door::ButtonAction() {
  if (bAction) DoorAnimation();
}

void Obj_Com_Door::DoorSE() {
  tapobj::PlaySE(ac_DoorOpen);
}

void Obj_Com_Door::HideActiveCharacters(nw::World& world) {
  for (nw::GameObject* area : world.FindGameObjectsWithTag("Character")) {
    // The raw pointer must not be used once the area is gone, so this reference is tested after
    // each ObjectHide that another use follows.
    nw::Ref<nw::GameObject> alive(area);
    if (auto* boy = area->GetComponent<Animation_Boy>()) boy->ObjectHide();
    if (!alive) continue;
    if (auto* vizuda = area->GetComponent<Animation_Vizuda>()) vizuda->ObjectHide();
    if (!alive) continue;
    if (auto* tensuke = area->GetComponent<Animation_Tensuke>()) tensuke->ObjectHide();
  }
}

void Obj_Com_Door::DoorAnimation() {
  if (!oCharacter || oCharacter->activeSelf()) return;
  // A door that stands open for good (the start room's) lets them in as it is.
  if (aDoor && !aDoor->IsInState("Opened") && !aDoor->IsInState("SwingOpen")) {
    // The door may be gone when the delay of 0.1 or 0.2 s ends; the reference lets the call
    // notice.
    nw::Ref<Obj_Com_Door> self(this);
    nw::DODelayedCall(iRoom != 0 ? kDogDoorSound : kDoorSound, [self] {
      if (self) self->DoorSE();
    });
    aDoor->speed = 1;
    aDoor->Play("Open", 0, 0);
  }
  // Has to come before SetActive, or the new area would be found by its tag and hidden as well.
  HideActiveCharacters(world());
  oCharacter->SetActive(true);
  int boyCode = act::kDoorIn;
  // With iRoom 1 and "RoomDog" unset, the boy gets kBoySeesTensuke while the other two still get
  // kDoorIn.
  if (iRoom != 0 && !tapobj::SpeakFlag("RoomDog")) {
    boyCode = act::kBoySeesTensuke;
    nw::Log("初入");
  }
  if (auto* boy = oCharacter->GetComponent<Animation_Boy>()) boy->AniControl(boyCode);
  if (auto* vizuda = oCharacter->GetComponent<Animation_Vizuda>()) vizuda->AniControl(act::kDoorIn);
  if (auto* tensuke = oCharacter->GetComponent<Animation_Tensuke>())
    tensuke->AniControl(act::kDoorIn);
}
