// The crypt under the house: hidden under the earth until the roof's floor plan has shown that the
// house has a basement, then revealed (the view moves down to it and its darkness fades). Its
// outer part, by the stairs, holds the roof window's key and the dog food; its inner part lies
// behind the heart door, which opens with the card key.
#pragma once
#include "game/RoomTexts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"

namespace nw {
class World;
}  // namespace nw

class Map_Crypt : public nw::Component {
  NW_COMPONENT_BODY(Map_Crypt)

 public:
  static constexpr const char* kPath = "Asset/HomeView/gr_Crypt/btn_RoomZoom";
  static constexpr const char* kAreaCharacter = "Asset/HomeView/gr_Moon/Area_Character";
  static constexpr const char* kFooter = "UI_F/SafeArea/Footer";
  static constexpr float kRevealViewY = 140;  // the least the view moves up at the reveal
  static constexpr float kRevealZoom = 1;
  static constexpr float kMaskAfter = 2;
  static constexpr float kMaskFade = 2;

  nw::Ref<nw::GameObject> oMask;                // the darkness over the crypt
  nw::Ref<nw::GameObject> oPic;                 // the paper laid on the picture
  nw::Ref<nw::GameObject> oGlass;               // the glass of the case
  nw::Ref<nw::GameObject> oBoxOpen, oBoxClose;  // the number box
  nw::Ref<nw::GameObject> oKey;                 // the window key on its hook
  nw::Ref<nw::GameObject> oMilk;                // the bottle in the cold cupboard
  nw::Ref<nw::GameObject> oInner;               // the wall in front of the inner part
  // The objects carrying the crypt's Obj_Crypt_Event and Obj_Crypt_Mask, told at the reveal.
  nw::Ref<nw::GameObject> oCryptEvent, oCryptMask;
  nw::SoundClip ac_NextStage;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  // Shows the crypt as the story flags have it, and plays the reveal once the floor plan has been
  // read. The close-ups of the crypt and the roof's floor plan call it when they close.
  void ReloadMap();
  // The crypt's controller in the running scene, told to refresh.
  static void Reload(nw::World& world);
  // Where the reveal moves the house view (local y, at scale 1): at least kRevealViewY, and far
  // enough for the crypt's floor to stand on the footer on this screen.
  float RevealViewY();

 private:
  void Checks();
  nw::Co Reveal();
  bool revealing_ = false;
};

// The earth over the crypt: it catches the taps there until the crypt is known of.
class Obj_Crypt_Event : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Event)

 public:
  nw::Ref<nw::GameObject> oCryptMapFilter;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  // The crypt is known of: the cover goes and "ViewMap" is saved.
  void UnlockCrypt();
};

// A dark picture of its own over the crypt that fades away when the reveal begins.
class Obj_Crypt_Mask : public nw::Component {
  NW_COMPONENT_BODY(Obj_Crypt_Mask)

 public:
  static constexpr float kFade = 0.5f;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void CryptMaskHide();

 private:
  nw::Tween fade_;
};

// The heart door into the inner crypt. The card key opens it (a configured unlock on the same
// button); tapped while it is still shut, the boy says it wants a card.
class Door_Crypt : public nw::Component {
  NW_COMPONENT_BODY(Door_Crypt)

 public:
  static constexpr float kCheckAfter = 0.2f;
  static const RoomRemark kNeedsCard;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void Check();
};
