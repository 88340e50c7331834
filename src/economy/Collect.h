// The collection on the capsule screen: a button per toy (hidden until the toy is drawn, with a
// new mark until its popup is first opened), the toy popup where a toy hangs from its chain and
// can be chosen as the favourite, and the button that removes the favourite.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

class PopContents;

// Swings a toy on its chain: both turn through `angles`, `seconds` per step.
void SwingToy(nw::GameObject* chain, nw::GameObject* toy, std::initializer_list<float> angles,
              std::initializer_list<float> seconds);
// The swing of a tap on a hanging toy: -10°, 10°, -5° and 0°, 0.2 s each, with its sound.
void TapSwing(nw::GameObject* chain, nw::GameObject* toy, const nw::SoundClip& sound);
// Toy pictures are prefabs in this resource folder, named by the toy.
inline constexpr const char* kToyPictures = "Illust_Goods/";
// Shows the child of `toys` named `toy` and hides every other; a toy's picture not there yet is
// made from its prefab.
void ShowOnlyToy(nw::GameObject* toys, const std::string& toy);

// The start of the capsule screen: its music and the announcement of a newly opened series.
class Collect_Event : public nw::Component {
  NW_COMPONENT_BODY(Collect_Event)

 public:
  static constexpr int kMusic = 7;

  nw::Ref<PopContents> PopNewGacha;
  nw::Ref<nw::GameObject> Collection;  // the collection panel
  nw::Ref<nw::GameObject> GoodsButtons;
  nw::Ref<nw::Text> txt_Count;  // toys collected, "12 / 60"

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  // Opens the collection panel with every toy drawn so far.
  void Push_OpenCollection();
  void Push_CloseCollection();
  // Shows the buttons of the toys drawn and their new marks.
  void ReloadCollection();
};

// Hides its object while its toy (the object's name) is still in the machine.
class Gacha_GoodsView : public nw::Component {
  NW_COMPONENT_BODY(Gacha_GoodsView)

 public:
  std::string ObjName;

  void Awake() override;
  void Start() override;
  void Reload();
};

// The stand under a toy's picture, marked with the toy's rarity.
class Gacha_Base : public nw::Component {
  NW_COMPONENT_BODY(Gacha_Base)

 public:
  enum class Rank { Normal = 0, Rare = 1, Super = 2, X = 3 };
  Rank rankType = Rank::Normal;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
};

// A toy's button in the collection (named by the toy), with the toy's name on its child "Name":
// opens the toy popup "POP/Pop_ToyView".
class Collect_ToyButton : public nw::Component {
  NW_COMPONENT_BODY(Collect_ToyButton)

 public:
  static constexpr const char* kPopPath = "POP/Pop_ToyView";

  void Awake() override;
  void Start() override;
  void Action();
  // Shows "NewMark" while the toy has not been looked at.
  void Reload();
};

// The toy popup: the toy swings on its chain with its name and rarity; its button makes it the
// favourite.
class Collect_Pop_ToyView : public nw::Component {
  NW_COMPONENT_BODY(Collect_Pop_ToyView)

 public:
  nw::Ref<nw::GameObject> gr_Chain, gr_Toy;
  nw::Ref<nw::Text> txt_Title, txt_Rare;
  nw::Ref<nw::GameObject> GoodsButtons;
  nw::Ref<nw::Button> btn_Favorite;
  nw::SoundClip ac_Key;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  void ButtonFavorite();
  void TapHolderAnimation();
};

// The capsule screen's button that takes the favourite down (shown only while there is one).
class Gacha_UI : public nw::Component {
  NW_COMPONENT_BODY(Gacha_UI)

 public:
  nw::Ref<nw::GameObject> btn_Remove;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void ButtonFavorite();
  void Reload();
};

// The new-series announcement of the capsule screen: the signboards of what is on sale.
class Game_Pop_NewGacha : public nw::Component {
  NW_COMPONENT_BODY(Game_Pop_NewGacha)

 public:
  nw::Ref<nw::Text> txt_Description;
  nw::Ref<nw::GameObject> go_Kanban_2, go_Kanban_3;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  // The announcement of series i (1, 2, 3); "" for any other.
  static std::string TextDescription(int i);
};
