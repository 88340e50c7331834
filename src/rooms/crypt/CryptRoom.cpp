#include "rooms/crypt/CryptRoom.h"

#include <algorithm>

#include "game/Game_Zoom.h"
#include "game/TapObjectSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"
#include "rooms/GimmickSupport.h"

NW_REGISTER_COMPONENT(Map_Crypt)
NW_REGISTER_COMPONENT(Obj_Crypt_Event)
NW_REGISTER_COMPONENT(Obj_Crypt_Mask)
NW_REGISTER_COMPONENT(Door_Crypt)

using gimmick::Block;
using gimmick::GraphicOf;
using gimmick::Show;
using gimmick::Story;

// --- Map_Crypt ----------------------------------------------------------------------------------

void Map_Crypt::Reflect(nw::Reflector& r) {
  r.Field("oMask", oMask);
  r.Field("oPic", oPic);
  r.Field("oGlass", oGlass);
  r.Field("oBoxOpen", oBoxOpen);
  r.Field("oBoxClose", oBoxClose);
  r.Field("oKey", oKey);
  r.Field("oMilk", oMilk);
  r.Field("oInner", oInner);
  r.Field("oCryptEvent", oCryptEvent);
  r.Field("oCryptMask", oCryptMask);
  r.Field("ac_NextStage", ac_NextStage);
  r.Method("ReloadMap", [this] { ReloadMap(); });
}

// A reveal that the floor plan asked for but that never ran (the game ended between the plan's
// remark and its closing) is done quietly at the next start: the crypt would otherwise stay dark
// until the plan is opened and closed again, which nothing tells the player to do.
void Map_Crypt::Start() {
  if (Story("ViewMap") && !Story("CryptUnLock")) gimmick::SaveStory("CryptUnLock");
  if (Story("CryptUnLock")) Show(oMask, false);
  Checks();
}

void Map_Crypt::ReloadMap() {
  if (Story("ViewMap") && !Story("CryptUnLock") && !revealing_) {
    revealing_ = true;
    StartCoroutine(Reveal());
  }
  Checks();
}

void Map_Crypt::Checks() {
  const bool boxOpen = Story("CryptBoxUnlock");
  Show(oBoxOpen, boxOpen);
  Show(oBoxClose, !boxOpen);
  if (Story("CaseUnLock")) Show(oGlass, false);
  if (Story("CryptPicPaper")) Show(oPic, true);
  if (Story("GetKeyMado")) Show(oKey, false);
  if (Story("GetMilk")) Show(oMilk, false);
  Show(oInner, !Story("DoorHeartOpen"));
}

void Map_Crypt::Reload(nw::World& world) {
  nw::GameObject* room = world.FindByPath(kPath);
  if (auto* map = room ? room->GetComponent<Map_Crypt>() : nullptr) map->ReloadMap();
}

float Map_Crypt::RevealViewY() {
  nw::GameObject* view = world().FindByPath(Game_Zoom::kHomeViewPath);
  nw::GameObject* footer = world().FindByPath(kFooter);
  nw::Transform* crypt = transform().parent();
  if (!view || !footer || !crypt || !view->transform().parent()) return kRevealViewY;
  float footerTop = -1e9f;
  for (const nw::Vec3& c : footer->transform().GetWorldCorners())
    footerTop = std::max(footerTop, c.y);
  float cryptBottom = 1e9f;  // in the view's own units, whatever its scale now
  for (const nw::Vec3& c : crypt->GetWorldCorners())
    cryptBottom = std::min(cryptBottom, view->transform().InverseTransformPoint({c.x, c.y}).y);
  const float footerInParent = view->transform().parent()->InverseTransformPoint({0, footerTop}).y;
  // At scale 1 the crypt's floor stands at the view's y plus its place in the view.
  return std::max(kRevealViewY, footerInParent - cryptBottom);
}

nw::Co Map_Crypt::Reveal() {
  Block(true);
  gimmick::FadeInBoyAndVizuda(world().FindByPath(kAreaCharacter));
  if (Game_Zoom* zoom = Game_Zoom::Find(world())) {
    // The floor plan closes in the roof room's close-up: the zoom first goes back to the house
    // level (buttons, back button, drag), then the view moves down to the crypt.
    const float y = RevealViewY();
    zoom->ZoomResetHome(Game_Zoom::kEventZoomSeconds);
    zoom->EventZoom(kRevealZoom, 0, y);
  }
  if (auto* event = oCryptEvent ? oCryptEvent->GetComponent<Obj_Crypt_Event>() : nullptr)
    event->UnlockCrypt();
  if (auto* mask = oCryptMask ? oCryptMask->GetComponent<Obj_Crypt_Mask>() : nullptr)
    mask->CryptMaskHide();
  co_await nw::Wait(kMaskAfter);
  gimmick::Sound(ac_NextStage);
  gimmick::SaveStory("CryptUnLock");
  nw::Ref<nw::GameObject> dark = oMask;
  auto done = [dark] {
    Show(dark, false);
    Block(false);
  };
  if (nw::Graphic* g = GraphicOf(dark)) {
    nw::DOFade(*g, 0, kMaskFade).OnComplete(done);
  } else {
    done();
  }
}

// --- Obj_Crypt_Event ----------------------------------------------------------------------------

void Obj_Crypt_Event::Reflect(nw::Reflector& r) {
  r.Field("oCryptMapFilter", oCryptMapFilter);
  r.Method("UnlockCrypt", [this] { UnlockCrypt(); });
}

// A revealed crypt ("CryptUnLock") is known of too, whatever else the save holds.
void Obj_Crypt_Event::Start() {
  if (Story("ViewMap") || Story("CryptUnLock")) Show(oCryptMapFilter, false);
}

void Obj_Crypt_Event::UnlockCrypt() {
  Show(oCryptMapFilter, false);
  gimmick::SaveStory("ViewMap");
}

// --- Obj_Crypt_Mask -----------------------------------------------------------------------------

void Obj_Crypt_Mask::Reflect(nw::Reflector& r) {
  r.Method("CryptMaskHide", [this] { CryptMaskHide(); });
}

void Obj_Crypt_Mask::Start() {
  if (Story("ViewMap") || Story("CryptUnLock")) gameObject().SetActive(false);
}

void Obj_Crypt_Mask::CryptMaskHide() {
  nw::Ref<nw::GameObject> self = &gameObject();
  auto* g = self->GetComponent<nw::Graphic>();
  if (!g) {
    Show(self, false);
    return;
  }
  fade_.Kill();
  fade_ = nw::DOFade(*g, 0, kFade).OnComplete([self] { Show(self, false); });
}

// --- Door_Crypt ---------------------------------------------------------------------------------

const RoomRemark Door_Crypt::kNeedsCard{"crypt", "NeedsCard"};

void Door_Crypt::Reflect(nw::Reflector& r) {
  r.Method("Check", [this] { Check(); });
}

void Door_Crypt::Awake() {
  tapobj::OnOwnClick(*this, [this] { Invoke("Check", kCheckAfter); });
}

// Run after the configured unlock on the same tap: a door it has just opened stays silent, and
// the room opens its inner part at once.
void Door_Crypt::Check() {
  if (!Story("DoorHeartOpen")) {
    gimmick::Say(kNeedsCard.Lines());
    return;
  }
  // The diary's entry C comes with the open door (the Clover computer shows it from the door's
  // flag; this is the record of it).
  if (!Story("DiaryUnlock_C")) gimmick::SaveStory("DiaryUnlock_C");
  Map_Crypt::Reload(world());
}
