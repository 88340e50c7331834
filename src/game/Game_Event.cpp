/*
 * Gives room objects one point of access to the bag panel, the word bubble and the input blocker.
 * The bag and the bubble are looked up anew on each call instead of being held, so in a scene
 * lacking one the call has no effect. The hub is reachable through instance from its Awake until
 * its destructor, unless a later hub takes the pointer over.
 */
#include "game/Game_Event.h"

#include <utility>

#include "core/M_Audio.h"
#include "game/Game_BagItem.h"
#include "game/PopWord.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/UI.h"

NW_REGISTER_COMPONENT(Game_Event)

namespace {

// The scene's one word bubble, or null in a scene without it.
PopWord* WordBubble(nw::World& world) {
  nw::GameObject* go = world.Find("Word");
  return go ? go->GetComponent<PopWord>() : nullptr;
}

}  // namespace

Game_Event::~Game_Event() {
  // A newer hub may have stored itself in instance before this one is destroyed, and its pointer
  // must survive.
  if (instance == this) instance = nullptr;
}

void Game_Event::Reflect(nw::Reflector& r) {
  r.Field("go_BlackPanel", go_BlackPanel);
  r.Method("BagItemRemove", [this] { BagItemRemove(); });
  r.Method("BagItemReload", [this] { BagItemReload(); });
  r.Method("BlackPanelOn", [this] { BlackPanel(true); });
  r.Method("BlackPanelOff", [this] { BlackPanel(false); });
}

void Game_Event::Awake() {
  instance = this;
}

void Game_Event::Start() {
  M_Audio::Music(0);
}

void Game_Event::BagItemAdd(names::Item str) {
  if (Game_BagItem* bag = Game_BagItem::OnScene()) bag->AddItem(str.str());
}

void Game_Event::BagItemRemove() {
  if (Game_BagItem* bag = Game_BagItem::OnScene()) bag->DelItem(Game_BagItem::sssSelectItem);
}

void Game_Event::BagItemReload() {
  if (Game_BagItem* bag = Game_BagItem::OnScene()) bag->ReloadItemView();
}

bool Game_Event::BagEmptyCheck(bool iword) {
  if (Game_BagItem::HasFreeSlot()) return true;
  SendWord({iword ? kBagFullInside : kBagFull});
  return false;
}

void Game_Event::SendWord(std::vector<std::string> strlist) {
  if (PopWord* word = WordBubble(world())) word->SetTextView(std::move(strlist));
}

void Game_Event::SendWordAtTop(std::vector<std::string> strlist) {
  if (PopWord* word = WordBubble(world()))
    word->SetTextView(std::move(strlist), PopWord::Place::Top);
}

void Game_Event::BlackPanel(bool b) {
  if (!go_BlackPanel) return;
  go_BlackPanel->SetActive(b);
  if (!b) return;
  // Zeroed at each switch-on, so the panel blocks input unseen even if its alpha was changed in
  // between.
  if (auto* group = go_BlackPanel->GetComponent<nw::CanvasGroup>()) group->alpha = 0;
}
