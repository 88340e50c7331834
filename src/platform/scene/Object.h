// Base of everything that lives in a scene, and the weak reference that game code holds.
//
// A destroyed object expires at once for every Ref pointing at it, so stale references read as
// null instead of dangling (the game checks "is it still there?" the same way everywhere).
#pragma once
#include <memory>

namespace nw {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<char> LifeToken() const { return life_; }
  bool IsAlive() const { return life_ != nullptr; }

 protected:
  // Called when destruction starts; from then on every Ref to this object is null.
  void Expire() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) life_ = p->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (p_ && !life_.expired()) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { *this = Ref(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace nw
