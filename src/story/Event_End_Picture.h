// The end picture of "xEnd". Each time it is shown it records the game as cleared (the
// once-only event "GameClear" at once, the story flag "Ending" 8 s in), fades its layers in,
// barks, and brings up the title button.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/time/Coroutine.h"
#include "platform/ui/UI.h"

class Event_End_Picture : public nw::Component {
  NW_COMPONENT_BODY(Event_End_Picture)

 public:
  nw::Ref<nw::Image> oJii, oDog, oBoon;  // three layers, faded in together
  nw::Ref<nw::Image> oEnd;               // the last layer
  nw::Ref<nw::GameObject> btnTitle;      // a button with a canvas group
  nw::SoundClip ac_Wan;

  void Reflect(nw::Reflector& r) override;
  void Awake() override;
  void OnEnable() override;

 private:
  nw::Co Show();
  void SaveCleared();
  void SaveEnding();
  void Bark();
};
