// Tweens: values that move to a target over time with an easing curve, and sequences of them.
//
//   nw::DOLocalMove(transform(), {0, 18, 0}, 0.3f).SetEase(nw::Ease::OutBack);
//   auto s = nw::DOSequence();
//   s.Append(nw::DOFade(image, 1, 0.5f)).AppendInterval(1).AppendCallback([this] { Next(); });
//
// A tween plays at once, reads its start value when it starts (after its delay), is killed when
// it completes, and dies silently when its target is destroyed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace nw {

class Transform;
class Graphic;
class CanvasGroup;
class Text;
class Slider;
class ScrollRect;

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic
};
float Evaluate(Ease ease, float t);
// Name as written in content ("OutBack"); false if unknown.
bool ParseEase(const std::string& name, Ease& out);

enum class LoopType { Restart, Yoyo };
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
class TweenCore;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> c) : core_(std::move(c)) {}

  Tween& SetEase(Ease e);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  // Jumps the target to the tween's end value now and tweens back to where it was.
  Tween& From();
  Tween& SetRelative();
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetAutoKill(bool autoKill);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);

  void Pause();
  void Play();
  void Restart();
  // Stops the tween; with `complete` it first jumps to the end and calls OnComplete.
  void Kill(bool complete = false);
  void Complete();

  bool IsActive() const;   // not yet killed
  bool IsPlaying() const;  // active and not paused
  bool IsComplete() const;
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  explicit operator bool() const { return IsActive(); }
  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> c) : Tween(std::move(c)) {}
  Sequence& Append(Tween t);
  Sequence& Join(Tween t);
  Sequence& Insert(float at, Tween t);
  Sequence& Prepend(Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);
  // Tween-style setters that keep the Sequence type.
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetDelay(float s) {
    Tween::SetDelay(s);
    return *this;
  }
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& SetUpdate(bool ignoreTimeScale) {
    Tween::SetUpdate(ignoreTimeScale);
    return *this;
  }
};

class TweenManager {
 public:
  void Add(std::shared_ptr<detail::TweenCore> t);
  void Update(float dt, float unscaledDt);
  // Kills every tween whose target is `target` (a Transform, Graphic, ...).
  int KillTarget(const void* target, bool complete = false);
  void KillAll();
  int ActiveCount() const;
  std::vector<Tween> TweensOf(const void* target) const;

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

// Generic tweens of a value reached through a getter and a setter. `life` is the object whose
// destruction kills the tween (nullptr: lives until done), `id` what KillTarget matches.
Tween DOFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
              const Object* life = nullptr, const void* id = nullptr);
Tween DOInt(std::function<int()> get, std::function<void(int)> set, int end, float duration,
            const Object* life = nullptr, const void* id = nullptr);
Tween DOVec3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration,
             const Object* life = nullptr, const void* id = nullptr);
Tween DOColorValue(std::function<Color()> get, std::function<void(Color)> set, Color end,
                   float duration, const Object* life = nullptr, const void* id = nullptr);
// Calls `fn` after `delay` seconds of game time (a tween with no target).
Tween DODelayedCall(float delay, std::function<void()> fn);
Sequence DOSequence();

// Shortcuts for the engine's objects.
Tween DOLocalMove(Transform& t, Vec3 end, float duration);
Tween DOLocalMoveX(Transform& t, float end, float duration);
Tween DOLocalMoveY(Transform& t, float end, float duration);
Tween DOMove(Transform& t, Vec3 end, float duration);
Tween DOMoveY(Transform& t, float end, float duration);
Tween DOAnchorPos(Transform& t, Vec2 end, float duration);
Tween DOAnchorPosY(Transform& t, float end, float duration);
Tween DOSizeDelta(Transform& t, Vec2 end, float duration);
Tween DOScale(Transform& t, Vec3 end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DOLocalRotateZ(Transform& t, float endDeg, float duration,
                     RotateMode mode = RotateMode::Fast);
Tween DOFade(Graphic& g, float endAlpha, float duration);
Tween DOFade(CanvasGroup& g, float endAlpha, float duration);
Tween DOColor(Graphic& g, Color end, float duration);
// Types `text` out character by character (rich-text tags are never shown half-typed).
Tween DOText(Text& t, std::string text, float duration);
Tween DOValue(Slider& s, float end, float duration);
Tween DOVerticalNormalizedPos(ScrollRect& s, float end, float duration);
// Kills the tweens of a target; returns how many.
int DOKill(const void* target, bool complete = false);

}  // namespace nw
