// The hint book lying in the start room. Tapped, it shows large over turning light rays, the boy
// reads its title, and it flies up into the hint button of the game screen, which slides in.
#pragma once
#include <string>

#include "core/Names.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

class Obj_HintBook : public nw::Component {
  NW_COMPONENT_BODY(Obj_HintBook)

 public:
  std::string StoryName = names::Story("GetHintBook").str();
  nw::Ref<nw::GameObject> xImage;     // the child "Image": the book shown large
  nw::Ref<nw::GameObject> xLight;     // the child "Light" with the rays "Light_a" and "Light_b"
  nw::Ref<nw::GameObject> ActionOFF;  // the book as it lies in the room
  nw::Ref<nw::Animator> aniHintBook;  // its sparkle
  nw::SoundClip ac_Get;
  nw::Sequence ItemAni;
  int NowWord = 0;
  bool BackActionWait = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void Push_Get();

 private:
  nw::Co PickUp();
  nw::Co BookAction();
  void TurnRays();
};
