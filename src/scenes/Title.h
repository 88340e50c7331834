// The title screen: where the start button leads (prologue, house or credits), New Game, the
// one-time bonus and review popups, the side-scene buttons after the game is cleared, and the
// back buttons of those side scenes.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class PopContents;

class Title_Event : public nw::Component {
  NW_COMPONENT_BODY(Title_Event)

 public:
  nw::Ref<nw::GameObject> btnGameStart, btnNewGame, btnTreasure, btnGacha, btnShop;
  nw::Ref<nw::GameObject> oCloud;
  nw::Ref<PopContents> PopBonus, PopReview;
  nw::Ref<nw::GameObject> BlackPanel;  // input blocker while a popup is on its way
  nw::Ref<nw::GameObject> Star1, Star2, Star3;

  // Coins of the first-start bonus.
  static constexpr int kFastBonusCoins = 5;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  void PopFastBonus();
  void PopPopReview();

 private:
  nw::Co ShowStars();
  nw::Tween cloud_;
};

class Title_UI : public nw::Component {
  NW_COMPONENT_BODY(Title_UI)

 public:
  // Full-screen fade panel: a transparency group with a child image "Panel".
  nw::Ref<nw::GameObject> oBlackPanel;

  void Reflect(nw::Reflector& r) override;

  void Button_TapStart();
  void Button_NewGame();
  // "Black": fade to black into the prologue; "White": fade to white into the credits; any
  // other word: the transition panel into the house.
  void TransitionFade(const std::string& str);

 private:
  void FadeInto(nw::Color color, const std::string& scene);
  nw::Co Normal();
  // The fade or panel did not lead anywhere (the scene is missing): the title is usable again.
  void Uncover();
  // One way into play at a time: taps while the screen fades are ignored.
  bool leaving_ = false;
  nw::Sequence fade_;
};

// On a title button that opens a side scene: the side scene will offer the way back here.
class Title_Button : public nw::Component {
  NW_COMPONENT_BODY(Title_Button)

 public:
  void Awake() override;
};

// The two back buttons of a side scene: to the title or to the house, by where the player came
// from. Both buttons call BackScene and carry their own SceneMove.
class Title_Back_Button : public nw::Component {
  NW_COMPONENT_BODY(Title_Back_Button)

 public:
  nw::Ref<nw::GameObject> btn_Game_Back, btn_Title_Back;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void BackScene();
};

// The game scene's button back to the title, offered only once the game has been cleared.
class Game_Button_Title : public nw::Component {
  NW_COMPONENT_BODY(Game_Button_Title)

 public:
  void Awake() override;
};

// "Ver " and the game's version, on a text.
class AppVersion : public nw::Component {
  NW_COMPONENT_BODY(AppVersion)

 public:
  void Start() override;
};
