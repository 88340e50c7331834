// Timed sequences as C++20 coroutines, owned by the component that started them.
//
//   nw::Co Blink() { while (true) { Show(); co_await nw::Wait(0.5f); Hide(); co_await
//   nw::Wait(0.5f); } } StartCoroutine(Blink());
//
// A sequence starts at once and runs up to its first wait. It resumes once per frame when its
// wait is over, after the frame's updates, and never in the frame it was started in (a zero wait
// or NextFrame started from an Update goes on in the next frame). Waiting on another Co runs that
// one nested.
#pragma once
#include <coroutine>
#include <functional>
#include <utility>

namespace nw {

class Co {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { NextFrame, Scaled, Realtime, Until };

  struct promise_type {
    WaitKind kind = WaitKind::NextFrame;
    double deadline = 0;
    std::function<bool()> until;
    Handle child;  // the nested sequence being waited on; owned, freed with this one

    ~promise_type() {
      if (child) child.destroy();
    }
    Co get_return_object() { return Co(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Co() = default;
  explicit Co(Handle h) : h_(h) {}
  Co(Co&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Co& operator=(Co&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Co() { Reset(); }

  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }

  // Advances by one frame if its wait is over. Returns true when the sequence has finished.
  static bool Tick(Handle h);

  // co_await on a Co: the awaited sequence runs nested inside the caller.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Awaitables -------------------------------------------------------------------------------

struct WaitAwaiter {
  Co::WaitKind kind;
  double seconds;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Co::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits the given seconds of game time (follows the time scale).
inline WaitAwaiter Wait(double seconds) {
  return {Co::WaitKind::Scaled, seconds, {}};
}
// Waits the given seconds of real time (ignores the time scale).
inline WaitAwaiter WaitRealtime(double seconds) {
  return {Co::WaitKind::Realtime, seconds, {}};
}
// Waits until the condition holds, checked once per frame.
inline WaitAwaiter WaitUntil(std::function<bool()> cond) {
  return {Co::WaitKind::Until, 0, std::move(cond)};
}
// Waits for the next frame.
inline WaitAwaiter NextFrame() {
  return {Co::WaitKind::NextFrame, 0, {}};
}

}  // namespace nw
