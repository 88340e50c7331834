// The close-up of a scene object, the content of "Pop_Look/Pop_Look": shows "UI_Zoom/" +
// sssPopLookPrefabName (set by the look-at tap object) while the popup is open.
#pragma once
#include <string>

#include "game/CloseUpHost.h"
#include "platform/scene/Reflect.h"

class Game_Pop_Look : public CloseUpHost {
  NW_COMPONENT_BODY(Game_Pop_Look)

 public:
  static constexpr const char* kPopLookPath = "Pop_Look/Pop_Look";
  static inline std::string sssPopLookPrefabName;

 protected:
  std::string Folder() const override { return "UI_Zoom/"; }
  std::string Wanted() const override { return sssPopLookPrefabName; }
};
