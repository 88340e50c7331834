// The capsule machine's pieces on the game screen: the badge on the capsule button while a newly
// opened series has not been announced, a countdown of a capsule timer, and the favourite toy
// hanging in the screen, which swings when tapped.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class Game_Gacha_Button_Batch : public nw::Component {
  NW_COMPONENT_BODY(Game_Gacha_Button_Batch)

 public:
  nw::Ref<nw::GameObject> go_Batch;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void Reload();
};

// Counts down a capsule timer once a second ("2:59") and hides its text once it has run out.
class Game_Gacha_Timer : public nw::Component {
  NW_COMPONENT_BODY(Game_Gacha_Timer)

 public:
  nw::Ref<nw::Text> txt_Timer;
  std::string TimerName = "Gacha_Free";

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void GachaTimer();

 private:
  nw::Co Countdown();
  nw::CoroutineId countdown_ = 0;
};

class Game_Favorite : public nw::Component {
  NW_COMPONENT_BODY(Game_Favorite)

 public:
  nw::Ref<nw::GameObject> Area_Goods, gr_Chain, gr_Toy;
  nw::SoundClip ac_Key;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void TapHolderAnimation();
};
