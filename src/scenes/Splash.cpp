/*
 * Plays the logo as one tween sequence, and lets a second component start the title music when it
 * is disabled.
 */
#include "scenes/Splash.h"

#include "core/M_Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(SplashLogo)
NW_REGISTER_COMPONENT(Splash_Event)

void SplashLogo::Reflect(nw::Reflector& r) {
  r.Field("Logo_img", Logo_img);
  r.Field("Logo_txt", Logo_txt);
  r.Field("ac_Logo", ac_Logo);
}

void SplashLogo::Start() {
  if (!Logo_img || !Logo_txt) return;
  // White with alpha 0: neither picture shows during the first second, and the fades below only
  // have to raise the alpha.
  Logo_img->color = nw::Color{1, 1, 1, 0};
  Logo_txt->color = nw::Color{1, 1, 1, 0};
  nw::Transform& mark = Logo_img->transform();
  nw::Ref<SplashLogo> self(this);
  sequence_ = nw::DOSequence();
  // Times from Start: the mark drops from y 30 to its set place between 1.0 and 1.3 s, the chime
  // plays at 1.3, the squash runs from 1.5 to 1.7, the settling to 1.9, and the lettering fades in
  // from 2.9 to 3.2.
  sequence_.AppendInterval(1)
      .Append(nw::DOLocalMoveY(mark, 30, 0.3f).From())
      .Join(nw::DOFade(*Logo_img, 1, 0.2f))
      .AppendCallback([self] {
        if (self && !self->ac_Logo.empty()) M_Audio::Effect(self->ac_Logo);
      })
      .AppendInterval(0.2f)
      .Append(nw::DOScale(mark, nw::Vec3{0.21f, 0.19f, 1}, 0.2f))
      .Append(nw::DOScale(mark, nw::Vec3{0.2f, 0.2f, 1}, 0.2f).SetEase(nw::Ease::InOutBack))
      .AppendInterval(1)
      .Append(nw::DOFade(*Logo_txt, 1, 0.3f));
}

void Splash_Event::OnDisable() {
  // Also called while the process shuts down, after the managers have gone.
  if (M_Audio::instance) M_Audio::instance->TitleStartBGM();
}
