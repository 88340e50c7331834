/*
 * The setters that change only some components read the current vector, replace the named ones and
 * write the whole vector back. The world getters build on each other: the four edge getters each
 * take one coordinate from Corners, and the corner points, centre and rectangle are put together
 * from those edges. Corners refills one static buffer on each call, which works because an edge
 * getter copies its float out before the next call.
 */
#include "ui/UtilsExtensions.h"

#include <algorithm>
#include <cmath>

void UtilsExtensions::SetX(nw::Transform& t, float x) {
  nw::Vec3 p = t.position();
  t.SetPosition({x, p.y, p.z});
}
void UtilsExtensions::SetY(nw::Transform& t, float y) {
  nw::Vec3 p = t.position();
  t.SetPosition({p.x, y, p.z});
}
void UtilsExtensions::SetZ(nw::Transform& t, float z) {
  nw::Vec3 p = t.position();
  t.SetPosition({p.x, p.y, z});
}
void UtilsExtensions::SetXY(nw::Transform& t, float x, float y) {
  t.SetPosition({x, y, t.position().z});
}
void UtilsExtensions::SetXZ(nw::Transform& t, float x, float z) {
  t.SetPosition({x, t.position().y, z});
}
void UtilsExtensions::SetYZ(nw::Transform& t, float y, float z) {
  t.SetPosition({t.position().x, y, z});
}

void UtilsExtensions::SetLocalX(nw::Transform& t, float x) {
  nw::Vec3 p = t.localPosition();
  t.SetLocalPosition({x, p.y, p.z});
}
void UtilsExtensions::SetLocalY(nw::Transform& t, float y) {
  nw::Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x, y, p.z});
}
void UtilsExtensions::SetLocalZ(nw::Transform& t, float z) {
  nw::Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x, p.y, z});
}
void UtilsExtensions::SetLocalXY(nw::Transform& t, float x, float y) {
  t.SetLocalPosition({x, y, t.localPosition().z});
}
void UtilsExtensions::SetLocalXZ(nw::Transform& t, float x, float z) {
  t.SetLocalPosition({x, t.localPosition().y, z});
}
void UtilsExtensions::SetLocalYZ(nw::Transform& t, float y, float z) {
  t.SetLocalPosition({t.localPosition().x, y, z});
}

void UtilsExtensions::SetScaleX(nw::Transform& t, float x) {
  nw::Vec3 s = t.localScale();
  t.SetLocalScale({x, s.y, s.z});
}
void UtilsExtensions::SetScaleY(nw::Transform& t, float y) {
  nw::Vec3 s = t.localScale();
  t.SetLocalScale({s.x, y, s.z});
}
void UtilsExtensions::SetScaleZ(nw::Transform& t, float z) {
  nw::Vec3 s = t.localScale();
  t.SetLocalScale({s.x, s.y, z});
}

// offsetMin holds both the left and the bottom inset, so the bottom is read back and kept.
void UtilsExtensions::SetLeft(nw::Transform& rect, float left) {
  rect.SetOffsetMin({left, rect.offsetMin().y});
}
void UtilsExtensions::SetBottom(nw::Transform& rect, float bottom) {
  rect.SetOffsetMin({rect.offsetMin().x, bottom});
}
// offsetMax points right and up from the upper-right anchor, so an inset of 20 is stored as -20,
// and a negative `right` moves the edge out past the anchor.
void UtilsExtensions::SetRight(nw::Transform& rect, float right) {
  rect.SetOffsetMax({-right, rect.offsetMax().y});
}
void UtilsExtensions::SetTop(nw::Transform& rect, float top) {
  rect.SetOffsetMax({rect.offsetMax().x, -top});
}
// Needs no old values, as the four insets fill both offsets: left 10, top 20, right 30, bottom 40
// store offsetMin (10, 40) and offsetMax (-30, -20).
void UtilsExtensions::SetLeftTopRightBottom(nw::Transform& rect, float left, float top, float right,
                                            float bottom) {
  rect.SetOffsetMin({left, bottom});
  rect.SetOffsetMax({-right, -top});
}

void UtilsExtensions::SetPosX(nw::Transform& rect, float x) {
  rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
}
void UtilsExtensions::SetPosY(nw::Transform& rect, float y) {
  rect.SetAnchoredPosition({rect.anchoredPosition().x, y});
}
// Writes sizeDelta, which is measured against the anchors: it equals the width that GetWidth reads
// only where the left and right anchors coincide. SetHeight works the same way with the lower and
// upper anchors.
void UtilsExtensions::SetWidth(nw::Transform& rect, float width) {
  rect.SetSizeDelta({width, rect.sizeDelta().y});
}
void UtilsExtensions::SetHeight(nw::Transform& rect, float height) {
  rect.SetSizeDelta({rect.sizeDelta().x, height});
}
void UtilsExtensions::SetPosAndSize(nw::Transform& rect, float x, float y, float width,
                                    float height) {
  rect.SetAnchoredPosition({x, y});
  rect.SetSizeDelta({width, height});
}

// The reference stays valid after the return because the buffer is static, but it shows the
// corners of whichever rectangle was asked for last.
const std::array<nw::Vec3, 4>& UtilsExtensions::Corners(const nw::Transform& rect) {
  static std::array<nw::Vec3, 4> buffer;
  buffer = rect.GetWorldCorners();
  return buffer;
}

// Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
float UtilsExtensions::GetWorldLeft(const nw::Transform& rect) {
  // The edge getters go by the rectangle's own corners, so they are its outermost world
  // coordinates only while it is neither rotated nor mirrored.
  return Corners(rect)[0].x;
}
float UtilsExtensions::GetWorldRight(const nw::Transform& rect) {
  return Corners(rect)[2].x;
}
float UtilsExtensions::GetWorldTop(const nw::Transform& rect) {
  return Corners(rect)[1].y;
}
float UtilsExtensions::GetWorldBottom(const nw::Transform& rect) {
  return Corners(rect)[0].y;
}

nw::Vec2 UtilsExtensions::GetWorldTopLeft(const nw::Transform& rect) {
  return {GetWorldLeft(rect), GetWorldTop(rect)};
}
nw::Vec2 UtilsExtensions::GetWorldTopRight(const nw::Transform& rect) {
  return {GetWorldRight(rect), GetWorldTop(rect)};
}
nw::Vec2 UtilsExtensions::GetWorldBottomLeft(const nw::Transform& rect) {
  return {GetWorldLeft(rect), GetWorldBottom(rect)};
}
nw::Vec2 UtilsExtensions::GetWorldBottomRight(const nw::Transform& rect) {
  return {GetWorldRight(rect), GetWorldBottom(rect)};
}
// Averages opposite edges: left 100 and right 300 give x = 200.
nw::Vec2 UtilsExtensions::GetWorldCenter(const nw::Transform& rect) {
  return {(GetWorldLeft(rect) + GetWorldRight(rect)) / 2,
          (GetWorldBottom(rect) + GetWorldTop(rect)) / 2};
}
nw::Rect UtilsExtensions::GetWorldRect(const nw::Transform& rect) {
  float left = GetWorldLeft(rect), right = GetWorldRight(rect);
  float top = GetWorldTop(rect), bottom = GetWorldBottom(rect);
  // The absolute values keep the size from going negative when a mirrored rectangle has its right
  // corner at a smaller x than its left, or its top below its bottom.
  return {left, bottom, std::fabs(right - left), std::fabs(top - bottom)};
}

// Fractions are cut off, not rounded: 2.9 becomes 2 and -2.9 becomes -2. The z is dropped.
nw::Vec2 UtilsExtensions::MakePixelPerfect(nw::Vec3 position) {
  return {std::trunc(position.x), std::trunc(position.y)};
}

// Takes the angle from the arc cosine of the normalised x, then the sign from y: (0, -2) has
// length 2 and cosine 0, which gives 90 and so returns -90.
float UtilsExtensions::Angle(nw::Vec2 direction) {
  float length = direction.Length();
  float angle = 0;
  // A vector of almost no length has no usable direction, and dividing by a zero length would give
  // NaN; the angle then stays 0.
  if (length > 1e-15f) {
    // Rounding in the division can leave the ratio just beyond 1, where acos returns NaN.
    float c = std::clamp(direction.x / length, -1.0f, 1.0f);
    angle = std::acos(c) / nw::kDeg2Rad;
  }
  // acos covers only 0 to 180 degrees, so y tells the two halves apart. A y of exactly 0 counts as
  // the lower half: (-1, 0) gives -180, not 180.
  return direction.y <= 0 ? -angle : angle;
}
