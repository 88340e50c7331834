// The close-up of a bag item, the content of "Pop_Bag/Pop_ItemView": shows "Item_View/" +
// Game_BagItem::sssViewItem while the popup is open.
#pragma once
#include <string>

#include "game/CloseUpHost.h"
#include "platform/scene/Reflect.h"

class Game_Pop_ItemView : public CloseUpHost {
  NW_COMPONENT_BODY(Game_Pop_ItemView)

 public:
  // Called by the bag when it opens the popup, so a reopen during a close shows the new item.
  void ShowItem() { ShowCloseUp(); }

  void Reflect(nw::Reflector& r) override;

 protected:
  std::string Folder() const override { return "Item_View/"; }
  std::string Wanted() const override;
};
