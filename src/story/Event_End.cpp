/*
 * Leads through the end scene in three steps: fade in, zoom, picture. Each step enables what the
 * next one needs: Start locks the picture button and hides the screen-wide tap, Button_ZoomRoom
 * releases both, and Button_Picture ends the chain by showing the picture.
 */
#include "story/Event_End.h"

#include "platform/scene/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

NW_REGISTER_COMPONENT(Event_End)

void Event_End::Reflect(nw::Reflector& r) {
  r.Field("HomeView", HomeView);
  r.Field("oParticle", oParticle);
  r.Field("oBlackPanel", oBlackPanel);
  r.Field("btnRoom", btnRoom);
  r.Field("btnPicture", btnPicture);
  r.Field("oPicture", oPicture);
  r.Field("oZoomed", oZoomed);
  r.Field("oCue", oCue);
  r.Method("Button_ZoomRoom", [this] { Button_ZoomRoom(); });
  r.Method("Button_Picture", [this] { Button_Picture(); });
}

void Event_End::Start() {
  if (oBlackPanel) {
    if (auto* group = oBlackPanel->GetComponent<nw::CanvasGroup>()) {
      nw::GameObject* panel = oBlackPanel.get();
      // Deactivated after the 1 s fade, so the clear panel does not stay over the scene.
      nw::DOFade(*group, 0, 1).OnComplete([panel] { panel->SetActive(false); });
    }
    oBlackPanel->SetActive(true);
  }
  if (btnPicture) btnPicture->interactable = false;
  if (oZoomed) oZoomed->SetActive(false);
}

void Event_End::Button_ZoomRoom() {
  nw::Sequence zoom = nw::DOSequence();
  if (HomeView) {
    // Move and scale are joined, so both run over the same 0.3 s and the house grows while it
    // shifts.
    zoom.Append(nw::DOLocalMove(HomeView->transform(), kZoomPos, kZoomSeconds))
        .Join(
            nw::DOScale(HomeView->transform(), nw::Vec3{kZoomScale, kZoomScale, 1}, kZoomSeconds));
  }
  if (oParticle) zoom.Join(nw::DOScale(oParticle->transform(), nw::Vec3{2, 2, 1}, kZoomSeconds));
  // Only after the zoom, so the tap that started it cannot also open the picture.
  nw::GameObject* zoomed = oZoomed.get();
  zoom.OnComplete([zoomed] {
    if (zoomed) zoomed->SetActive(true);
  });
  // Switched off at once, so a second tap cannot start another zoom.
  if (btnRoom) btnRoom->interactable = false;
  if (btnPicture) btnPicture->interactable = true;
}

void Event_End::Button_Picture() {
  // The tap area goes away first, so it cannot lie over the picture.
  if (oZoomed) oZoomed->SetActive(false);
  if (oCue) oCue->SetActive(false);
  if (oPicture) oPicture->SetActive(true);
}
