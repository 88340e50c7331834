// Dragging of the game scene's house view, once the roof map has shown that the house has a
// crypt below it; and the hand that teaches the drag until the player has dragged once.
#pragma once
#include "game/ViewDrag.h"
#include "platform/time/Tween.h"

class Game_TapScroll : public ViewDrag {
  NW_COMPONENT_BODY(Game_TapScroll)

 public:
  static constexpr float kUpperY = 7;
  static constexpr float kLowerY = 0;

  nw::Ref<nw::GameObject> gr_Scroll;  // the drag hint
  nw::Ref<nw::GameObject> go_Hand;    // the hand inside it
  // The house as drawn: dragged up, the view stops once the bottom edge of `go_Lowest` (the
  // crypt) stands on the top edge of `go_Below` (the footer), so the house never leaves the
  // screen; without them the view stops at kUpperY.
  nw::Ref<nw::GameObject> go_Lowest, go_Below;
  nw::Sequence scrollAni;
  bool bAni = true;  // the hand's sequence is still to be built

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  void HandScroll(bool b);
  void OnRoomButton() override;
  // Moves the view up until the crypt stands on the footer, as far as a drag may take it (the
  // crypt's tab on the footer, Obj_Crypt_Cue). A touch on the house stops it where it is.
  void ScrollToLowest(float seconds);

 protected:
  Rules rules() const override;
  bool Allowed() const override;
  void SetDragFlag(bool b) override;
  void OnDragged() override { HandScroll(false); }

 private:
  // "ViewMap" only ever turns true, so once seen it is not read from the store again; until then
  // it is read when a touch begins, which is when it matters.
  mutable bool viewMap_ = false;
  // The touch began on a popup (or a scroll view): it belongs to that, never to the house
  // behind it.
  mutable bool pressOnPopup_ = false;
  mutable nw::Tween scrollTo_;
  bool PressedOnPopup() const;
};
