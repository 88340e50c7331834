// Vertical dragging of a house view by the finger, shared by the game scene's Game_TapScroll and
// the treasure scene's TapScroll. The view follows the finger from the last anchor, within a
// band of world y; a touch that moves more than one world unit is a drag, which the room
// buttons ignore, and which clears the story flag "ScrollCrypt".
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Reflect.h"

class ViewDrag : public nw::Component {
 public:
  static constexpr float kDragUnits = 1;
  static constexpr float kSampleSeconds = 0.1f;

  nw::Vec2 wPosStart;   // pointer at the press (world)
  nw::Vec2 wPosNow;     // pointer in this frame (world)
  nw::Vec2 wPosSet;     // pointer at the anchor of the current drag (world)
  nw::Vec2 objPos;      // view at the anchor (world)
  nw::Vec2 ObjPos_Now;  // view in this frame (world)
  nw::Vec2 onPos;       // pointer sampled at most 0.1 s ago (screen, y up)
  nw::Vec2 offPos;      // pointer now (screen, y up)
  float xTime = 0;

  void Reflect(nw::Reflector& r) override;
  void Update() override;

  // The touch has ended: it is no longer a drag.
  virtual void OnRoomButton();

 protected:
  struct Rules {
    float upperY;  // a finger moving up moves the view only while its y is below
    float lowerY;  // a finger moving down moves the view only while its y is above
  };
  virtual Rules rules() const = 0;
  virtual bool Allowed() const = 0;
  virtual void SetDragFlag(bool b) = 0;
  // A drag of more than one unit has begun.
  virtual void OnDragged() {}

 private:
  // "ScrollCrypt" is the one story flag that turns false again: the reveal's hint is done.
  static void ClearScrollCrypt();
  bool dragged_ = false;  // this touch has become a drag
};
