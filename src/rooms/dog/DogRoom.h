// The Dog room, where the old man's dog Tensuke waits in a cage: the cage's lock with three
// sockets for the purple dog stones, the cage door sliding open and Tensuke walking out to greet
// the boy and Vizuda, the stick lying in the cage, and the ladder in the corner that the stick
// pulls down to the roof room.
#pragma once
#include "core/Names.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

namespace nw {
class World;
}  // namespace nw

class Map_Dog : public nw::Component {
  NW_COMPONENT_BODY(Map_Dog)

 public:
  static constexpr const char* kPath = "Asset/HomeView/gr_Dog/btn_RoomZoom";
  // The cover over the roof room belongs to that room's view; the ladder takes it away.
  static constexpr const char* kYaneFilterPath = "Asset/HomeView/gr_Yane/Lock_Filter";
  static constexpr float kDoorOpenX = 16;
  static constexpr float kDoorSeconds = 1;
  static constexpr float kLadderDownY = -14;
  static constexpr float kLadderSeconds = 3;

  nw::Ref<nw::GameObject> oLock, oStoneA, oStoneB, oStoneC, oJailDoor, oLadderA, oTensuke,
      oTensukeJel, oYaneFilter, oFilter, oBoyStick, Area_Character, btnLockKey, btnTue,
      btn_ObjZoom_E;
  nw::Ref<nw::GameObject>
      oLadderRing;  // the pull ring under the hatch, gone once the ladder is down
  nw::SoundClip ac_NextStage, ac_Hashi, ac_Wan;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  // The stones, the lock and the cage again; starts the cage scene when the lock has dropped.
  void ReloadMap();
  // The zoom into the cage: a lock that dropped in an earlier run opens the cage now.
  void LookAtCage();
  void Button_LadderUnLock();
  void BoyHide();
  bool SceneRunning() const { return scene_; }

  // The room's controller in the running scene, or nullptr.
  static Map_Dog* Find(nw::World& world);
  // All three stones are in the lock.
  static bool LockFull();

 private:
  void StoneCheck();
  // The cage is due to open: the third stone went in (this run, or in one that ended before the
  // cage could open) and Tensuke is not out yet.
  bool CageDue() const;
  nw::Co CageScene();
  nw::Co Greeting();
  nw::Co LadderScene();
  void LadderDown();
  nw::GameObject* TensukeDefo() const;
  bool scene_ = false;
};

// The cage's lock, close up: three sockets, each takes any one of the three stones; with the
// third the lock drops off.
class Obj_Dog_Lock : public nw::Component {
  NW_COMPONENT_BODY(Obj_Dog_Lock)

 public:
  static constexpr float kDropY = -30;
  static constexpr float kAwayX = 100;
  static constexpr float kDropSeconds = 0.5f;

  nw::Ref<nw::GameObject> oLock, oPin, btnA, btnB, btnC;
  nw::SoundClip ac_Key, ac_UnLock;
  nw::SoundClip ac_Tap;  // a socket tapped without a stone: a dull knock on the brass

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void ButtonStoneA();
  void ButtonStoneB();
  void ButtonStoneC();

 private:
  void SetStone(const nw::Ref<nw::GameObject>& socket, names::Story flag);
  void Check();
  nw::Sequence drop_;
};
