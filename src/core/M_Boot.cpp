#include "core/M_Boot.h"

#include "core/M_Data.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(M_Boot)

void M_Boot::Awake() {
  if (M_Data::instance) return;  // made by an earlier scene's Boot: they live for the whole run
  nw::GameObject* managers = world().Instantiate(kManagersPrefab);
  if (!managers) {
    nw::LogError(std::string("M_Boot: cannot create the managers from prefab ") + kManagersPrefab);
    return;
  }
  world().DontDestroyOnLoad(managers);
}
