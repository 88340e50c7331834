/*
 * Answers a tap with one of two remarks, chosen by the item selected in the bag at that moment.
 */
#include "game/Game_TapObject_ItemWord.h"

#include "game/Game_BagItem.h"
#include "game/TapObjectSupport.h"

NW_REGISTER_COMPONENT(Game_TapObject_ItemWord)

void Game_TapObject_ItemWord::Reflect(nw::Reflector& r) {
  r.Field("WrongItem", WrongItem);
  r.Field("WrongItemRemark", WrongItemRemark);
  r.Field("Remark", Remark);
  r.Method("Action", [this] { Action(); });
}

void Game_TapObject_ItemWord::Awake() {
  tapobj::OnOwnClick(*this, [this] { Action(); });
}

void Game_TapObject_ItemWord::Action() {
  // Without the empty test, an unset WrongItem would equal an empty selection and pick
  // WrongItemRemark.
  const bool wrong = !WrongItem.empty() && Game_BagItem::sssSelectItem == WrongItem;
  const std::string& remark = wrong ? WrongItemRemark : Remark;
  if (!remark.empty()) tapobj::SayRemarkLater(*this, remark, kDelay);
}
