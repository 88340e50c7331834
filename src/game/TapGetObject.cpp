/*
 * Acts only in the frame of a new press, logging its world and screen position and then the path
 * of hitObject.
 */
#include "game/TapGetObject.h"

#include <cstdio>
#include <string>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

NW_REGISTER_COMPONENT(TapGetObject)

void TapGetObject::Update() {
  nw::World& w = world();
  const nw::PointerState& p = w.events().pointer();
  if (!p.down) return;
  nw::Vec2 at = w.camera().ScreenToWorld(p.position);
  char ray[96];
  // snprintf cuts the text at 95 characters.
  std::snprintf(ray, sizeof ray, "(%.2f, %.2f) from screen (%.0f, %.0f)", at.x, at.y, p.position.x,
                p.position.y);
  nw::Log(std::string("クリック位置::") + ray);
  // Kept on a miss, so "null" is logged only while the reference holds nothing.
  if (nw::GameObject* hit = w.events().Raycast(p.position)) hitObject = hit;
  nw::Log(std::string("クリックオブジェクト::") + (hitObject ? hitObject->Path() : "null"));
}
