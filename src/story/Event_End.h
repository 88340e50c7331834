// The end scene "xEnd": it fades in on the house. The room button zooms into the house and
// enables the picture button, which shows the end picture (Event_End_Picture). Once zoomed, a tap
// anywhere shows it too: a player who missed the small picture on the wall is not left tapping a
// still screen.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Input.h"

class Event_End : public nw::Component {
  NW_COMPONENT_BODY(Event_End)

 public:
  static constexpr float kZoomSeconds = 0.3f;
  static constexpr nw::Vec3 kZoomPos{159, 123, 1};
  static constexpr float kZoomScale = 2.5f;

  nw::Ref<nw::GameObject> HomeView;  // the house view, with a rectangle
  nw::Ref<nw::GameObject> oParticle;
  nw::Ref<nw::GameObject> oBlackPanel;
  nw::Ref<nw::Button> btnRoom, btnPicture;
  nw::Ref<nw::GameObject> oPicture;  // the end picture, shown by btnPicture
  nw::Ref<nw::GameObject> oZoomed;   // a screen-wide tap that shows the picture, once zoomed
  nw::Ref<nw::GameObject> oCue;      // "tap" under the house; it has nothing to say once the
                                     // picture is up

  void Reflect(nw::Reflector& r) override;
  void Start() override;

  void Button_ZoomRoom();
  void Button_Picture();
};
