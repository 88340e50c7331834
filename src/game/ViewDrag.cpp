#include "game/ViewDrag.h"

#include <cmath>

#include "core/M_Data.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/World.h"

void ViewDrag::Reflect(nw::Reflector& r) {
  r.Method("OnRoomButton", [this] { OnRoomButton(); });
}

void ViewDrag::OnRoomButton() {
  SetDragFlag(false);
}

void ViewDrag::Update() {
  nw::World& w = world();
  xTime += w.time().deltaTime;
  if (!Allowed()) return;
  const nw::PointerState& p = w.events().pointer();
  const nw::Camera& cam = w.camera();
  const nw::Vec2 screenUp{p.position.x, static_cast<float>(cam.height()) - p.position.y};
  if (p.down) {
    SetDragFlag(false);
    wPosStart = cam.ScreenToWorld(p.position);
    objPos = transform().position().xy();
    // Anchor at the press, so that the view follows the finger from its first move.
    wPosSet = wPosStart;
    onPos = screenUp;
    xTime = 0;
  }
  if (p.held) {
    wPosNow = cam.ScreenToWorld(p.position);
    if (xTime > kSampleSeconds) {
      onPos = screenUp;
      xTime = 0;
    }
    ObjPos_Now = transform().position().xy();
    offPos = screenUp;
    const float moved = onPos.y - offPos.y;
    const Rules lim = rules();
    if ((moved < 0 && ObjPos_Now.y < lim.upperY) || (moved > 0 && ObjPos_Now.y > lim.lowerY)) {
      transform().SetPosition({0, objPos.y + (wPosNow.y - wPosSet.y), transform().position().z});
    } else {
      wPosSet = wPosNow;
      objPos = transform().position().xy();
    }
    if (std::fabs(wPosNow.y - wPosStart.y) > kDragUnits) {
      SetDragFlag(true);
      if (M_Data::instance) {
        auto flags = M_Data::instance->Data_Story_UnLock();
        auto it = flags.find("ScrollCrypt");
        if (it != flags.end() && it->second) {
          it->second = false;
          M_Data::instance->Data_Story_UnLock(std::move(flags));
        }
      }
      OnDragged();
    }
  }
  if (p.up) Invoke("OnRoomButton", kSampleSeconds);
}
