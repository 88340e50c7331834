#include "game/ViewDrag.h"

#include <algorithm>
#include <cmath>

#include "core/M_Data.h"
#include "platform/scene/Camera.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

void ViewDrag::Reflect(nw::Reflector& r) {
  r.Method("OnRoomButton", [this] { OnRoomButton(); });
}

void ViewDrag::OnRoomButton() {
  SetDragFlag(false);
}

void ViewDrag::ClearScrollCrypt() {
  NW_NEED(M_Data::instance);
  auto flags = M_Data::instance->Data_Story_UnLock();
  auto it = flags.find(names::Story("ScrollCrypt").str());
  if (it == flags.end() || !it->second) return;
  it->second = false;
  M_Data::instance->Data_Story_UnLock(std::move(flags));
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
    dragged_ = false;
  }
  if (p.held) {
    wPosNow = cam.ScreenToWorld(p.position);
    // The direction comes from the sample before this frame's: a fresh sample equals the pointer
    // and would read as "no movement", dropping this frame's move every 0.1 s.
    ObjPos_Now = transform().position().xy();
    offPos = screenUp;
    const float moved = onPos.y - offPos.y;
    if (xTime > kSampleSeconds) {
      onPos = screenUp;
      xTime = 0;
    }
    const Rules lim = rules();
    if ((moved < 0 && ObjPos_Now.y < lim.upperY) || (moved > 0 && ObjPos_Now.y > lim.lowerY)) {
      // Held within the limits: a quick finger would otherwise carry the view past them.
      const float y = std::clamp(objPos.y + (wPosNow.y - wPosSet.y), lim.lowerY, lim.upperY);
      transform().SetPosition({0, y, transform().position().z});
    } else {
      wPosSet = wPosNow;
      objPos = transform().position().xy();
    }
    if (std::fabs(wPosNow.y - wPosStart.y) > kDragUnits) {
      SetDragFlag(true);
      // Once per touch: the flag only has to be cleared, and the hint hidden, the first time.
      if (!dragged_) {
        dragged_ = true;
        ClearScrollCrypt();
        OnDragged();
      }
    }
  }
  if (p.up) Invoke("OnRoomButton", kSampleSeconds);
}
