// A toolbox of small operations on positions, scales, rotations and UI rectangles.
//
// "World" operations work on the world position, "Local" ones on the position relative to the
// parent; the components not named keep their values. Rectangle insets follow the anchors:
// left/bottom are the lower-left offset, right/top the negated upper-right offset.
#pragma once
#include <array>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Math.h"

class UtilsExtensions {
 public:
  // World position.
  static void SetX(nw::Transform& t, float x);
  static void SetY(nw::Transform& t, float y);
  static void SetZ(nw::Transform& t, float z);
  static void SetXY(nw::Transform& t, float x, float y);
  static void SetXY(nw::Transform& t, nw::Vec3 v) { SetXY(t, v.x, v.y); }
  static void SetXZ(nw::Transform& t, float x, float z);
  static void SetXZ(nw::Transform& t, nw::Vec3 v) { SetXZ(t, v.x, v.z); }
  static void SetYZ(nw::Transform& t, float y, float z);
  static void SetYZ(nw::Transform& t, nw::Vec3 v) { SetYZ(t, v.y, v.z); }
  static void SetXYZ(nw::Transform& t, float x, float y, float z) { t.SetPosition({x, y, z}); }
  static void IncX(nw::Transform& t, float dx) { SetX(t, t.position().x + dx); }
  static void IncY(nw::Transform& t, float dy) { SetY(t, t.position().y + dy); }
  static void IncZ(nw::Transform& t, float dz) { SetZ(t, t.position().z + dz); }

  // Local position.
  static void SetLocalX(nw::Transform& t, float x);
  static void SetLocalY(nw::Transform& t, float y);
  static void SetLocalZ(nw::Transform& t, float z);
  static void SetLocalXY(nw::Transform& t, float x, float y);
  static void SetLocalXY(nw::Transform& t, nw::Vec3 v) { SetLocalXY(t, v.x, v.y); }
  static void SetLocalXZ(nw::Transform& t, float x, float z);
  static void SetLocalXZ(nw::Transform& t, nw::Vec3 v) { SetLocalXZ(t, v.x, v.z); }
  static void SetLocalYZ(nw::Transform& t, float y, float z);
  static void SetLocalYZ(nw::Transform& t, nw::Vec3 v) { SetLocalYZ(t, v.y, v.z); }
  static void SetLocalXYZ(nw::Transform& t, float x, float y, float z) {
    t.SetLocalPosition({x, y, z});
  }
  static void IncLocalX(nw::Transform& t, float dx) { SetLocalX(t, t.localPosition().x + dx); }
  static void IncLocalY(nw::Transform& t, float dy) { SetLocalY(t, t.localPosition().y + dy); }
  static void IncLocalZ(nw::Transform& t, float dz) { SetLocalZ(t, t.localPosition().z + dz); }

  // Local scale and world rotation.
  static void SetScale(nw::Transform& t, float s) { t.SetLocalScale({s, s, s}); }
  static void SetScaleX(nw::Transform& t, float x);
  static void SetScaleY(nw::Transform& t, float y);
  static void SetScaleZ(nw::Transform& t, float z);
  // World rotation := `angle` degrees about the screen axis.
  static void SetRotation(nw::Transform& t, float angle) { t.SetEulerZ(angle); }

  // UI rectangles.
  static void SetLeft(nw::Transform& rect, float left);
  static void SetRight(nw::Transform& rect, float right);
  static void SetTop(nw::Transform& rect, float top);
  static void SetBottom(nw::Transform& rect, float bottom);
  static void SetLeftTopRightBottom(nw::Transform& rect, float left, float top, float right,
                                    float bottom);
  static void SetPosX(nw::Transform& rect, float x);
  static void SetPosY(nw::Transform& rect, float y);
  static void SetPosXY(nw::Transform& rect, float x, float y) { rect.SetAnchoredPosition({x, y}); }
  static void SetWidth(nw::Transform& rect, float width);
  static void SetHeight(nw::Transform& rect, float height);
  static void SetWidthHeight(nw::Transform& rect, float width, float height) {
    rect.SetSizeDelta({width, height});
  }
  static float GetWidth(const nw::Transform& rect) { return rect.rect().width; }
  static float GetHeight(const nw::Transform& rect) { return rect.rect().height; }
  static void SetPosAndSize(nw::Transform& rect, float x, float y, float width, float height);

  // From the rectangle's world corners.
  static float GetWorldLeft(const nw::Transform& rect);
  static float GetWorldRight(const nw::Transform& rect);
  static float GetWorldTop(const nw::Transform& rect);
  static float GetWorldBottom(const nw::Transform& rect);
  static nw::Vec2 GetWorldTopLeft(const nw::Transform& rect);
  static nw::Vec2 GetWorldTopRight(const nw::Transform& rect);
  static nw::Vec2 GetWorldBottomLeft(const nw::Transform& rect);
  static nw::Vec2 GetWorldBottomRight(const nw::Transform& rect);
  static nw::Vec2 GetWorldCenter(const nw::Transform& rect);
  static nw::Rect GetWorldRect(const nw::Transform& rect);

  // Each coordinate truncated toward zero.
  static nw::Vec2 MakePixelPerfect(nw::Vec3 position);
  static nw::Vec2 Rotate(nw::Vec2 v, float angle) { return nw::Rotate(v, angle); }
  // Unsigned angle in degrees from (1, 0) to `direction`, negative when its y is 0 or less.
  static float Angle(nw::Vec2 direction);
  static nw::Color SetA(nw::Color c, float a) { return c.WithAlpha(a); }

  template <class Items, class Fn>
  static void ForEach(Items& items, Fn action) {
    for (auto& item : items) action(item);
  }

  // Delayed calls of a method named as text (C++ has no expression trees to name it by).
  static void Invoke(nw::Component& behaviour, const std::string& method, float time) {
    behaviour.Invoke(method, time);
  }
  static bool IsInvoking(const nw::Component& behaviour, const std::string& method) {
    return behaviour.IsInvoking(method);
  }
  static void CancelInvoke(nw::Component& behaviour, const std::string& method) {
    behaviour.CancelInvoke(method);
  }
  static void InvokeRepeating(nw::Component& behaviour, const std::string& method, float time,
                              float repeatRate) {
    behaviour.InvokeRepeating(method, time, repeatRate);
  }

 private:
  // The one buffer every corner operation fills; read it before the next such call.
  static const std::array<nw::Vec3, 4>& Corners(const nw::Transform& rect);
};
