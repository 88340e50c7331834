// The roof room, the attic under the roof that the Dog room's ladder leads up to: the floor plan
// on the wall that shows the house has a basement, the folded paper on the floor, the round window
// that is locked (its key lies in the basement) and, once open, the way out, and the treasure box
// whose key is in the basement too and which holds the parachute.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

namespace nw {
class World;
}  // namespace nw

class Map_Yane : public nw::Component {
  NW_COMPONENT_BODY(Map_Yane)

 public:
  static constexpr const char* kPath = "Asset/HomeView/gr_Yane/btn_RoomZoom";

  nw::Ref<nw::GameObject> oWindow, oBoxOpen, oPaper;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  // The window, the box and the paper as the flags have them.
  void ReloadMap();
  // The room's controller in the running scene, told to refresh.
  static void Reload(nw::World& world);
};

// The floor plan close up: the first look reads it in two remarks and finds the basement, which
// the house view then uncovers when the close-up closes.
class Obj_Yane_Map : public nw::Component {
  NW_COMPONENT_BODY(Obj_Yane_Map)

 public:
  static constexpr const char* kCryptPath = "Asset/HomeView/gr_Crypt/btn_RoomZoom";
  static constexpr float kFirstRemark = 1;
  static constexpr float kSecondRemark = 2;

  nw::SoundClip ac_Switch;
  int NowWord = 0;
  bool BackActionWait = false;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void BackAction();

 private:
  nw::Co FirstRemark();
  nw::Co SecondRemark();
  void SaveBasementFound();
};

// The round window close up: locked until its key is used; open, the parachute takes the boy out.
class Obj_Yane_Mado : public nw::Component {
  NW_COMPONENT_BODY(Obj_Yane_Mado)

 public:
  static constexpr const char* kEventCharacter = "Asset/HomeView/gr_Yane/Event_Character";
  static constexpr const char* kLook = "Pop_Look/Pop_Look";
  static constexpr float kGlassFade = 0.2f;

  nw::Ref<nw::GameObject> oMaruMadoClose;
  nw::SoundClip ac_Unlock;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void ActionButton();

 private:
  void LockStep();
  void EscapeStep();
  nw::Sequence fade_;
};

// The treasure box close up (a button): its key opens it, and the parachute inside is given.
class Obj_Yane_Takaramono : public nw::Component {
  NW_COMPONENT_BODY(Obj_Yane_Takaramono)

 public:
  static constexpr float kGiveDelay = 0.3f;

  nw::Ref<nw::GameObject> BoxOpen;
  nw::SoundClip ac_Switch;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void Push_Box();

 private:
  nw::Co GiveParachute();
};

// The paper on the floor close up: refreshes the room when it closes, so the paper taken is gone.
class Zoom_Yane_Paper : public nw::Component {
  NW_COMPONENT_BODY(Zoom_Yane_Paper)

 public:
  void OnDisable() override;
};
