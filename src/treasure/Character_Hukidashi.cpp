/*
 * Shows at most one of seven pictures over the dog, chosen by the kind in
 * Treasure_Event::iBoxItem. It keeps no copy of that kind: Reload reads it again whenever the
 * object is enabled and whenever Treasure_Event::ReloadBubbles asks.
 */
#include "treasure/Character_Hukidashi.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "treasure/Treasure_Event.h"

NW_REGISTER_COMPONENT(Character_Hukidashi)

namespace {
constexpr const char* kFields[Character_Hukidashi::kBubbles] = {"FD1", "FD2", "FD3", "FD4",
                                                                "FD5", "FD6", "FD7"};
constexpr const char* kPaths[Character_Hukidashi::kBubbles] = {
    "vizuda_treasure/Emotion/FD_A", "vizuda_treasure/Emotion/FD_B", "vizuda_treasure/Emotion/FD_C",
    "vizuda_treasure/Emotion/FD_D", "vizuda_treasure/Emotion/FD_E", "vizuda_treasure/Emotion/FD_F",
    "vizuda_treasure/Emotion/FD_G"};
}  // namespace

void Character_Hukidashi::Reflect(nw::Reflector& r) {
  for (int i = 0; i < kBubbles; ++i) r.Field(kFields[i], FD[i]);
  r.Method("Reload", [this] { Reload(); });
  r.Method("HideObj", [this] { HideObj(); });
}

void Character_Hukidashi::Awake() {
  // References already set are kept; a child that isn't found leaves its entry empty, which
  // HideObj and Reload check for.
  for (int i = 0; i < kBubbles; ++i)
    if (!FD[i])
      if (nw::Transform* t = transform().Find(kPaths[i])) FD[i] = &t->gameObject();
}

void Character_Hukidashi::OnEnable() {
  Reload();
}

void Character_Hukidashi::HideObj() {
  for (auto& bubble : FD)
    if (bubble) bubble->SetActive(false);
}

nw::GameObject* Character_Hukidashi::ObjHukidashi(int i) const {
  return (i >= 1 && i <= 6 ? FD[i - 1] : FD[6]).get();
}

// Hiding all the pictures first means a change of kind can't leave two showing. Kind 3 shows
// FD[2]; kind 0 or no controller shows none.
void Character_Hukidashi::Reload() {
  HideObj();
  Treasure_Event* ev = Treasure_Event::Find(world());
  const int kind = ev ? ev->iBoxItem : 0;
  if (kind == 0) return;
  if (nw::GameObject* bubble = ObjHukidashi(kind)) bubble->SetActive(true);
}
