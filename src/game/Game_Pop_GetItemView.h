// The get-item popup's content ("Pop_Item/Pop_GetItemView", a PopContents_Items): the giver grants
// the item (stored at once with its story flag) and opens the popup; here the item's close-up is
// shown over two turning light rays. An item not granted before (a giver that only set the two
// statics) is stored when the popup opens, in the same one step. When the player closes it, the
// footer shows the bag and the bag is redrawn.
#pragma once
#include <string>

#include "core/Names.h"
#include "game/CloseUpHost.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"

class Game_Pop_GetItemView : public CloseUpHost {
  NW_COMPONENT_BODY(Game_Pop_GetItemView)

 public:
  static constexpr const char* kPopPath = "Pop_Item/Pop_GetItemView";
  static constexpr float kRaySeconds = 3;  // per half turn
  static constexpr float kPopScale = 1.1f;
  static constexpr float kPopSeconds = 0.3f;

  static inline std::string sssSelectPopItem;       // the item being obtained
  static inline std::string sssSelectPopStoryName;  // the story flag it sets

  nw::Ref<nw::GameObject> Light_a, Light_b;
  nw::SoundClip ac_Ger;

  void Reflect(nw::Reflector& r) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // Grants an item at the moment it is won: stores it with its story flag in one step
  // (M_Data::Save_GetItem), before any animation, and sets the statics for the popup. A giver
  // that opens the popup only after its own success animation calls this first, at the success.
  // An item without a story flag is stored when the popup opens instead.
  static void Grant(names::Item item, names::Story storyFlag);
  // Grants the item (as above, nothing more if it was granted already) and opens
  // "Pop_Item/Pop_GetItemView" to show it. False when the scene has no such popup.
  static bool Open(names::Item item, names::Story storyFlag);

 protected:
  std::string Folder() const override { return "Item_View/"; }
  std::string Wanted() const override { return sssSelectPopItem; }

 private:
  nw::Sequence raysA_, raysB_;
};
