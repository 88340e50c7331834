/*
 * Draws the stored bag into five slot objects and turns taps on them into selecting and viewing.
 * Each redraw and each tap reads the bag afresh from M_Data, so the panel keeps no copy of it;
 * what it does keep is the highlighted slot, the slot whose close-up is open, and the static names
 * of the selected and the viewed item. Changes go to the store first and then through NullBagItem,
 * which makes the slots match it. The close-up lives in a separate popup, which ItemPopOpen and
 * Push_Close reach by path.
 */
#include "game/Game_BagItem.h"

#include <vector>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "game/Game_Pop_ItemView.h"
#include "game/PopContents.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(Game_BagItem)

namespace {

const nw::Color kSelected{1, 1, 1, 1};
const nw::Color kUnselected{0.7f, 0.7f, 0.7f, 1};

bool ValidSlot(int i) {
  return i >= 0 && i < Game_BagItem::kSlots;
}

// The item in slot i of the stored bag, "null" when empty or when no game state is loaded.
std::string StoredItem(const nw::MapIntString& bag, int i) {
  auto it = bag.find(i);
  return it == bag.end() ? Game_BagItem::kEmpty : it->second;
}

nw::MapIntString StoredBag() {
  NW_NEED(M_Data::instance, nw::MapIntString{});
  return M_Data::instance->Data_Item_Bag();
}

}  // namespace

void Game_BagItem::Reflect(nw::Reflector& r) {
  r.Field("gBtnItem0", gBtnItem0);
  r.Field("gBtnItem1", gBtnItem1);
  r.Field("gBtnItem2", gBtnItem2);
  r.Field("gBtnItem3", gBtnItem3);
  r.Field("gBtnItem4", gBtnItem4);
  r.Field("atlas_ItemIcon", atlas_ItemIcon);
  r.Field("ac_ItemSelect", ac_ItemSelect);
  r.Field("ac_ItemOpen", ac_ItemOpen);
  r.Method("Push_BagItem0", [this] { Push_BagItem(0); });
  r.Method("Push_BagItem1", [this] { Push_BagItem(1); });
  r.Method("Push_BagItem2", [this] { Push_BagItem(2); });
  r.Method("Push_BagItem3", [this] { Push_BagItem(3); });
  r.Method("Push_BagItem4", [this] { Push_BagItem(4); });
  r.Method("Push_Close", [this] { Push_Close(); });
  r.Method("ItemPopOpen", [this] { ItemPopOpen(); });
}

void Game_BagItem::Awake() {
  xAni = nw::DOSequence();
}

void Game_BagItem::Start() {
  NullBagItem();
}

Game_BagItem* Game_BagItem::OnScene() {
  nw::World* w = nw::World::Current();
  nw::GameObject* go = w ? w->FindByPath(kPanelPath) : nullptr;
  return go ? go->GetComponent<Game_BagItem>() : nullptr;
}

bool Game_BagItem::HasFreeSlot() {
  NW_NEED(M_Data::instance, true);
  const nw::MapIntString bag = M_Data::instance->Data_Item_Bag();
  for (int i = 0; i < kSlots; ++i)
    if (StoredItem(bag, i) == kEmpty) return true;
  return false;
}

nw::GameObject* Game_BagItem::Slot(int i) const {
  switch (i) {
    case 0:
      return gBtnItem0.get();
    case 1:
      return gBtnItem1.get();
    case 2:
      return gBtnItem2.get();
    case 3:
      return gBtnItem3.get();
    case 4:
      return gBtnItem4.get();
    default:
      return nullptr;
  }
}

nw::Button* Game_BagItem::SlotButton(int i) const {
  nw::GameObject* slot = Slot(i);
  nw::GameObject* btn = slot ? slot->Find("btn_Item") : nullptr;
  return btn ? btn->GetComponent<nw::Button>() : nullptr;
}

nw::Image* Game_BagItem::SlotImage(int i) const {
  nw::GameObject* slot = Slot(i);
  nw::GameObject* btn = slot ? slot->Find("btn_Item") : nullptr;
  return btn ? btn->GetComponent<nw::Image>() : nullptr;
}

void Game_BagItem::LoadAtlas() {
  // Set before the build, so a missing or failing prefab is tried once and not again for every
  // icon; lookups then simply find no picture.
  atlasLoaded_ = true;
  if (atlas_ItemIcon.empty()) return;
  std::vector<std::string> errors;
  auto atlas = world().resources().BuildPrefab(atlas_ItemIcon, nullptr, &errors);
  if (!atlas) return;
  for (auto& child : atlas->children())
    if (auto* img = child->GetComponent<nw::Image>()) icons_[child->name] = img->sprite;
}

nw::PictureName Game_BagItem::IconOf(const std::string& itemName) {
  if (!atlasLoaded_) LoadAtlas();
  auto it = icons_.find(itemName);
  return it == icons_.end() ? nw::PictureName{} : it->second;
}

void Game_BagItem::NullBagItem() {
  const nw::MapIntString bag = StoredBag();
  for (int i = 0; i < kSlots; ++i) {
    nw::GameObject* slot = Slot(i);
    if (!slot) continue;
    const std::string item = StoredItem(bag, i);
    if (item == kEmpty) {
      slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    // An item the atlas lacks gets an empty picture name here, so the slot does not keep the icon
    // of the item it showed before.
    if (nw::GameObject* icon = slot->Find("btn_Item/img_Item"))
      if (auto* img = icon->GetComponent<nw::Image>()) img->sprite = IconOf(item);
  }
}

void Game_BagItem::AddItem(const std::string& itemName) {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_GetItem("", itemName);
  ReloadItemView();
  NullBagItem();
}

void Game_BagItem::DelItem(names::Item itemName) {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_UseItem("", itemName);
  // Reset only after the save, because Game_Event passes sssSelectItem itself as the name to
  // remove; this order works whether or not names::Item keeps its own copy.
  sssSelectItem = kEmpty;
  ReloadItemView();
  NullBagItem();
}

// Adds the tint of slot i, with its frame's fade beside it, to the caller's sequence; a slot
// without an image adds nothing. With join the tint runs alongside the step appended last, without
// it after everything so far, so a tap brightens the new slot and greys the old one in the same
// 0.1 s.
void Game_BagItem::FadeSlot(nw::Sequence& s, int i, bool selected, bool join) {
  nw::Image* img = SlotImage(i);
  if (!img) return;
  nw::Tween t = nw::DOColor(*img, selected ? kSelected : kUnselected, kFadeSeconds);
  if (join)
    s.Join(t);
  else
    s.Append(t);
  // The slot's selection frame, where the art has one, comes and goes with the highlight.
  nw::GameObject* frame = Slot(i)->Find("btn_Item/img_Select");
  if (auto* g = frame ? frame->GetComponent<nw::Image>() : nullptr)
    s.Join(nw::DOFade(*g, selected ? 1.0f : 0.0f, kFadeSeconds));
}

void Game_BagItem::ReloadItemView() {
  if (ValidSlot(iHaveSelect)) {
    xAni.Kill();
    xAni = nw::DOSequence();
    FadeSlot(xAni, iHaveSelect, false, false);
    iHaveSelect = kNone;
  }
  NullBagItem();
}

// From nothing selected (9), a tap on slot 2 sets iHaveSelect to 2; a second tap opens its
// close-up, sets iHaveOpen to 2 and disables its button. If slot 4 is then tapped twice, the first
// tap moves the highlight, and the second closes slot 2's view, which enables slot 2 again, and
// opens slot 4's 0.2 s later.
void Game_BagItem::Push_BagItem(int i) {
  if (!ValidSlot(i)) return;
  const std::string item = StoredItem(StoredBag(), i);
  if (i == iHaveSelect) {
    M_Audio::Effect(ac_ItemOpen);
    sssViewItem = item;
    if (iHaveOpen == kNone) {
      ItemPopOpen();
    } else {
      // One close-up at a time: the open one closes, the new one follows once it is gone.
      Push_Close();
      Invoke("ItemPopOpen", kReopenSeconds);
    }
    // Set after Push_Close, which works on the slot open until now and then resets iHaveOpen to
    // kNone.
    iHaveOpen = i;
    if (nw::GameObject* slot = Slot(i))
      if (nw::GameObject* mark = slot->Find("btn_Item/icon_View")) mark->SetActive(true);
    if (nw::Button* b = SlotButton(i)) b->interactable = false;
    return;
  }
  M_Audio::Effect(ac_ItemSelect);
  sssSelectItem = item;
  xAni.Kill();
  xAni = nw::DOSequence();
  FadeSlot(xAni, i, true, false);
  if (ValidSlot(iHaveSelect)) FadeSlot(xAni, iHaveSelect, false, true);
  iHaveSelect = i;
}

void Game_BagItem::Push_Close() {
  if (nw::GameObject* slot = Slot(iHaveOpen))
    if (nw::GameObject* mark = slot->Find("btn_Item/icon_View")) mark->SetActive(false);
  if (nw::GameObject* pop = world().FindByPath(kPopBagPath))
    if (auto* contents = pop->GetComponent<PopContents>()) contents->Push_PopClose();
  if (nw::Button* b = SlotButton(iHaveOpen)) b->interactable = true;
  // Reset last, since the mark and the button above are found through iHaveOpen. With nothing open
  // it is 9, Slot gives null, and the popup alone is told to close.
  iHaveOpen = kNone;
}

void Game_BagItem::ItemPopOpen() {
  nw::GameObject* pop = world().FindByPath(kPopBagPath);
  if (!pop) return;
  if (auto* contents = pop->GetComponent<PopContents>()) contents->Push_PopOpen("");
  // A reopen that comes while the last close-up is still closing finds the popup still on:
  // it must show the new item all the same.
  if (auto* view = pop->GetComponent<Game_Pop_ItemView>()) view->ShowItem();
}
