/*
 * Swaps the popup's one child instance by comparing that object's own name with the name wanted
 * now, so no separate record of what is shown is kept. A failed instantiation leaves the host
 * holding nothing.
 */
#include "game/CloseUpHost.h"

#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

nw::GameObject* InstantiateCloseUp(nw::GameObject& parent, const std::string& prefab,
                                   const std::string& name) {
  nw::World* w = parent.world();
  if (!w) return nullptr;
  if (!w->resources().HasPrefab(prefab)) {
    nw::Log("close-up: no prefab \"" + prefab + "\"");
    return nullptr;
  }
  nw::GameObject* go = w->Instantiate(prefab, &parent);
  if (!go) return nullptr;
  go->name = name;
  go->transform().SetLocalPosition({0, 0, 0});
  go->transform().SetLocalScale({1, 1, 1});
  return go;
}

void CloseUpHost::ShowCloseUp() {
  const std::string wanted = Wanted();
  if (xObj && xObj->name == wanted) return;
  // Dropped before the check for an empty name, so asking for nothing also clears the old
  // instance.
  DropCloseUp();
  if (wanted.empty() || wanted == "null") return;
  xObj = InstantiateCloseUp(gameObject(), Folder() + wanted, wanted);
}

void CloseUpHost::DropCloseUp() {
  if (xObj) world().Destroy(xObj.get());
  xObj.reset();
}
