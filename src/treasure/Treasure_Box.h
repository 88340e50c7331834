// One hiding place of the treasure hunt, a button inside its room's button. Opened, it shows its
// item; a second box of the same kind makes a pair (rays, found for good), any other kind closes
// both again after a second and costs a heart.
//
//   BoxN  (Button, Treasure_Box)
//     Box/Close, Box/Open           the closed and the open lid
//     Item, Item/Item_A ... Item_G  the item of each kind (Item itself for any other kind)
//     Light/Bg_Light                the rays behind a found item, Light_a and Light_b turning
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

class Treasure_Event;

class Treasure_Box : public nw::Component {
  NW_COMPONENT_BODY(Treasure_Box)

 public:
  static constexpr float kItemUpY = 10;
  static constexpr float kItemSeconds = 0.3f;
  static constexpr float kRaySeconds = 3;

  nw::Ref<nw::GameObject> go_Open, go_Close;
  nw::Ref<nw::GameObject> Light_, Light_a, Light_b;
  nw::Sequence ani_Light_L, ani_Light_R;
  bool bLight = true;  // the rays' sequences are still to be built
  bool bGet = false;   // this box's pair has been found
  int ItemNumber = 0;
  nw::Ref<nw::GameObject> OneBox;  // the waiting box and its kind, when this box was opened
  int OneItem = 0;
  nw::Ref<nw::GameObject> NotTouch;
  nw::SoundClip ac_Open, ac_Yes, ac_Not;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;

  void ButtonAction();
  void SetItemNumber(int i);
  // The found animation.
  void HideBox();
  // The item child of kind i: "Item/Item_A" ... "Item/Item_G" for 1 ... 7, "Item" otherwise.
  nw::GameObject* Item(int i) const;
  void CloseBox();

 private:
  nw::Co Mismatch(nw::Ref<Treasure_Box> other);
  nw::Co Found();
  void RaysOn();
  void RaysOff();
  void SetButton(bool on);
  Treasure_Event* Event() const;
  nw::Tween item_;
};
