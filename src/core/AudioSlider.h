// The volume slider of the settings screen: shows the stored volume of its kind when first shown,
// then makes every move heard at once. Only M_Audio.VolumeSave stores it.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class AudioSlider : public nw::Component {
  NW_COMPONENT_BODY(AudioSlider)

 public:
  enum class Audio_Type { SE = 0, BGM = 1 };
  Audio_Type audio_Type = Audio_Type::SE;

  void Reflect(nw::Reflector& r) override;
  void Start() override;
  void Update() override;

 private:
  nw::Ref<nw::Slider> slider_;
};
