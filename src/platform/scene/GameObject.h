// Game objects: the scene hierarchy, active flags, transforms and UI rectangles.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace nw {

class Component;
class GameObject;
class World;

// Position, scale and z rotation of an object relative to its parent. Objects under a canvas also
// have a rectangle (anchors, pivot, anchored position, size delta) from which their position
// follows; for those, setting the local position moves the anchored position.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Finds a descendant by a path of child names ("Door/Symbol"), including inactive ones.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 s) { scale_ = s; }
  // Rotation about z, in degrees, as last set (not normalised).
  float localEulerZ() const { return rotZ_; }
  void SetLocalEulerZ(float deg) { rotZ_ = deg; }

  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  float eulerZ() const;  // world rotation
  void SetEulerZ(float deg);
  Vec3 lossyScale() const;

  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformPoint(Vec2 local) const;

  // Rectangle (UI) part.
  bool isRect() const { return isRect_; }
  void MakeRect() { isRect_ = true; }
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPos_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) { anchoredPos_ = v; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
  Vec2 offsetMin() const { return anchoredPos_ - Vec2::Scale(sizeDelta_, pivot_); }
  Vec2 offsetMax() const {
    return anchoredPos_ + Vec2::Scale(sizeDelta_, Vec2(1 - pivot_.x, 1 - pivot_.y));
  }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // The rectangle in the object's own space (origin at the pivot).
  Rect rect() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;

 private:
  friend class GameObject;
  Vec2 ParentRectSize() const;
  Vec2 AnchorReference() const;  // in the parent's local space

  GameObject& owner_;
  Vec3 pos_{};  // non-rect local position (rect objects keep only z here)
  Vec3 scale_{1, 1, 1};
  float rotZ_ = 0;
  bool isRect_ = false;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPos_{}, sizeDelta_{100, 100};
};

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  World* world() const { return world_; }
  // Path of names from the root, "A/B/C".
  std::string Path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating or deactivating runs OnEnable/OnDisable down the subtree as needed.
  void SetActive(bool active);

  // Components --------------------------------------------------------------------------------
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds a component by its registered type name; nullptr if the name is unknown.
  Component* AddComponentByName(const std::string& typeName);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Hierarchy ---------------------------------------------------------------------------------
  // Creates a child object (inactive children are created with SetActive(false) afterwards).
  GameObject* CreateChild(const std::string& childName);
  // Moves this object under another parent (nullptr: becomes a root of its world).
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // Finds a descendant by path ("Door/Symbol"), active or not.
  GameObject* Find(std::string_view path) const;

 private:
  friend class Transform;
  friend class World;
  friend class Component;
  friend class Resources;
  void Attach(std::unique_ptr<Component> c);
  void SetWorldRecursive(World* w);
  void UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
  void RunActivation(bool becameActive, const std::vector<GameObject*>& changed);
  void Expire() { Object::Expire(); }

  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once in a world and active all the way up
  bool destroyQueued_ = false;
  bool dontDestroyOnLoad_ = false;
};

}  // namespace nw
