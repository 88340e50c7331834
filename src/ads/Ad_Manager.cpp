#include "ads/Ad_Manager.h"

void Ad_Manager::Reflect(nw::Reflector& r) {
  r.Field("TestMode", TestMode);
  r.Method("GrantReward", [this] { GrantReward(); });
}

void Ad_Manager::Awake() {
  instance = this;
}

void Ad_Manager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Ad_Manager::Video_Play() {
  Invoke("GrantReward", 1.0f);
}

NW_REGISTER_COMPONENT(Ad_Manager)
NW_REGISTER_COMPONENT(Ad_NetworkA)
NW_REGISTER_COMPONENT(Ad_NetworkB)
