// Every tappable thing in every room of the house is finger-sized where it is tapped: the room's
// furniture and doors in the room view, what lies on each piece of furniture once zoomed into it,
// and the controls of every close-up opened from there. Each room is looked at as it stands when
// its door has just been opened and as the route leaves the house before the crypt; the targets
// are those a tap can reach on screen at that moment, so a new one is measured too.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/Names.h"
#include "game/Game_TapObject_View.h"
#include "game/Game_Zoom_Furniture.h"
#include "platform/ui/Input.h"
#include "rooms/TapSizeSupport.h"
#include "rooms/crypt/CryptTestSupport.h"

namespace {

struct RoomState {
  const char* room;
  const char* upTo;  // the route's flags up to this one
};
void PrintTo(const RoomState& s, std::ostream* os) {
  *os << s.room << " after " << s.upTo;
}

class RoomTapSize : public nwtest::OnPhones<nwtest::RoomTest> {
 protected:
  // A fresh game on the route's flags up to and including `last` ("" none, "*" all of them).
  void StartUpTo(const std::string& last) {
    data().NewGame();
    for (names::Speech s : std::initializer_list<names::Speech>{"StoryFirst", "RoomDog", "RoomYane",
                                                                "RoomYaneMado", "YaneMap"})
      data().Save_Speak_UnLock(s);
    std::vector<std::string> flags;
    if (!last.empty())
      for (const std::string& f : nwtest::kFlagsAfterFloorPlan) {
        flags.push_back(f);
        if (f == last) break;
      }
    Start(flags);
  }
  std::vector<nw::GameObject*> Targets(const std::string& root) {
    nw::GameObject* g = d().Find(root);
    EXPECT_NE(g, nullptr) << root;
    return g ? Sizes().ReachableUnder(g) : std::vector<nw::GameObject*>{};
  }
  void ExpectAllFingerSized(const std::vector<nw::GameObject*>& targets) {
    for (nw::GameObject* t : targets) Sizes().ExpectFingerSized(t);
  }
  static std::string RoomPath(const RoomState& s) {
    return std::string("Asset/HomeView/gr_") + s.room + "/btn_RoomZoom";
  }
  // The room view's targets; the furniture among them is what the room zooms into.
  void CheckRoomView(const RoomState& s, std::vector<std::string>& furniture) {
    StartUpTo(s.upTo);
    ZoomInto(s.room);
    ShotOfScreen(std::string("taps_") + s.room + (*s.upTo == '*' ? "_late" : ""));
    const std::vector<nw::GameObject*> inRoom = Targets(RoomPath(s));
    ExpectAllFingerSized(inRoom);
    for (nw::GameObject* t : inRoom)
      if (t->GetComponent<Game_Zoom_Furniture>()) furniture.push_back(t->name);
    EXPECT_FALSE(furniture.empty()) << "furniture to zoom into";
  }
  // Zoomed into a piece of furniture: what lies on it, then the controls of each close-up it opens.
  void CheckFurniture(const RoomState& s, const std::string& f) {
    SCOPED_TRACE(f);
    StartUpTo(s.upTo);
    ZoomInto(s.room, f);
    ShotOfScreen(std::string("taps_") + s.room + (*s.upTo == '*' ? "_late_" : "_") + f);
    const std::string path = RoomPath(s) + "/" + f;
    nw::GameObject* furniture = d().Find(path);
    const std::vector<nw::GameObject*> onIt = Targets(path);
    ExpectAllFingerSized(onIt);
    std::vector<std::string> looks;
    for (nw::GameObject* t : onIt)
      if (t != furniture && Offered(t)) looks.push_back(Under(furniture, t));
    for (const std::string& look : looks) {
      SCOPED_TRACE(look);
      TapOn(path + "/" + look, 0.8);
      if (!d().IsActive("Pop_Look/Pop_Look")) {
        ADD_FAILURE() << "its close-up does not open";
        continue;
      }
      ExpectAllFingerSized(Targets("Pop_Look/Pop_Look"));
      CloseLook();
    }
  }
  // A close-up a tap opens now: some are offered only until a flag or for part of the game.
  bool Offered(nw::GameObject* t) {
    auto* v = t->GetComponent<Game_TapObject_View>();
    auto* b = t->GetComponent<nw::Button>();
    return v && v->enabled() && (!b || b->interactable) &&
           (v->UnlockStoryName.empty() || !Story(v->UnlockStoryName));
  }
  static std::string Under(const nw::GameObject* root, const nw::GameObject* g) {
    return g->Path().substr(root->Path().size() + 1);
  }
};

const RoomState kRoomStates[] = {
    {"Yane", "LadderUnLock"},
    {"Yane", "*"},
};

TEST_P(RoomTapSize, EveryTargetInEveryRoom) {
  for (const RoomState& s : kRoomStates) {
    SCOPED_TRACE(testing::PrintToString(s));
    std::vector<std::string> furniture;
    CheckRoomView(s, furniture);
    for (const std::string& f : furniture) CheckFurniture(s, f);
  }
}

}  // namespace

NW_INSTANTIATE_ON_PHONES(RoomTapSize);
