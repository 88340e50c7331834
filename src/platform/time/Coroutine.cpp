/*
 * Suspends and resumes timed sequences. A co_await stores its wait in the coroutine's promise, and
 * a later Tick tests that wait and resumes the body once it is over. Nested sequences form a chain
 * through child, which Tick descends first.
 */
#include "platform/time/Coroutine.h"

#include <exception>

#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace nw {

void Co::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("timed sequence stopped by an exception: ") + e.what());
  } catch (...) {
    LogError("timed sequence stopped by an unknown exception");
  }
}

void WaitAwaiter::await_suspend(Co::Handle h) const {
  auto& p = h.promise();
  p.kind = kind;
  p.until = until;
  World* w = World::Current();
  double now = 0;
  if (w) now = kind == Co::WaitKind::Realtime ? w->time().unscaledTime : w->time().time;
  // Without a world the deadline counts from zero, but Tick then skips the time check.
  p.deadline = now + seconds;
}

void Co::await_suspend(Handle parent) {
  // The nested sequence runs now up to its first wait; the parent resumes when it has finished.
  Handle child = release();
  // The handle was released from the awaited Co, so this promise now owns it and must destroy it.
  parent.promise().child = child;
  parent.promise().kind = WaitKind::NextFrame;
  child.resume();
}

bool Co::Tick(Handle h) {
  if (!h || h.done()) return true;
  auto& p = h.promise();
  if (p.child) {
    if (!Tick(p.child)) return false;
    // Clearing the handle after destroying it keeps the promise's destructor from freeing the
    // child twice. The parent then resumes in this same tick.
    p.child.destroy();
    p.child = {};
  } else {
    World* w = World::Current();
    switch (p.kind) {
      case WaitKind::NextFrame:
        break;
      case WaitKind::Scaled:
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame.
        if (w && w->time().time + 1e-9 < p.deadline) return false;
        break;
      case WaitKind::Realtime:
        if (w && w->time().unscaledTime + 1e-9 < p.deadline) return false;
        break;
      case WaitKind::Until:
        if (p.until && !p.until()) return false;
        break;
    }
  }
  // Reset before resuming, since the body may store its next wait during resume and a later reset
  // would erase it.
  p.until = nullptr;
  p.kind = WaitKind::NextFrame;
  h.resume();
  return h.done();
}

}  // namespace nw
