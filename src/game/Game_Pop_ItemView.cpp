#include "game/Game_Pop_ItemView.h"

#include "game/Game_BagItem.h"
#include "game/PopContents.h"

NW_REGISTER_COMPONENT(Game_Pop_ItemView)

std::string Game_Pop_ItemView::Wanted() const {
  return Game_BagItem::sssViewItem;
}

void Game_Pop_ItemView::Reflect(nw::Reflector& r) {
  // The close button closes through the bag, which frees the item's slot again.
  r.Method("Push_Close", [this] {
    if (Game_BagItem* bag = Game_BagItem::OnScene())
      bag->Push_Close();
    else if (auto* pop = gameObject().GetComponent<PopContents>())
      pop->Push_PopClose();
  });
}
