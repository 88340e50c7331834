// Work handed from background threads to the frame loop.
//
// Any thread may post; the posted functions run on the main thread, in posting order, when the
// queue is drained. A MainThreadPump on the persistent manager object drains it once a frame, so
// a background result reaches the game at the next frame after it arrives and never inside
// another frame's work.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "platform/scene/Component.h"

namespace nw {

class MainThreadQueue {
 public:
  // The process-wide queue. It is never destroyed, so a thread that posts while the process is
  // shutting down touches nothing that is already gone.
  static MainThreadQueue& Main();

  void Post(std::function<void()> work);
  // Main thread: runs what was posted before the call and returns how many ran. Work posted by
  // those functions waits for the next call, so one drain always ends.
  int RunPending();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

// Drains MainThreadQueue::Main() every frame while it is active.
class MainThreadPump : public Component {
  NW_COMPONENT_BODY(MainThreadPump)

 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // True while some pump is active and will deliver posted work.
  static bool AnyActive();
};

}  // namespace nw
