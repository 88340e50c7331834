// An item lying in a room: a tap takes it into the bag through the get-item popup, once it can be
// reached (UnLockStoryName) and while the bag has room. Taken items stay gone (GetItemStoryName).
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_Get : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_Get)

 public:
  std::string UnLockStoryName;        // empty: reachable from the start
  std::string GetItemName;            // the item given
  std::string GetItemStoryName;       // set once the item is taken
  nw::Ref<nw::GameObject> HideImage;  // optional: the item's picture in the room
  nw::SoundClip ac_Get;               // optional
  // Optional: said when the item is tapped while it cannot be reached yet, so a thing in plain
  // sight never stays silent.
  std::string ReachWord;
  // Optional: shown only while the item can be taken (a glint on something that has come loose),
  // checked each time the giver comes into view.
  nw::Ref<nw::GameObject> ReachMark;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void BagCheck();
};
