// The result popup of a draw: the capsule drops and bounces, splits into its halves, and the toy
// comes out with turning light rays behind it, its name and its rarity; then the share and close
// buttons slide in. Closing it starts the cool-down of the button that paid (free or video).
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class Gacha_Result_View : public nw::Component {
  NW_COMPONENT_BODY(Gacha_Result_View)

 public:
  nw::Ref<nw::GameObject> Capsule;
  nw::Ref<nw::GameObject> Capsule_L_B, Capsule_L_F, Capsule_R_B, Capsule_R_F;
  nw::Ref<nw::GameObject> Toy;
  nw::Ref<nw::GameObject> imgToy;  // holds the picture of the toy drawn
  nw::Ref<nw::GameObject> Light_, Light_a, Light_b;
  nw::Ref<nw::Text> txt_Title, txt_Rare;
  nw::Ref<nw::GameObject> btn_Twitter, btn_Close;
  nw::Ref<nw::GameObject> btnFree, btnAd, btnCoin;
  nw::SoundClip acDown, acOpen, acGet;
  bool bLight = true;    // the ray loops are still to be built
  std::string strGoods;  // the toy drawn

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The close button: the cool-down of the button that paid, then the popup closes.
  void CloseButton();

  // Tints every picture under `go` (the dark silhouette before the capsule opens, white after).
  static void Tint(nw::GameObject* go, nw::Color color);

 private:
  void ShowPicture(const std::string& toy);
  nw::Co Play();
  nw::Sequence lightL_, lightR_;
  float twitterY_ = 0, closeY_ = 0;  // where the two buttons rest
};
