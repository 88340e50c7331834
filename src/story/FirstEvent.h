// The waking scene at the game scene's first start: a black screen, Vizuda barks, the boy wakes
// on the floor of the Moon room, gets up and decides to look for the people of the house. Later
// starts only set the characters and the Moon room up.
#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class FirstEvent : public nw::Component {
  NW_COMPONENT_BODY(FirstEvent)

 public:
  nw::Ref<nw::GameObject> BlackPanel;
  nw::Ref<nw::CanvasGroup> canvasGroup;  // the panel's, taken when the event is created
  nw::Ref<nw::GameObject> Area_Character;
  nw::Ref<nw::GameObject> moon_boy, moon_vizuda;
  nw::Ref<nw::Animator> aniHintBook;
  nw::Ref<nw::Animator> aDoor;
  nw::SoundClip ac_wanwan;
  nw::Ref<nw::GameObject> RoomMoon;
  nw::Ref<nw::GameObject> go_Gacha;
  int NowWord = 0;
  bool BackActionWait = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void SendWord(std::vector<std::string> lines);
  void BackAction();

 private:
  nw::Co FastCat1();
  nw::Co FastCat2();
  void FlipVizuda(bool flip);
  static constexpr int kKeep = -1;  // Code: that character goes on as it is
  void Code(int boy, int vizuda);
};
