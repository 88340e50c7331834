// The splash: the maker's logo drops in and settles, its lettering fades in, and the title
// music starts fading in as the splash ends (its SceneMove leaves for the title on a timer).
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

class SplashLogo : public nw::Component {
  NW_COMPONENT_BODY(SplashLogo)

 public:
  nw::Ref<nw::Image> Logo_img;  // the mark; laid out at scale 0.2, where it settles
  nw::Ref<nw::Image> Logo_txt;  // the lettering
  nw::SoundClip ac_Logo;        // optional chime as the mark lands

  void Reflect(nw::Reflector& r) override;
  void Start() override;

 private:
  nw::Sequence sequence_;
};

class Splash_Event : public nw::Component {
  NW_COMPONENT_BODY(Splash_Event)

 public:
  // The splash scene is going: music 0 fades in over 5 s and plays on into the title.
  void OnDisable() override;
};
