#include "platform/scene/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace nw {

CameraView FitRectInBand(Rect keep, float bandTop, float bandBottom, int width, int height,
                         float minOrthographicSize) {
  const float w = static_cast<float>(std::max(1, width));
  const float h = static_cast<float>(std::max(1, height));
  if (bandBottom - bandTop < 1) {
    bandTop = 0;
    bandBottom = h;
  }
  // The visible height in world units that puts the rectangle's height into the band and its
  // width across the screen.
  const float forHeight = keep.height * h / (bandBottom - bandTop);
  const float forWidth = keep.width * h / w;
  CameraView view;
  view.orthographicSize = std::max({minOrthographicSize, forHeight / 2, forWidth / 2});
  const float unitsPerPixel = 2 * view.orthographicSize / h;
  const float bandCentre = (bandTop + bandBottom) / 2;
  const Vec2 centre = keep.center();
  view.position = {centre.x, centre.y - (h / 2 - bandCentre) * unitsPerPixel};
  return view;
}

void CameraFit::Reflect(Reflector& r) {
  r.Field("keepMin", keepMin);
  r.Field("keepMax", keepMax);
  r.Field("above", above);
  r.Field("below", below);
  r.Field("minOrthographicSize", minOrthographicSize);
}

void CameraFit::Awake() {
  const Camera& cam = world().camera();
  found_ = {cam.orthographicSize, cam.position};
  Fit();
}

void CameraFit::Update() {
  const Camera& cam = world().camera();
  const Band band = CurrentBand();
  // Half a pixel: the band read back through a moved camera differs by rounding only.
  constexpr float kSame = 0.5f;
  if (cam.width() != fittedWidth_ || cam.height() != fittedHeight_ ||
      std::fabs(band.top - fittedBand_.top) > kSame ||
      std::fabs(band.bottom - fittedBand_.bottom) > kSame)
    Fit();
}

void CameraFit::OnDestroy() {
  Camera& cam = world().camera();
  cam.orthographicSize = found_.orthographicSize;
  cam.position = found_.position;
}

void CameraFit::Fit() {
  World& w = world();
  Camera& cam = w.camera();
  const Band band = CurrentBand();
  const Rect keep{std::min(keepMin.x, keepMax.x), std::min(keepMin.y, keepMax.y),
                  std::fabs(keepMax.x - keepMin.x), std::fabs(keepMax.y - keepMin.y)};
  const CameraView view =
      FitRectInBand(keep, band.top, band.bottom, cam.width(), cam.height(), minOrthographicSize);
  cam.orthographicSize = view.orthographicSize;
  cam.position = view.position;
  // The screen canvases sit in the camera's view: they follow it now, so that nothing placed or
  // tapped later in this frame sees them where the old view had them.
  w.LayoutCanvases();
  fittedWidth_ = cam.width();
  fittedHeight_ = cam.height();
  fittedBand_ = band;
}

CameraFit::Band CameraFit::CurrentBand() const {
  const Camera& cam = world().camera();
  Band band{0, static_cast<float>(cam.height())};
  // Screen rows of a rectangle's corners (its edges, if it is turned).
  auto rows = [&cam](const GameObject& go, bool lowest) {
    float y = lowest ? -INFINITY : INFINITY;
    for (const Vec3& corner : go.transform().GetWorldCorners()) {
      const float row = cam.WorldToScreen(corner.xy()).y;
      y = lowest ? std::max(y, row) : std::min(y, row);
    }
    return y;
  };
  if (above) band.top = rows(*above, true);
  if (below) band.bottom = rows(*below, false);
  return band;
}

NW_REGISTER_COMPONENT(CameraFit)

}  // namespace nw
