#include "rooms/crypt/CryptCue.h"

#include <algorithm>
#include <cmath>

#include "core/M_Static.h"
#include "game/Game_TapScroll.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"

NW_REGISTER_COMPONENT(Obj_Crypt_Cue)

void Obj_Crypt_Cue::Reflect(nw::Reflector& r) {
  r.Field("oTab", oTab);
  r.Field("oArrow", oArrow);
  r.Field("oView", oView);
  r.Field("oCrypt", oCrypt);
  r.Field("oBelow", oBelow);
  r.Field("ac_Switch", ac_Switch);
  r.Method("Push_Cue", [this] { Push_Cue(); });
}

void Obj_Crypt_Cue::Awake() {
  if (oArrow) arrowY_ = oArrow->transform().anchoredPosition().y;
  if (oTab) oTab->SetActive(false);
}

bool Obj_Crypt_Cue::Hidden() const {
  if (!oView || !oCrypt || !oBelow || !M_Static::bScroll) return false;
  if (std::fabs(oView->transform().localScale().x - 1) > 0.01f) return false;
  float bottom = 1e9f, top = -1e9f, footer = -1e9f;
  for (const nw::Vec3& c : oCrypt->transform().GetWorldCorners()) {
    bottom = std::min(bottom, c.y);
    top = std::max(top, c.y);
  }
  for (const nw::Vec3& c : oBelow->transform().GetWorldCorners()) footer = std::max(footer, c.y);
  return top - footer < kInSight * (top - bottom);
}

void Obj_Crypt_Cue::Update() {
  const bool candidate = Hidden();
  // The flags are read only when the crypt goes out of sight at the house level: the reveal, and
  // the first visit, both happen while it is in sight or zoomed into.
  if (candidate && !candidate_)
    due_ = gimmick::Story("CryptUnLock") && !gimmick::Speak("RoomCrypt");
  candidate_ = candidate;
  Show(candidate && due_);
}

void Obj_Crypt_Cue::Show(bool on) {
  if (on == shown_ || !oTab) return;
  shown_ = on;
  oTab->SetActive(on);
  bob_.Kill();
  fade_.Kill();
  if (!on) return;
  if (auto* group = oTab->GetComponent<nw::CanvasGroup>()) {
    group->alpha = 0;
    fade_ = nw::DOFade(*group, 1, kFadeSeconds);
  }
  // Bobs only while shown, so that a still house is not redrawn for it.
  if (oArrow) {
    nw::Transform& arrow = oArrow->transform();
    arrow.SetAnchoredPosition({arrow.anchoredPosition().x, arrowY_});
    bob_ = nw::DOAnchorPosY(arrow, arrowY_ - kBobUnits, kBobSeconds)
               .SetEase(nw::Ease::InOutSine)
               .SetLoops(-1, nw::LoopType::Yoyo);
  }
}

void Obj_Crypt_Cue::Push_Cue() {
  // A drag of the house that began on the tab is the drag's, as over a room.
  if (!shown_ || M_Static::bScrollAction) return;
  gimmick::Sound(ac_Switch);
  Show(false);
  auto* scroll = oView ? oView->GetComponent<Game_TapScroll>() : nullptr;
  NW_NEED(scroll);
  scroll->ScrollToLowest(kScrollSeconds);
}
