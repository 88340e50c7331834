/*
 * Runs the footer, where ItemPanel and GachaPanel trade places and the hint and stone buttons
 * follow the story flags. bSwitch records which panel is up, true meaning GachaPanel.
 * Push_ItemPanelSwitch slides the panels, while StartSetPanel puts them in place at once. Start
 * looks up missing panels and the switch button first, because its later steps use them.
 */
#include "game/Game_UI.h"

#include "core/M_Data.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"

NW_REGISTER_COMPONENT(Game_UI)

namespace {

// Changes the height alone and accepts null, so callers can pass a panel that was not found.
void PutY(nw::GameObject* go, float y) {
  if (!go) return;
  nw::Vec3 p = go->transform().localPosition();
  go->transform().SetLocalPosition({p.x, y, p.z});
}

}  // namespace

void Game_UI::Reflect(nw::Reflector& r) {
  r.Field("ItemPanel", ItemPanel);
  r.Field("GachaPanel", GachaPanel);
  r.Field("btn_Switch", btn_Switch);
  r.Field("btn_Hint", btn_Hint);
  r.Field("btnStoneA", btnStoneA);
  r.Field("btnStoneB", btnStoneB);
  r.Field("HintPopup", HintPopup);
  r.Field("HomeView", HomeView);
  r.Field("btn_ZoomOut", btn_ZoomOut);
  r.Method("Push_ItemPanelSwitch", [this] { Push_ItemPanelSwitch(0); });
  r.Method("Reload", [this] { Reload(); });
  r.Method("HintBookView", [this] { HintBookView(); });
  r.Method("Push_Hint", [this] { Push_Hint(); });
  r.Method("StartSetPanel1", [this] { StartSetPanel(1); });
  r.Method("StartSetPanel2", [this] { StartSetPanel(2); });
}

Game_UI* Game_UI::OnScene() {
  nw::World* w = nw::World::Current();
  nw::GameObject* go = w ? w->FindByPath("UI") : nullptr;
  return go ? go->GetComponent<Game_UI>() : nullptr;
}

void Game_UI::Start() {
  // The footer is a prefab of its own; its parts are found by path unless the scene names them.
  nw::World& w = world();
  if (!ItemPanel) ItemPanel = w.FindByPath(kItemPanelPath);
  if (!GachaPanel) GachaPanel = w.FindByPath(kGachaPanelPath);
  if (!btn_Switch)
    if (nw::GameObject* go = w.FindByPath(kSwitchPath)) btn_Switch = go->GetComponent<nw::Button>();
  if (btn_Switch) {
    // The listener tests this reference before using it, so it does not rely on a bare this.
    nw::Ref<Game_UI> self(this);
    btn_Switch->onClick.AddListener([self] {
      if (self) self->Push_ItemPanelSwitch(0);
    });
  }
  // Without the hint book the button waits at kHintHiddenY, until HintBookView slides it to 0.
  if (!M_Data::StoryFlag("GetHintBook") && btn_Hint)
    btn_Hint->transform().SetLocalPosition({0, kHintHiddenY, 0});
  PutY(GachaPanel.get(), kPanelDownY);
  Reload();
}

void Game_UI::Reload() {
  // Works in one direction: before the flag is set, both stone buttons stay as the scene has them.
  if (!M_Data::StoryFlag("GetInuStoneC")) return;
  if (btnStoneA) btnStoneA->SetActive(false);
  if (btnStoneB) btnStoneB->SetActive(true);
}

// 1 raises GachaPanel, 2 raises ItemPanel, and any other value, such as the button's 0, swaps
// them.
void Game_UI::Push_ItemPanelSwitch(int i) {
  if (i == 1)
    bSwitch = true;
  else if (i == 2)
    bSwitch = false;
  else
    bSwitch = !bSwitch;
  nw::GameObject* up = bSwitch ? GachaPanel.get() : ItemPanel.get();
  nw::GameObject* down = bSwitch ? ItemPanel.get() : GachaPanel.get();
  if (up) {
    // Ends a slide still running on this panel; otherwise, after quick taps, two tweens would pull
    // its height towards different ends.
    nw::DOKill(&up->transform());
    nw::DOLocalMoveY(up->transform(), kPanelUpY, kUpSeconds).SetEase(nw::Ease::OutBack);
  }
  if (down) {
    nw::DOKill(&down->transform());
    nw::DOLocalMoveY(down->transform(), kPanelDownY, kDownSeconds);
  }
}

void Game_UI::StartSetPanel(int i) {
  // No toggle here: any value but 1 means ItemPanel.
  bSwitch = i == 1;
  PutY(bSwitch ? GachaPanel.get() : ItemPanel.get(), kPanelUpY);
  PutY(bSwitch ? ItemPanel.get() : GachaPanel.get(), kPanelDownY);
}

void Game_UI::HintBookView() {
  if (btn_Hint) nw::DOLocalMove(btn_Hint->transform(), {0, 0, 0}, kHintSeconds);
}

void Game_UI::Push_Hint() {
  if (HintPopup) HintPopup->Push_PopOpen("");
}
