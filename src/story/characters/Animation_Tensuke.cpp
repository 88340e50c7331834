#include "story/characters/Animation_Tensuke.h"

#include "core/M_Data.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Animation_Tensuke)

void Animation_Tensuke::Reflect(nw::Reflector& r) {
  ReflectCharacter(r, "Tensuke", Tensuke);
}

void Animation_Tensuke::Awake() {
  Animation_Dog::Awake();
  // The raw width now; it becomes the half-width at the first frame (Start).
  AreaSizeX = AreaWidth();
}

void Animation_Tensuke::Start() {
  AreaSizeX = (AreaSizeX - 20) * 0.5f;
}

// Each time the area becomes active. Tensuke is never hidden again once shown.
void Animation_Tensuke::OnEnable() {
  if (!Tensuke) return;
  NW_NEED(M_Data::instance);
  if (M_Data::StoryFlag("InuUnLock")) Tensuke->SetActive(true);
}
