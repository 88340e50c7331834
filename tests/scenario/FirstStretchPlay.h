// What the plays of the game's first stretch share: the places they tap in the Moon room and
// the screen, and whether a thing can be tapped yet.
#pragma once
#include <string>

#include "platform/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Input.h"

namespace nwtest {

inline const std::string kMoon = "Asset/HomeView/gr_Moon/btn_RoomZoom";
inline const std::string kDesk = kMoon + "/btn_ObjZoom_A";
inline const std::string kShelf = kMoon + "/btn_ObjZoom_B";
inline const std::string kBed = kMoon + "/btn_ObjZoom_C";
inline const std::string kBack = "UI/SafeArea/Header/btn_ZoomOut";
inline const std::string kLook = "Pop_Look/Pop_Look";
inline const std::string kGetItem = "Pop_Item/Pop_GetItemView";
inline const std::string kBagPanel = "UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel";

// The thing is shown, on screen, and its button (if any) takes taps.
inline bool ButtonReady(nw::Driver& d, const std::string& path) {
  nw::GameObject* go = d.Find(path);
  if (!go || !go->activeInHierarchy()) return false;
  auto* b = go->GetComponent<nw::Button>();
  nw::Vec2 px;
  return (!b || b->interactable) && d.ScreenCenter(go, px);
}

}  // namespace nwtest
