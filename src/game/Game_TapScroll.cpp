/*
 * Decides when and how far the house view may be dragged, by overriding the hooks of ViewDrag.
 * Allowed needs the story flag "ViewMap", the shared switch M_Static::bScroll and a touch that did
 * not begin on a popup. ScrollToLowest moves the same view by tween, up to the same limit that
 * rules gives for a drag.
 */
#include "game/Game_TapScroll.h"

#include <algorithm>

#include "core/M_Static.h"
#include "game/Game_Zoom.h"
#include "game/PopBgFilter.h"
#include "game/PopBgFilter_Items.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Game_TapScroll)

void Game_TapScroll::Reflect(nw::Reflector& r) {
  ViewDrag::Reflect(r);
  r.Field("gr_Scroll", gr_Scroll);
  r.Field("go_Hand", go_Hand);
  r.Field("go_Lowest", go_Lowest);
  r.Field("go_Below", go_Below);
}

// The upper limit is the present height plus the gap left between the two edges. With the view at
// 2, the top of go_Below at -4 and the bottom of go_Lowest at -8, it is 2 - 4 + 8 = 6. A negative
// result is raised to 0, so the limits never cross.
ViewDrag::Rules Game_TapScroll::rules() const {
  if (!go_Lowest || !go_Below) return {kUpperY, kLowerY};
  float lowest = 1e9f, below = -1e9f;
  for (const nw::Vec3& c : go_Lowest->transform().GetWorldCorners()) lowest = std::min(lowest, c.y);
  for (const nw::Vec3& c : go_Below->transform().GetWorldCorners()) below = std::max(below, c.y);
  // Both move in world units with the view: how far it may still go up, from where it is now.
  return {std::max(kLowerY, transform().position().y + below - lowest), kLowerY};
}

void Game_TapScroll::Start() {
  viewMap_ = Game_Zoom::Story("ViewMap");
  if (viewMap_) M_Static::bScroll = true;
}

bool Game_TapScroll::PressedOnPopup() const {
  nw::EventSystem& events = world().events();
  // Walks up through the parents, since the object hit may be a child of the popup.
  for (nw::GameObject* g = events.Raycast(events.pointer().position); g; g = g->parent()) {
    if (g->GetComponent<PopBgFilter>() || g->GetComponent<PopBgFilter_Items>() ||
        g->GetComponent<nw::ScrollRect>())
      return true;
  }
  return false;
}

bool Game_TapScroll::Allowed() const {
  if (world().events().pointer().down) {
    // Settled when the touch goes down and kept until the next one, so a touch that began on a
    // popup stays refused after sliding off it.
    pressOnPopup_ = PressedOnPopup();
    if (!pressOnPopup_) scrollTo_.Kill();
  }
  if (pressOnPopup_ || !M_Static::bScroll) return false;
  if (!viewMap_ && world().events().pointer().down) viewMap_ = Game_Zoom::Story("ViewMap");
  return viewMap_;
}

void Game_TapScroll::SetDragFlag(bool b) {
  M_Static::bScrollAction = b;
}

void Game_TapScroll::OnRoomButton() {
  ViewDrag::OnRoomButton();
  nw::Log("はなした？");
}

void Game_TapScroll::ScrollToLowest(float seconds) {
  scrollTo_.Kill();
  scrollTo_ = nw::DOMoveY(transform(), rules().upperY, seconds).SetEase(nw::Ease::InOutSine);
}

void Game_TapScroll::HandScroll(bool b) {
  if (!b) {
    // Paused rather than killed, so the next call with true can restart the same endless sequence.
    scrollAni.Pause();
    if (gr_Scroll) gr_Scroll->SetActive(false);
    return;
  }
  if (gr_Scroll) gr_Scroll->SetActive(true);
  if (scrollAni) {
    scrollAni.Restart();
    return;
  }
  if (!go_Hand) return;
  nw::Transform& hand = go_Hand->transform();
  scrollAni = nw::DOSequence();
  scrollAni.Append(nw::DOLocalMoveY(hand, 10, 1))
      .Append(nw::DOScale(hand, nw::Vec3{2.5f, 2.5f, 1}, 0.2f))
      .Append(nw::DOLocalMoveY(hand, -35, 0.8f))
      .Append(nw::DOScale(hand, nw::Vec3{2, 2, 1}, 0.2f))
      .SetLoops(-1, nw::LoopType::Restart);
  bAni = false;
}
