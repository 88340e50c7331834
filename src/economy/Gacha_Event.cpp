/*
 * Sets the look of the capsule screen: which series signs show, whether taps are blocked, and
 * whether the machine appears sold out. Awake publishes the component through instance, by which
 * the draw buttons and the result popup reach it. SoldOutCheck runs at Start and again whenever
 * that popup is enabled.
 */
#include "economy/Gacha_Event.h"

#include "economy/Capsules.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(Gacha_Event)

Gacha_Event::~Gacha_Event() {
  // Clears the pointer only if it is still this object's, so a newer instance that has already
  // taken over stays reachable.
  if (instance == this) instance = nullptr;
}

void Gacha_Event::Reflect(nw::Reflector& r) {
  r.Field("NoTapFilter", NoTapFilter);
  r.Field("imgSoldOut", imgSoldOut);
  r.Field("btnFree", btnFree);
  r.Field("btnAd", btnAd);
  r.Field("btnCoin", btnCoin);
  r.Field("oCapsules", oCapsules);
  r.Field("go_Kanban_2", go_Kanban_2);
  r.Field("go_Kanban_3", go_Kanban_3);
}

void Gacha_Event::Awake() {
  instance = this;
}

void Gacha_Event::Start() {
  const capsules::Progress progress = capsules::CurrentProgress();
  if (go_Kanban_2) go_Kanban_2->SetActive(capsules::SeriesOpen(progress, 2));
  if (go_Kanban_3) go_Kanban_3->SetActive(capsules::SeriesOpen(progress, 3));
  if (imgSoldOut) imgSoldOut->SetActive(false);
  // Comes after the picture is hidden, or a sold-out machine would lose it again.
  SoldOutCheck();
}

void Gacha_Event::BlackPanel(bool b) {
  if (!NoTapFilter) return;
  NoTapFilter->SetActive(b);
  if (b)
    if (auto* group = NoTapFilter->GetComponent<nw::CanvasGroup>()) group->alpha = 0;
}

bool Gacha_Event::SoldOutCheck() {
  if (!capsules::SoldOut()) return false;
  if (imgSoldOut) imgSoldOut->SetActive(true);
  for (nw::GameObject* button : {btnFree.get(), btnAd.get(), btnCoin.get()})
    SetButton(button, false, kSoldOutAlpha);
  if (oCapsules)
    if (auto* group = oCapsules->GetComponent<nw::CanvasGroup>()) group->alpha = 0;
  return true;
}

void Gacha_Event::SetButton(nw::GameObject* button, bool interactable, float alpha) {
  if (!button) return;
  if (auto* b = button->GetComponent<nw::Button>()) b->interactable = interactable;
  // A CanvasGroup takes precedence; the image's own alpha is changed only without one.
  if (auto* group = button->GetComponent<nw::CanvasGroup>())
    group->alpha = alpha;
  else if (auto* image = button->GetComponent<nw::Image>())
    image->color.a = alpha;
}
