#include "core/M_Static.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"

NW_REGISTER_COMPONENT(M_Static)

M_Static::~M_Static() {
  if (instance == this) instance = nullptr;
}

void M_Static::Awake() {
  instance = this;
  world().DontDestroyOnLoad(&gameObject());
}
