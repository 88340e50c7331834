// The content of a close-up popup: while the popup is on, it holds one instance of a close-up
// prefab ("Item_View/<item>", "UI_Zoom/<name>") as its child, named after what it shows, at local
// (0, 0, 0) and scale 1; when the popup goes off the instance is destroyed.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

class CloseUpHost : public nw::Component {
 public:
  static constexpr const char* kTypeName = "CloseUpHost";

  nw::Ref<nw::GameObject> xObj;  // the instance now shown

  void OnEnable() override { ShowCloseUp(); }
  void OnDisable() override { DropCloseUp(); }

  // Shows the close-up that is asked for now; keeps the instance when it already shows it.
  void ShowCloseUp();
  void DropCloseUp();

 protected:
  // Prefab folder ("Item_View/") and the name asked for now (empty or "null": nothing).
  virtual std::string Folder() const = 0;
  virtual std::string Wanted() const = 0;
};

// Instantiates `prefab` under `parent` named `name`, at local (0, 0, 0) and scale 1; nullptr
// (with a log line) when there is no such prefab.
nw::GameObject* InstantiateCloseUp(nw::GameObject& parent, const std::string& prefab,
                                   const std::string& name);
