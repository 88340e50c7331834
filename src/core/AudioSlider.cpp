/*
 * Ties the slider on the same object to one of the two volumes: Start copies the stored setting
 * onto it, and from then on Update hands its position to M_Audio.
 */
#include "core/AudioSlider.h"

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

NW_REGISTER_COMPONENT(AudioSlider)

void AudioSlider::Reflect(nw::Reflector& r) {
  r.Enum("audio_Type", audio_Type, {{"SE", Audio_Type::SE}, {"BGM", Audio_Type::BGM}});
  // For the settings screen's close button (content calls methods of objects in its own file).
  r.Method("VolumeSave", [] {
    NW_NEED(M_Audio::instance);
    M_Audio::instance->VolumeSave();
  });
}

void AudioSlider::Start() {
  slider_ = gameObject().GetComponent<nw::Slider>();
  if (!slider_) return;
  NW_NEED(M_Data::instance);
  slider_->SetValue(audio_Type == Audio_Type::BGM ? M_Data::instance->Set_VolumeBGM()
                                                  : M_Data::instance->Set_VolumeSE());
}

// Runs each frame, moved or not, so a volume set elsewhere, even by a music fade, is overwritten
// while this slider updates.
void AudioSlider::Update() {
  if (!slider_) return;
  NW_NEED(M_Audio::instance);
  if (audio_Type == Audio_Type::BGM)
    M_Audio::instance->VolumeBGM(slider_->value());
  else
    M_Audio::instance->VolumeSE(slider_->value());
}
