/*
 * Moves values over time. Factory functions build a core that knows its target, end value and
 * duration, and register it with the current World's TweenManager. On each manager update a
 * running core adds the time step to its elapsed time, turns that into a cycle number and a
 * position inside the cycle, shapes it with an easing curve and writes the result to the target. A
 * sequence is itself a core whose position drives child cores, so children take their time from it
 * and not from the manager. Handles share ownership of the core and can still be queried after the
 * manager drops it.
 */
#include "platform/time/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace nw {

// Easing ---------------------------------------------------------------------------------------

namespace {
// Four parabolas of the same steepness, each later one shorter and raised so that it touches 1 at
// both ends. n1 is d1 squared, so the first arc reaches exactly 1 at t = 1 / d1. The second has
// its low point at 1.5 / d1 and meets 1 again at 2 / d1, as 0.25 + 0.75.
float OutBounce(float t) {
  const float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}
}  // namespace

// Maps progress 0..1 to eased progress that starts at 0 and ends at 1. In between, the Back and
// Elastic curves leave that range on purpose, so callers must accept values below 0 or above 1.
float Evaluate(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Sets how far the Back curves overshoot: OutBack peaks at about 1.1 near t = 0.58 before it
  // settles at 1.
  const float s = 1.70158f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    // The InOut curves join two halves that must agree at t = 0.5; here both formulas give 0.5
    // there.
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * (u * u * u * u * u + 2);
    }
    // The power never reaches zero (at t = 0 it is still 2^-10, about 0.001), so the end point is
    // returned exactly instead of leaving a small jump.
    case Ease::InExpo:
      return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      u -= 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    // An In curve is its Out curve turned by half a turn, 1 - Out(1 - t), so the bounce arcs are
    // written only once.
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    // Each half runs at double speed and half height: t = 0.25 gives half of the In curve at 0.5,
    // and t = 0.75 gives 0.5 plus half of the Out curve at 0.5.
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    // A sine with a period of 0.3 in t under an exponential envelope. The envelope is not zero at
    // its small end, so both end points are returned exactly.
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

// Linear search with an exact, case-sensitive match; on failure out keeps the value it had, so a
// caller can preset a default.
bool ParseEase(const std::string& name, Ease& out) {
  static const std::pair<const char*, Ease> kNames[] = {
      {"Linear", Ease::Linear},         {"InSine", Ease::InSine},
      {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
      {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},
      {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
      {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
      {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},
      {"OutQuint", Ease::OutQuint},     {"InOutQuint", Ease::InOutQuint},
      {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
      {"InOutExpo", Ease::InOutExpo},   {"InCirc", Ease::InCirc},
      {"OutCirc", Ease::OutCirc},       {"InOutCirc", Ease::InOutCirc},
      {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
      {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
      {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic}};
  for (auto& [n, e] : kNames)
    if (name == n) {
      out = e;
      return true;
    }
  return false;
}

// Core -----------------------------------------------------------------------------------------

namespace detail {

// Timing, looping and callbacks shared by all kinds of tween. Subclasses only say how to read the
// start state (Startup) and how to show a given point of a cycle (GotoCycle).
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Seconds. duration covers one cycle without the delay. A value tween waits for its delay once,
  // while a sequence repeats it at the start of every cycle.
  float duration = 0, delay = 0;
  // A negative count means endless; SetLoops never stores 0.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false, autoKill = true, relative = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::weak_ptr<char> life;
  // Needed next to life because an empty weak_ptr also reports expired: without the flag, a tween
  // with no target would look as if its target were gone.
  bool hasLife = false;
  // Compared by address only, to find the tweens of a target; it is never dereferenced.
  const void* id = nullptr;

  // started stays set through Restart and rewinding, so Startup runs once and the start value read
  // then is reused. nested marks a child that a sequence drives.
  bool killed = false, paused = false, complete = false, started = false, nested = false;
  // Counts from the start of the delay, so a value tween is still waiting while elapsed < delay.
  float elapsed = 0;
  // Cycles whose end has already been shown and reported; Evaluate catches up from here.
  int completedLoops = 0;

  bool TargetAlive() const { return !hasLife || !life.expired(); }
  virtual bool IsSequence() const { return false; }
  virtual void Startup() {}
  virtual void MakeFrom() {}
  // Puts the target at cycle position `local` (seconds into the cycle).
  virtual void GotoCycle(int cycle, float local) = 0;
  virtual void Rewind() { GotoCycle(0, 0); }

  float CycleLength() const { return IsSequence() ? delay + duration : duration; }
  // Length of one pass through every loop (endless loops count once, as inside a sequence).
  float FullLength() const {
    float own = IsSequence() ? 0 : delay;
    return own + CycleLength() * static_cast<float>(loops < 0 ? 1 : std::max(1, loops));
  }

  // The flag is set before the callback runs, so a Kill from inside onKill returns at once and the
  // callback fires only once. Moving the function out first also keeps it intact while it runs,
  // whatever happens to the member.
  void Kill() {
    if (killed) return;
    killed = true;
    if (onKill) {
      auto fn = std::move(onKill);
      onKill = nullptr;
      fn();
    }
  }

  // Shows the state that belongs to elapsed and fires the callbacks due. It does not look at
  // paused, which is why CompleteNow also works on a paused tween.
  void Evaluate() {
    if (killed || !TargetAlive()) return;
    float ta = IsSequence() ? elapsed : elapsed - delay;
    if (ta < 0) return;
    if (!started) {
      started = true;
      Startup();
      if (onStart) onStart();
      // A callback may kill the tween or destroy its target, so both are tested again before
      // anything more is written.
      if (killed || !TargetAlive()) return;
    }
    float len = CycleLength();
    int cycle = 0;
    float local = 0;
    bool finished = false;
    // An endless child would never let its sequence end, so inside a sequence it plays one pass.
    int total = nested && loops < 0 ? 1 : loops;
    // A zero-length cycle cannot be divided by; it counts as finished at once, even when endless.
    if (len <= 0) {
      finished = true;
      cycle = std::max(0, total - 1);
      local = 0;
    } else {
      // With delay 0.5, duration 1 and elapsed 2.75, ta is 2.25: cycle 2, local 0.25. If there are
      // only 2 loops, that is past the end, so it is held at the end of cycle 1.
      cycle = static_cast<int>(std::floor(ta / len));
      if (total >= 0 && cycle >= total) {
        finished = true;
        cycle = total - 1;
        local = len;
      } else {
        local = ta - static_cast<float>(cycle) * len;
      }
    }
    // A long time step can cross several cycles. Each one is taken to its very end and reported in
    // order, so a sequence's callbacks and onStepComplete are not lost. Restart loops are then
    // rewound; Yoyo loops carry on from where they are.
    while (completedLoops < cycle) {
      GotoCycle(completedLoops, len);
      ++completedLoops;
      if (onStepComplete) onStepComplete();
      if (killed || !TargetAlive()) return;
      if (loopType == LoopType::Restart) Rewind();
    }
    GotoCycle(cycle, len <= 0 ? 0 : local);
    if (onUpdate) onUpdate();
    if (finished && !complete) {
      complete = true;
      // The last cycle is never counted by the loop above, so its onStepComplete is fired here,
      // before onComplete.
      completedLoops = std::max(total, 1);
      if (onStepComplete) onStepComplete();
      if (onComplete) onComplete();
      // A child is not killed when it completes, because a looping or reversing sequence has to
      // play it again.
      if (autoKill && !nested) Kill();
    }
  }

  void Advance(float dt) {
    if (killed) return;
    if (!TargetAlive()) {
      killed = true;  // the target is gone: stop silently
      return;
    }
    // A completed tween with autoKill off stays registered and idle until Restart or Kill.
    if (paused || complete) return;
    elapsed += dt;
    Evaluate();
  }

  // Used by a sequence: puts this child at `e` seconds from its own start.
  void GotoElapsed(float e) {
    if (killed || !TargetAlive()) return;
    // Going back clears the loop and completion state so that the child can play forward again. A
    // sequence is first rewound and then replayed from its beginning up to e by the code below.
    if (e < elapsed) {
      completedLoops = 0;
      complete = false;
      elapsed = e;
      if (started) {
        if (IsSequence() || e - delay <= 0)
          Rewind();
        else
          Evaluate();
      }
      // At or before the child's start there is nothing further to show.
      if (e - (IsSequence() ? 0 : delay) <= 0) return;
    }
    // A finished child is left alone, so it does not keep writing its end value over a later child
    // that moves the same target.
    if (complete && e >= elapsed) return;
    elapsed = e;
    Evaluate();
  }

  // The target goes back to the start value read the first time, and the delay runs again. A
  // killed tween cannot be restarted, so replaying after completion needs autoKill off.
  void Restart() {
    if (killed) return;
    if (started) Rewind();
    elapsed = 0;
    completedLoops = 0;
    complete = false;
    paused = false;
  }

  void CompleteNow() {
    if (killed || complete) return;
    // An endless tween has no end to jump to, so the cycle now running becomes its last: with
    // cycles of 1 second and ta 2.25, loops becomes 3. The change is permanent.
    if (loops < 0) {
      float len = CycleLength();
      float ta = IsSequence() ? elapsed : elapsed - delay;
      int cycle = len > 0 ? static_cast<int>(std::floor(std::max(0.0f, ta) / len)) : 0;
      loops = cycle + 1;
    }
    // The small margin keeps float rounding from landing just short of the final cycle's end.
    // Because this lies past the delay, a tween that has not started yet also starts, sets its end
    // value and completes.
    elapsed = FullLength() + 1e-4f;
    Evaluate();
  }
};

// Tweens one value of type T through get and set; lerp blends start and end by the eased progress.
template <class T>
class ValueTween : public TweenCore {
 public:
  std::function<T()> get;
  std::function<void(T)> set;
  // With relative set, end is an offset until Startup or MakeFrom turns it into a value.
  T start{}, end{}, change{};
  bool fromApplied = false;
  std::function<T(T, T, float)> lerp;
  std::function<void(T&, T&)> adjust;  // e.g. shortest rotation

  // The start is read only now, so changes made to the target during the delay count. adjust runs
  // last because it needs the final end value. After MakeFrom both ends are already fixed, and
  // adding a relative end again would shift them.
  void Startup() override {
    if (fromApplied) return;
    start = get();
    if (relative) end = Add(start, end);
    if (adjust) adjust(start, end);
  }
  // Swaps the roles: with the target at 10 and end 3, it jumps to 3 and tweens back to 10; if
  // relative, it jumps to 13 instead.
  void MakeFrom() override {
    T current = get();
    T target = relative ? Add(current, end) : end;
    start = target;
    end = current;
    fromApplied = true;
    set(start);
  }
  void GotoCycle(int cycle, float local) override {
    // A zero duration shows the end value. Odd Yoyo cycles reverse t before easing, so the way
    // back retraces the same curve.
    float t = duration > 0 ? local / duration : 1;
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) t = 1 - t;
    set(lerp(start, end, nw::Evaluate(ease, t)));
  }

 private:
  static T Add(T a, T b) {
    // Color is added channel by channel; if constexpr drops the other branch, so a + b need not
    // compile for it.
    if constexpr (std::is_same_v<T, Color>)
      return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
    else
      return a + b;
  }
};

// Plays children and callbacks placed on one timeline. It shares ownership of its children, so
// they outlive their removal from the manager.
class SequenceCore : public TweenCore {
 public:
  struct Entry {
    // Seconds from the start of the timeline, with the sequence's own delay not included.
    float at;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };
  std::vector<Entry> entries;
  // Where the item added last begins; Join puts its tween here.
  float lastStart = 0;
  // -1 lies before every position reached, so a callback at 0 still fires on the first step.
  float position = -1;  // last position reached in the current cycle

  SequenceCore() { ease = Ease::Linear; }
  bool IsSequence() const override { return true; }

  // Null and the sequence itself are ignored. A child with delay 0.5, duration 1 and 2 loops
  // placed at 1 stretches the sequence to at least 3.5 and sets lastStart to 1.5. Delay or loops
  // changed on the child later are not measured again.
  void Place(float at, const std::shared_ptr<TweenCore>& t) {
    if (!t || t.get() == this) return;
    t->nested = true;
    entries.push_back({at, t, nullptr});
    duration = std::max(duration, at + t->FullLength());
    lastStart = at + t->delay;  // a delayed child starts once its delay is over
  }
  // lastStart is not moved here; both callers set it afterwards.
  void Shift(float by) {
    for (auto& e : entries) e.at += by;
    duration += by;
  }

  // Brings every child to the state it has at pos and fires the callbacks passed on the way.
  // Callbacks are skipped when moving backwards.
  void GotoPos(float pos) {
    bool backwards = pos < position;
    auto visit = [&](Entry& e) {
      if (e.tween) {
        float local = pos - e.at;
        if (local < 0) {
          // A child not reached yet in this cycle is put back to its start once; re-evaluating
          // it every frame would keep writing its start value over the child now playing.
          if (e.tween->started && e.tween->elapsed > 0) e.tween->GotoElapsed(0);
        } else {
          // The cap gives a child that is long over the same time on every call, which GotoElapsed
          // recognises and skips. The margin makes sure the child really completes.
          e.tween->GotoElapsed(std::min(local, e.tween->FullLength() + 1e-4f));
        }
      } else if (!backwards && e.callback &&
                 ((position < e.at && e.at <= pos) || (e.at == 0 && position < 0))) {
        e.callback();
      }
    };
    // When several children move the same target, the last write wins. Going backwards, the
    // earliest child must therefore be visited last, so that its start value remains.
    if (backwards) {
      for (size_t i = entries.size(); i-- > 0;) visit(entries[i]);
    } else {
      for (size_t i = 0; i < entries.size(); ++i) visit(entries[i]);
    }
    // Updated after the visits, because callbacks are matched against the half-open range from the
    // old position to pos: moving from 1.0 to 1.2 fires one at 1.2, and the next step does not
    // fire it again.
    position = pos;
  }

  void GotoCycle(int cycle, float local) override {
    // The delay is part of the cycle, so the timeline waits at 0 during it. With delay 0.5 and
    // duration 2, local 1 gives pos 0.5, or 1.5 on an odd Yoyo cycle.
    float pos = std::max(0.0f, local - delay);
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) pos = duration - pos;
    GotoPos(pos);
  }
  void Rewind() override {
    for (size_t i = entries.size(); i-- > 0;)
      if (entries[i].tween && entries[i].tween->started) entries[i].tween->GotoElapsed(0);
    // Lets the callbacks fire again in the next cycle, including those at 0.
    position = -1;
  }
};

}  // namespace detail

using detail::SequenceCore;
using detail::TweenCore;
using detail::ValueTween;

// Tween handle -------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease e) {
  // An empty handle ignores the setters, so a chain of calls needs no null check.
  if (core_) core_->ease = e;
  return *this;
}
Tween& Tween::SetDelay(float s) {
  if (core_) core_->delay = std::max(0.0f, s);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    // 0 would mean no cycle at all, so it counts as one.
    core_->loops = loops == 0 ? 1 : loops;
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::From() {
  // Works only before the tween has started. It reads the relative flag at once, so SetRelative
  // has to come before From in a chain.
  if (core_ && !core_->started) core_->MakeFrom();
  return *this;
}
Tween& Tween::SetRelative() {
  if (core_) core_->relative = true;
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (core_) core_->unscaled = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetAutoKill(bool a) {
  if (core_) core_->autoKill = a;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}
void Tween::Pause() {
  if (core_) core_->paused = true;
}
void Tween::Play() {
  if (core_) core_->paused = false;
}
void Tween::Restart() {
  if (core_) core_->Restart();
}
void Tween::Kill(bool complete) {
  if (!core_) return;
  // Completing may already kill the tween through autoKill; the Kill below then does nothing, so
  // onKill is not called twice.
  if (complete) core_->CompleteNow();
  core_->Kill();
}
void Tween::Complete() {
  if (!core_) return;
  core_->CompleteNow();
}
bool Tween::IsActive() const {
  return core_ && !core_->killed && core_->TargetAlive();
}
bool Tween::IsPlaying() const {
  // A finished tween kept with autoKill off is still active, but no longer playing.
  return IsActive() && !core_->paused && !core_->complete;
}
bool Tween::IsComplete() const {
  return core_ && core_->complete;
}
float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return core_->duration;
  if (core_->loops < 0) return INFINITY;
  // Leaves out a value tween's delay but counts a sequence's delay once for each loop, as
  // CycleLength does.
  return core_->CycleLength() * static_cast<float>(core_->loops);
}
float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  float ta = std::max(0.0f, core_->IsSequence() ? core_->elapsed : core_->elapsed - core_->delay);
  if (includeLoops || core_->CycleLength() <= 0) return ta;
  // Time inside the current cycle: 2.25 seconds into cycles of 1 second gives 0.25.
  return std::fmod(ta, core_->CycleLength());
}

// Sequence -----------------------------------------------------------------------------------

namespace {
// The cast is unchecked, so a Sequence handle must only ever hold a SequenceCore, as DOSequence
// creates.
SequenceCore* Seq(const std::shared_ptr<TweenCore>& c) {
  return static_cast<SequenceCore*>(c.get());
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
  if (core_) Seq(core_)->Place(core_->duration, t.core());
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  if (core_) Seq(core_)->Place(Seq(core_)->lastStart, t.core());
  return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
  if (core_) Seq(core_)->Place(std::max(0.0f, at), t.core());
  return *this;
}
Sequence& Sequence::Prepend(Tween t) {
  if (!core_ || !t.core()) return *this;
  // Room is made first: putting a 0.5 second tween before a 2 second timeline moves every entry by
  // 0.5 and makes the total 2.5.
  Seq(core_)->Shift(t.core()->FullLength());
  Seq(core_)->Place(0, t.core());
  return *this;
}
Sequence& Sequence::AppendInterval(float s) {
  if (core_) {
    // Taken before the duration grows, so a Join after an interval runs alongside it, not after
    // it.
    Seq(core_)->lastStart = core_->duration;
    core_->duration += std::max(0.0f, s);
  }
  return *this;
}
Sequence& Sequence::PrependInterval(float s) {
  if (core_) {
    Seq(core_)->Shift(std::max(0.0f, s));
    Seq(core_)->lastStart = 0;  // the interval is now the last thing added, at the start
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (core_) {
    Seq(core_)->entries.push_back({core_->duration, nullptr, std::move(fn)});
    Seq(core_)->lastStart = core_->duration;
  }
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (core_) {
    Seq(core_)->entries.push_back({at, nullptr, std::move(fn)});
    Seq(core_)->lastStart = at;
    // The timeline must reach the callback, as positions past the duration are never visited.
    core_->duration = std::max(core_->duration, at);
  }
  return *this;
}

// Manager ------------------------------------------------------------------------------------

void TweenManager::Add(std::shared_ptr<TweenCore> t) {
  tweens_.push_back(std::move(t));
}

void TweenManager::Update(float dt, float unscaledDt) {
  // The count is fixed before the loop, so tweens added by callbacks get their first step on the
  // next update.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    auto t = tweens_[i];  // a callback may add tweens and move the vector
    if (t->nested) continue;
    t->Advance(t->unscaled ? unscaledDt : dt);
  }
  // Removal waits until the loop is over so that indices stay valid. Children go too, since their
  // sequence keeps them.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](auto& t) { return t->killed || t->nested || !t->TargetAlive(); }),
                tweens_.end());
}

// Works on a copy because callbacks may add tweens while it runs. Children of a sequence are
// passed over and not counted.
int TweenManager::KillTarget(const void* target, bool complete) {
  int n = 0;
  auto copy = tweens_;
  for (auto& t : copy)
    if (t->id == target && !t->killed && !t->nested) {
      if (complete) t->CompleteNow();
      t->Kill();
      ++n;
    }
  return n;
}

// Sets the flag directly, so no onKill runs, yet handles still held elsewhere report inactive. The
// clear is there because a moved-from vector has no guaranteed content.
void TweenManager::KillAll() {
  auto copy = std::move(tweens_);
  tweens_.clear();
  for (auto& t : copy) t->killed = true;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_)
    if (!t->killed && !t->nested && t->TargetAlive()) ++n;
  return n;
}

std::vector<Tween> TweenManager::TweensOf(const void* target) const {
  std::vector<Tween> out;
  for (auto& t : tweens_)
    if (t->id == target && !t->killed && !t->nested) out.emplace_back(t);
  return out;
}

// Factories ----------------------------------------------------------------------------------

namespace {

// Null when there is no current World. The factories then still return a usable handle, but no
// manager advances it.
TweenManager* Manager() {
  World* w = World::Current();
  return w ? &w->tweens() : nullptr;
}

template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                const Object* life, const void* id, std::function<T(T, T, float)> lerp,
                std::function<void(T&, T&)> adjust = nullptr) {
  auto core = std::make_shared<ValueTween<T>>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->end = end;
  core->duration = std::max(0.0f, duration);
  core->lerp = std::move(lerp);
  core->adjust = std::move(adjust);
  // Without a life object the tween is never stopped by a destroyed target, so whatever get and
  // set refer to must outlive it.
  if (life) {
    core->life = life->LifeToken();
    core->hasLife = true;
  }
  // Tweens given no id of their own are found by their life object.
  core->id = id ? id : life;
  if (auto* m = Manager()) m->Add(core);
  return Tween(core);
}

template <class T>
T LerpT(T a, T b, float t) {
  return Lerp(a, b, t);
}

}  // namespace

Tween DOFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
              const Object* life, const void* id) {
  return MakeValue<float>(std::move(get), std::move(set), end, duration, life, id, LerpT<float>);
}
Tween DOInt(std::function<int()> get, std::function<void(int)> set, int end, float duration,
            const Object* life, const void* id) {
  return MakeValue<int>(
      std::move(get), std::move(set), end, duration, life, id, [](int a, int b, float t) {
        // Rounds to the nearest value, as truncation would show the end only at the very last
        // moment. Double is used because float cannot hold every int above about 16 million.
        return static_cast<int>(std::nearbyint(a + (b - a) * static_cast<double>(t)));
      });
}
Tween DOVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration,
             const Object* life, const void* id) {
  return MakeValue<Vec3>(std::move(get), std::move(set), end, duration, life, id, LerpT<Vec3>);
}
Tween DOColorValue(std::function<Color()> get, std::function<void(Color)> set, Color end,
                   float duration, const Object* life, const void* id) {
  return MakeValue<Color>(std::move(get), std::move(set), end, duration, life, id, LerpT<Color>);
}

Tween DODelayedCall(float delay, std::function<void()> fn) {
  auto s = DOSequence();
  // The callback sits at the end of an empty interval. With a delay of 0 it fires on the first
  // update, not inside this call.
  s.AppendInterval(delay).AppendCallback(std::move(fn));
  return s;
}

Sequence DOSequence() {
  auto core = std::make_shared<SequenceCore>();
  if (auto* m = Manager()) m->Add(core);
  return Sequence(core);
}

// The lambdas hold a reference to the Transform, so the tween is tied to the life of its
// GameObject. The id is the Transform, so DOKill must be given the Transform's address, not the
// GameObject's.
Tween DOLocalMove(Transform& t, Vec3 end, float d) {
  return DOVec3([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, end, d,
                &t.gameObject(), &t);
}
Tween DOLocalMoveX(Transform& t, float end, float d) {
  return DOFloat([&t] { return t.localPosition().x; },
                 [&t](float v) {
                   // The other axes are read afresh on every step, so a separate tween on y can
                   // run at the same time without being overwritten.
                   Vec3 p = t.localPosition();
                   t.SetLocalPosition({v, p.y, p.z});
                 },
                 end, d, &t.gameObject(), &t);
}
Tween DOLocalMoveY(Transform& t, float end, float d) {
  return DOFloat([&t] { return t.localPosition().y; },
                 [&t](float v) {
                   Vec3 p = t.localPosition();
                   t.SetLocalPosition({p.x, v, p.z});
                 },
                 end, d, &t.gameObject(), &t);
}
Tween DOMove(Transform& t, Vec3 end, float d) {
  return DOVec3([&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, end, d,
                &t.gameObject(), &t);
}
Tween DOMoveY(Transform& t, float end, float d) {
  return DOFloat([&t] { return t.position().y; },
                 [&t](float v) {
                   Vec3 p = t.position();
                   t.SetPosition({p.x, v, p.z});
                 },
                 end, d, &t.gameObject(), &t);
}
// Goes through Vec3, with the third component dropped again when writing.
Tween DOAnchorPos(Transform& t, Vec2 end, float d) {
  return DOVec3([&t] { return Vec3(t.anchoredPosition()); },
                [&t](Vec3 v) { t.SetAnchoredPosition(v.xy()); }, Vec3(end), d, &t.gameObject(), &t);
}
Tween DOAnchorPosY(Transform& t, float end, float d) {
  return DOFloat([&t] { return t.anchoredPosition().y; },
                 [&t](float v) {
                   t.SetAnchoredPosition({t.anchoredPosition().x, v});
                 },
                 end, d, &t.gameObject(), &t);
}
Tween DOSizeDelta(Transform& t, Vec2 end, float d) {
  return DOVec3([&t] { return Vec3(t.sizeDelta()); }, [&t](Vec3 v) { t.SetSizeDelta(v.xy()); },
                Vec3(end), d, &t.gameObject(), &t);
}
Tween DOScale(Transform& t, Vec3 end, float d) {
  return DOVec3([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, end, d,
                &t.gameObject(), &t);
}
Tween DOScale(Transform& t, float end, float d) {
  return DOScale(t, Vec3{end, end, end}, d);
}

Tween DOLocalRotateZ(Transform& t, float endDeg, float d, RotateMode mode) {
  // Left empty in the other mode, so the angle runs to end as given and 0 to 720 makes two full
  // turns.
  std::function<void(float&, float&)> adjust;
  if (mode == RotateMode::Fast) {
    // The shortest way round; exactly half a turn goes forward, so 180 -> 360 turns fully.
    adjust = [](float& start, float& end) {
      // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10
      // gives -340, then 20, so the tween runs from 350 to 370.
      float delta = std::fmod(end - start, 360.0f);
      if (delta > 180) delta -= 360;
      if (delta <= -180) delta += 360;
      end = start + delta;
    };
  }
  return MakeValue<float>([&t] { return t.localEulerZ(); }, [&t](float v) { t.SetLocalEulerZ(v); },
                          endDeg, d, &t.gameObject(), &t, LerpT<float>, adjust);
}

Tween DOFade(Graphic& g, float endAlpha, float d) {
  return DOFloat([&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, endAlpha, d, &g, &g);
}
Tween DOFade(CanvasGroup& g, float endAlpha, float d) {
  return DOFloat([&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, endAlpha, d, &g, &g);
}
Tween DOColor(Graphic& g, Color end, float d) {
  return DOColorValue([&g] { return g.color; }, [&g](Color c) { g.color = c; }, end, d, &g, &g);
}

namespace {
// Reveals a text by raising its count of visible characters; it has no start value to read, so
// From has no effect on it.
class TextTween : public TweenCore {
 public:
  Text* text = nullptr;
  std::string target;
  int length = 0;
  void Startup() override {
    // The text is replaced only when the tween starts, so the old one stays during a delay. The
    // length is taken after that, from the new text.
    text->SetText(target);
    length = text->VisibleLength();
    text->visibleChars = 0;
  }
  void GotoCycle(int cycle, float local) override {
    float t = duration > 0 ? local / duration : 1;
    if (loopType == LoopType::Yoyo && (cycle % 2) == 1) t = 1 - t;
    // With the default OutQuad, halfway through a text of 20 characters shows 15, as the eased
    // progress is 0.75.
    int n = static_cast<int>(std::nearbyint(length * static_cast<double>(nw::Evaluate(ease, t))));
    // The full count is written as -1 rather than as a number, which also covers an empty text and
    // curves that overshoot 1.
    text->visibleChars = n >= length ? -1 : n;
  }
};
}  // namespace

Tween DOText(Text& t, std::string text, float d) {
  auto core = std::make_shared<TextTween>();
  core->text = &t;
  core->target = std::move(text);
  core->duration = std::max(0.0f, d);
  core->life = t.LifeToken();
  core->hasLife = true;
  core->id = &t;
  if (auto* m = Manager()) m->Add(core);
  return Tween(core);
}

Tween DOValue(Slider& s, float end, float d) {
  return DOFloat([&s] { return s.value(); }, [&s](float v) { s.SetValue(v); }, end, d, &s, &s);
}
Tween DOVerticalNormalizedPos(ScrollRect& s, float end, float d) {
  return DOFloat([&s] { return s.verticalNormalizedPosition(); },
                 [&s](float v) { s.SetVerticalNormalizedPosition(v); }, end, d, &s, &s);
}

int DOKill(const void* target, bool complete) {
  auto* m = Manager();
  // Without a current World there is nothing to kill, so the count is 0.
  return m ? m->KillTarget(target, complete) : 0;
}

}  // namespace nw
