// Something in a room that opens and closes (Change: a drawer, a door of a cupboard) or wiggles
// when tapped (Up: a drawer that is stuck, a loose lid), optionally locked until a story flag.
// The open state is not saved: every container starts closed when the scene loads.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"

class Game_TapObject_Switch : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_Switch)

 public:
  enum class Animation_Type { Up = 0, Change = 1 };

  Animation_Type Open_Type = Animation_Type::Up;
  std::string UnLockStoryName;         // empty: never locked
  nw::Ref<nw::GameObject> DisplayON;   // the open look (Change), the part that wiggles (Up)
  nw::Ref<nw::GameObject> DisplayOFF;  // optional: the closed look after it has been opened once
  nw::Ref<nw::GameObject> LockImage;   // optional: hidden once UnLockStoryName is set
  nw::SoundClip ac_Drawer;

  bool onoff = false;
  nw::Sequence xAni;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Change: opens when closed, closes when open (does nothing while locked).
  void Push_ActionChange();
  // Up: a short hop and tilt of DisplayON, and back.
  void Push_ActionUp();

 private:
  bool Locked() const;
  nw::Vec3 restPos_;
  float restRot_ = 0;
};
