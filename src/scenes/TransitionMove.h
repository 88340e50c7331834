// The panel that slides over the screen while one scene is replaced by the next.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class TransitionMove : public nw::Component {
  NW_COMPONENT_BODY(TransitionMove)

 public:
  static inline TransitionMove* instance = nullptr;

  nw::Ref<nw::GameObject> TransitionPanel;
  std::string SceneName;
  bool TransitionSwitc = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void TransitionOpen();
  void TransitionClose();
  // TransitionOpen of the manager, for a scene move that goes on either way: a missing manager
  // is reported (the tests fail on it) and the scene changes without its cover.
  static void Cover();
};
