// Changes scene: after a fixed time, on its button, or when a script asks. The move plays the
// button sound, slides the transition panel over the screen and loads the next scene 1 s later.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"

class SceneMove : public nw::Component {
  NW_COMPONENT_BODY(SceneMove)

 public:
  std::string NextSceneName;
  // Above 0.5: the move starts this many seconds after the first frame; otherwise the button on
  // the same object starts it.
  float AutoMoveTime = 0;
  nw::SoundClip SE_Button;  // optional

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  void AutoMoveScene();
  void ScenesMoveNext(const std::string& str);
  // Loads the scene at once, without sound or transition panel (story scenes chain this way).
  void ScenesMoveNextNonT(const std::string& str);

  // Loads `name` at the end of the frame. A scene that does not exist is logged and the
  // transition panel, if it was opened for it, slides away again, so the screen is never left
  // covered.
  static bool LoadOrUncover(const std::string& name);

 private:
  nw::Co MoveSceneSystem();
  // One move at a time: a second tap while the panel slides in does not restart it.
  bool moving_ = false;
};
