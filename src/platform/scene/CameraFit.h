// Keeps a world rectangle in view in the free band of the screen between two UI rectangles (a
// header above, a footer below): the camera's size and position are set so that the rectangle
// fits the band, centred in it. A screen tall enough keeps the designed view size, so the camera
// only ever widens its view.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"

namespace nw {

struct CameraView {
  float orthographicSize = 5;
  Vec2 position{0, 0};
};

// The camera view that shows `keep` (world units) inside the screen rows from `bandTop` to
// `bandBottom` (pixels from the top) of a `width` × `height` pixel screen, with the band's centre
// on the rectangle's centre, and no closer than `minOrthographicSize`. A band with no height (a
// screen too short for its header and footer) counts as the whole screen.
CameraView FitRectInBand(Rect keep, float bandTop, float bandBottom, int width, int height,
                         float minOrthographicSize);

class CameraFit : public Component {
  NW_COMPONENT_BODY(CameraFit)

 public:
  // The world rectangle to keep in view, by its corners.
  Vec2 keepMin{-1, -1}, keepMax{1, 1};
  // The band lies below the bottom edge of `above` and over the top edge of `below`; without
  // one, the screen's edge on that side.
  Ref<GameObject> above, below;
  float minOrthographicSize = 5;

  void Reflect(Reflector& r) override;
  // Fitted at once, so that the first frame drawn is already right.
  void Awake() override;
  // Fitted again whenever the screen's size or the band has changed.
  void Update() override;
  // The camera is given back as it was found: the next scene starts with its designed view.
  void OnDestroy() override;
  void Fit();

 private:
  struct Band {
    float top = 0, bottom = 0;
  };
  Band CurrentBand() const;

  CameraView found_;
  int fittedWidth_ = 0, fittedHeight_ = 0;
  Band fittedBand_;
};

}  // namespace nw
