// A closer look at something in a room: a tap opens the close-up popup "Pop_Look" with the
// template "UI_Zoom/<PrefabName>" and brings the bag into view, so an item can be used on it.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class Game_TapObject_View : public nw::Component {
  NW_COMPONENT_BODY(Game_TapObject_View)

 public:
  std::string UnlockStoryName;  // empty: always; else offered only until this flag is set
  std::string PrefabName;       // close-up template under "UI_Zoom/"
  std::string ViewStoryName;    // optional story flag saved when the close-up is first opened
  // Switched off for good once Tensuke is out of his cage ("InuUnLock"): for the start room's
  // memo and box, whose puzzles are over by then. Every other close-up stays (the crypt's, the
  // roof's and the food case's are needed after that).
  bool bOffAfterInuUnLock = false;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  void Push_Action();
  // Opens the close-up "UI_Zoom/<prefabName>" with the bag in view, as a tap does.
  static void Open(nw::World& world, const std::string& prefabName);
};
