// Behaviours attached to game objects, with the engine's life cycle:
//   Awake    when the object is created or first activated (also for a disabled component)
//   OnEnable every time the component becomes active and enabled
//   Start    once, just before the first Update
//   Update   every frame while active and enabled
//   OnDisable when it stops being active and enabled; OnDestroy when it is destroyed.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"

namespace nw {

class Reflector;
class World;

using CoroutineId = unsigned long;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active object and enabled component.
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

  // Registered type name (as written in scene files).
  virtual const char* TypeName() const = 0;
  // Declares the fields a scene file may set and the methods callable by name (Invoke, button
  // listeners). Each component lists its fields once here.
  virtual void Reflect(Reflector&) {}

  // Life cycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Timed sequences. They end when the object is deactivated or destroyed.
  CoroutineId StartCoroutine(Co co);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // Delayed and repeated calls of a method registered by name in Reflect. They run on game
  // time, survive deactivation and end when the component is destroyed.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float rate);
  bool IsInvoking(const std::string& method) const;
  bool IsInvoking() const;
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  // Calls a registered method now; false if no such method.
  bool CallMethod(const std::string& method);
  // Looks up a registered method (cached after the first lookup).
  const std::function<void()>* FindMethod(const std::string& method);

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool inUpdateList_ = false;
  std::unique_ptr<std::unordered_map<std::string, std::function<void()>>> methods_;
};

// Declares the registered type name; put NW_COMPONENT(Type) in the .cpp to register the type.
#define NW_COMPONENT_BODY(Type)                   \
 public:                                          \
  static constexpr const char* kTypeName = #Type; \
  const char* TypeName() const override {         \
    return kTypeName;                             \
  }

}  // namespace nw
