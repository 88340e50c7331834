// The Dia room, a bathroom: the room's look (running shower, foam, the valve handle, the set
// panel) with the shower and the foam's vanishing scene, the bathtub that gives the bath panel
// once the foam is gone, the shower tap's close-up where the valve handle is fitted and turned,
// and the frame under the window glass where the panel is set.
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

class Map_Dia : public nw::Component {
  NW_COMPONENT_BODY(Map_Dia)

 public:
  static constexpr const char* kPath = "Asset/HomeView/gr_Dia/btn_RoomZoom";
  static constexpr float kShowerSeconds = 8;
  static constexpr float kSceneZoom = 2;
  static constexpr float kSceneX = -127, kSceneY = -72;
  static constexpr float kBeforeFoam = 1.5f;
  static constexpr float kFoamFade = 0.2f;
  static constexpr float kFoamSeconds = 6;
  static constexpr const char* kFoamState = "Ani_bubble_non";

  nw::Ref<nw::GameObject> oShower, oBubble, oBubbleNon, oBulb, Panel;
  nw::SoundClip ac_Shower, ac_NextStage;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  // The handle, the panel and a shower waiting to run (the handle turned in the close-up).
  void ReloadMap();
  // The room's controller in the running scene, told to refresh.
  static void Reload(nw::World& world);

 private:
  void HandleCheck();
  void PanelCheck();
  void ShowerCheck();
  nw::Co FoamScene();
};

// The bathtub in its zoomed view: foam at first, then something lies at the bottom.
class Map_Dia_Bathtub : public nw::Component {
  NW_COMPONENT_BODY(Map_Dia_Bathtub)

 public:
  static constexpr float kGiveDelay = 0.3f;

  int NowWord = 0;
  bool BackActionWait = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Update() override;
  void Push_Bathtub();
  void BackAction();

 private:
  nw::Co GivePanel();
};

// The shower tap close up: the valve handle fitted on the stem, and turned.
class Obj_Dia_Bulb : public nw::Component {
  NW_COMPONENT_BODY(Obj_Dia_Bulb)

 public:
  static constexpr float kFitSeconds = 0.5f;
  static constexpr float kTurnSeconds = 0.6f;

  nw::Ref<nw::GameObject> oBulb, oBulbOn;
  nw::SoundClip ac_Bulb, ac_In;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void OnDisable() override;
  void Push_ButtonBulb();

 private:
  void Fit();
  void Turn();
  nw::Sequence ani_;
};

// The frame under the window glass, where the bath panel is set.
class Obj_Dia_Panel : public nw::Component {
  NW_COMPONENT_BODY(Obj_Dia_Panel)

 public:
  nw::Ref<nw::GameObject> oPnanel, btn_Panel;
  nw::SoundClip ac_Oku;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void Action_SetPanel();

 private:
  nw::Sequence ani_;
};

// The window's close-up: refreshes the room when it closes, so the set panel shows there.
class Zoom_Dia_Plate : public nw::Component {
  NW_COMPONENT_BODY(Zoom_Dia_Plate)

 public:
  void OnDisable() override;
};
