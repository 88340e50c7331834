// The crypt's tests start from saves as the roof's floor plan leaves the game, and reach the
// crypt as a player does: by dragging the house view up until it stands above the footer.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Names.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "rooms/RoomTestSupport.h"

namespace nwtest {

// Every story flag the route has set once the roof's floor plan has been read (and its paper
// taken and unfolded), the crypt not yet revealed.
inline const std::vector<std::string> kFlagsAfterFloorPlan = [] {
  std::vector<std::string> flags = kFlagsAfterLeaf;
  for (const char* f :
       {"BulbUnLock",     "BubbleUnLock", "GetPanel",      "SetPanel",     "PCDrawerUnLock",
        "GetInuKey",      "DoorDogOpen",  "DiaryUnlock_B", "PicSUnLock",   "GetInuStoneB",
        "MoonBoxUnLockB", "GetInuStoneA", "GetInuStoneC",  "SetStoneA",    "SetStoneB",
        "SetStoneC",      "InuUnLock",    "GetStick",      "LadderUnLock", "DoorYaneOpen",
        "ViewMap",        "ScrollCrypt",  "GetPaper",      "GetPaperOpen"})
    flags.push_back(f);
  return flags;
}();

// ... and once the crypt has been revealed.
inline const std::vector<std::string> kFlagsInCrypt = [] {
  std::vector<std::string> flags = kFlagsAfterFloorPlan;
  flags.push_back("CryptUnLock");
  return flags;
}();

// The lowest world y of an object, and the top of the game screen's footer.
inline float LowestY(nw::Driver& d, const std::string& path) {
  float y = 1e9f;
  for (const nw::Vec3& c : d.Find(path)->transform().GetWorldCorners()) y = std::min(y, c.y);
  return y;
}
inline float FooterTopY(nw::Driver& d) {
  float y = -1e9f;
  for (const nw::Vec3& c : d.Find("UI_F/SafeArea/Footer")->transform().GetWorldCorners())
    y = std::max(y, c.y);
  return y;
}

// Drags the house view up from the middle of the screen, as a player does, until the crypt
// stands above the footer.
inline void DragUpToCrypt(nw::Driver& d) {
  const float w = static_cast<float>(d.world().camera().width());
  const float h = static_cast<float>(d.world().camera().height());
  for (int i = 0; i < 4 && LowestY(d, "Asset/HomeView/gr_Crypt") < FooterTopY(d) - 0.01f; ++i) {
    d.Drag({w * 0.5f, h * 0.6f}, {w * 0.5f, h * 0.2f}, 40);
    d.Advance(0.4);
  }
  ASSERT_GE(LowestY(d, "Asset/HomeView/gr_Crypt"), FooterTopY(d) - 0.05f) << "the crypt is in view";
}

class CryptTest : public RoomTest {
 protected:
  static constexpr const char* kCrypt = "Asset/HomeView/gr_Crypt/";
  static constexpr const char* kRoom = "Asset/HomeView/gr_Crypt/btn_RoomZoom/";

  // A fresh game (each case of a table starts anew) on a save with these flags and this bag.
  void StartWith(const std::vector<std::string>& flags, const std::vector<std::string>& bag = {}) {
    data().NewGame();
    for (names::Speech s : std::initializer_list<names::Speech>{"RoomDog", "RoomYane", "RoomCrypt",
                                                                "YaneMap", "StoryFirst"})
      data().Save_Speak_UnLock(s);
    Start(flags, bag);
  }
  std::vector<std::string> With(const std::vector<std::string>& more,
                                std::vector<std::string> flags = kFlagsInCrypt) {
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
  }
  float Bottom(const std::string& path) { return LowestY(d(), path); }
  float FooterTop() { return FooterTopY(d()); }
  void ScrollToCrypt() { DragUpToCrypt(d()); }
  void IntoCrypt(const std::string& furniture = "") {
    ScrollToCrypt();
    ZoomInto("Crypt", furniture);
  }
  bool Shown(const std::string& path) { return d().IsActive(path); }
  // NW_SHOT_DIR set: the screen is written there under `name`, to look at.
  void Shot(const std::string& name) {
    const char* out = std::getenv("NW_SHOT_DIR");
    if (out && *out)
      nw::CaptureScreen(d().world(), d().world().screenWidth(), d().world().screenHeight(),
                        std::string(out) + "/" + name + ".png");
  }
};

}  // namespace nwtest
