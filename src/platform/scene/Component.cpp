/*
 * Carries out a component's enabling, its timed work and its calls by method name. Coroutines and
 * delayed calls are passed to the owner's world with this component as their key, so nothing about
 * them is kept here. Without an owner or world those requests do nothing, and the queries answer
 * false. Calls by name rest on a table that the component's own Reflect fills at the first lookup.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"

namespace nw {

World& Component::world() const {
  // Unlike the timed calls below, this has no null check: the component must already have an owner
  // that is in a world.
  return *owner_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; no hook runs here.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    if (!enabledCalled_) {
      // Set before the call, so that an OnEnable that disables its own component still gets its
      // OnDisable.
      enabledCalled_ = true;
      OnEnable();
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();  // disabling only the component leaves its sequences running
  }
}

CoroutineId Component::StartCoroutine(Co co) {
  // 0 means that nothing was started.
  if (!owner_ || !owner_->world() || !owner_->activeInHierarchy()) return 0;
  return owner_->world()->StartCoroutine(this, std::move(co));
}
void Component::StopCoroutine(CoroutineId id) {
  if (owner_ && owner_->world()) owner_->world()->StopCoroutine(this, id);
}
void Component::StopAllCoroutines() {
  if (owner_ && owner_->world()) owner_->world()->StopAllCoroutines(this);
}

void Component::Invoke(const std::string& method, float delay) {
  if (owner_ && owner_->world()) owner_->world()->AddInvoke(this, method, delay, -1);
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  if (owner_ && owner_->world()) owner_->world()->AddInvoke(this, method, delay, rate);
}
bool Component::IsInvoking(const std::string& method) const {
  return owner_ && owner_->world() && owner_->world()->HasInvoke(this, &method);
}
bool Component::IsInvoking() const {
  return owner_ && owner_->world() && owner_->world()->HasInvoke(this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
  if (owner_ && owner_->world()) owner_->world()->CancelInvokes(this, &method);
}
void Component::CancelInvoke() {
  if (owner_ && owner_->world()) owner_->world()->CancelInvokes(this, nullptr);
}

namespace {
class MethodCollector : public Reflector {
 public:
  explicit MethodCollector(std::unordered_map<std::string, std::function<void()>>& out)
      : out_(out) {}

 protected:
  // A name declared twice keeps the later function.
  void OnMethod(const char* name, std::function<void()> fn) override { out_[name] = std::move(fn); }

 private:
  std::unordered_map<std::string, std::function<void()>>& out_;
};
}  // namespace

const std::function<void()>* Component::FindMethod(const std::string& method) {
  if (!methods_) {
    methods_ = std::make_unique<std::unordered_map<std::string, std::function<void()>>>();
    MethodCollector collector(*methods_);
    Reflect(collector);
  }
  // The table is not changed after it is filled, so the returned pointer holds for the component's
  // lifetime.
  auto it = methods_->find(method);
  return it == methods_->end() ? nullptr : &it->second;
}

bool Component::CallMethod(const std::string& method) {
  const auto* fn = FindMethod(method);
  if (!fn) return false;
  (*fn)();
  return true;
}

}  // namespace nw
