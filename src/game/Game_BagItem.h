// The five-slot item bag in the footer of the game screen ("UI_F/SafeArea/Footer/FooterBer/
// gr_ItemPanel"). The first tap on an item selects it (gimmicks compare sssSelectItem with the
// item they need); a second tap on the selected item opens its close-up in "Pop_Bag/Pop_ItemView".
//
// The bag itself lives in M_Data's "Data_Item_Bag": slots 0…4, "null" for an empty slot. Items go
// into the lowest empty slot and leave without moving the others, so gaps can appear.
#pragma once
#include <map>
#include <string>

#include "core/Names.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

class Game_BagItem : public nw::Component {
  NW_COMPONENT_BODY(Game_BagItem)

 public:
  static constexpr int kSlots = 5;
  static constexpr int kNone = 9;  // iHaveSelect / iHaveOpen: no slot
  static constexpr const char* kEmpty = "null";
  static constexpr const char* kPanelPath = "UI_F/SafeArea/Footer/FooterBer/gr_ItemPanel";
  static constexpr const char* kPopBagPath = "Pop_Bag/Pop_ItemView";
  static constexpr float kFadeSeconds = 0.1f;
  static constexpr float kReopenSeconds = 0.2f;

  // Name of the selected item, what gimmicks compare with the item they need; "null" when none.
  static inline std::string sssSelectItem = kEmpty;
  // Name of the item whose close-up is shown.
  static inline std::string sssViewItem = kEmpty;

  // The five slots; each has a child "btn_Item" (button and image) with the children "img_Item"
  // (the icon) and "icon_View" (shown while the item's close-up is open).
  nw::Ref<nw::GameObject> gBtnItem0, gBtnItem1, gBtnItem2, gBtnItem3, gBtnItem4;
  // Prefab whose children, named like the items, carry the icons as Image pictures.
  std::string atlas_ItemIcon = "Game/ItemIcons";
  int iHaveSelect = kNone;
  int iHaveOpen = kNone;
  nw::SoundClip ac_ItemSelect, ac_ItemOpen;
  nw::Sequence xAni;  // the highlight fades

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Start() override;

  // Shows each slot that holds an item, with its icon; hides the empty ones.
  void NullBagItem();
  // Puts the item into the lowest empty slot (nothing when the bag is full) and redraws.
  void AddItem(const std::string& itemName);
  // Empties every slot that holds exactly this item, clears the selection and redraws.
  void DelItem(names::Item itemName);
  // Greys the highlighted slot and forgets it (sssSelectItem stays), then redraws.
  void ReloadItemView();
  // The click of slot i: first tap selects, a tap on the selected slot opens its close-up.
  void Push_BagItem(int i);
  // The close-up's close control.
  void Push_Close();
  void ItemPopOpen();

  // The icon picture of an item ("" when the atlas has none).
  nw::PictureName IconOf(const std::string& itemName);

  // True when a slot is empty (and when no game state is loaded, as nothing can be checked).
  static bool HasFreeSlot();
  // The panel of the running scene, or nullptr.
  static Game_BagItem* OnScene();

 private:
  nw::GameObject* Slot(int i) const;
  nw::Button* SlotButton(int i) const;
  nw::Image* SlotImage(int i) const;
  void FadeSlot(nw::Sequence& s, int i, bool selected, bool join);
  void LoadAtlas();

  std::map<std::string, nw::PictureName> icons_;
  bool atlasLoaded_ = false;
};
