/*
 * Carries out transform arithmetic, hierarchy edits and activation for scene objects. Each object
 * owns its children and components through unique_ptr, while parent and world are plain back
 * pointers. World values are not cached: they are worked out on request by walking up the parents,
 * and a rectangle's size and position also depend on its parent's rectangle. Activation runs in
 * two passes, first updating the flags down the subtree and collecting the objects that changed,
 * then running callbacks on that list. Callbacks therefore see a subtree whose flags are already
 * settled.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"

namespace nw {

// Transform ----------------------------------------------------------------------------------

Transform* Transform::parent() const {
  return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}
int Transform::childCount() const {
  return static_cast<int>(owner_.children_.size());
}
Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[static_cast<size_t>(index)]->transform_;
}
Transform* Transform::Find(std::string_view path) const {
  GameObject* g = owner_.Find(path);
  return g ? &g->transform_ : nullptr;
}
int Transform::GetSiblingIndex() const {
  // A root is looked up among its world's roots. Without a parent or a world, the object's own
  // child list stands in; it cannot contain the object, so the result is 0.
  const auto& sibs = owner_.parent_ ? owner_.parent_->children_
                                    : (owner_.world_ ? owner_.world_->roots() : owner_.children_);
  for (size_t i = 0; i < sibs.size(); ++i)
    if (sibs[i].get() == &owner_) return static_cast<int>(i);
  return 0;
}
void Transform::SetSiblingIndex(int index) {
  if (!owner_.parent_) return;  // root order is the scene file's
  auto& sibs = owner_.parent_->children_;
  auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& c) { return c.get() == &owner_; });
  if (it == sibs.end()) return;
  // Ownership is moved out before the erase, otherwise erasing the slot would destroy this object.
  auto self = std::move(*it);
  sibs.erase(it);
  // The index counts positions in the list without this object. For A in [A, B, C], 1 gives [B, A,
  // C], and 5 is clamped to 2, giving [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(sibs.size()));
  sibs.insert(sibs.begin() + index, std::move(self));
}
void Transform::SetAsLastSibling() {
  // Any index past the end works, because SetSiblingIndex clamps it.
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}
void Transform::SetParent(Transform* p, bool worldPositionStays) {
  owner_.SetParent(p ? &p->owner_ : nullptr, worldPositionStays);
}

Vec2 Transform::ParentRectSize() const {
  Transform* p = parent();
  // A missing or non-rectangle parent counts as size zero, so anchors add nothing and rect()
  // yields sizeDelta_ alone. This also ends the recursion between rect() and this method.
  if (!p || !p->isRect_) return {0, 0};
  Rect r = p->rect();
  return {r.width, r.height};
}

Rect Transform::rect() const {
  Vec2 ps = ParentRectSize();
  // The anchor span takes a share of the parent and sizeDelta_ is added to it. With a parent 200
  // wide, anchors 0 to 1 and a delta of -20, the width is 180; a pivot of 0.5 then puts the left
  // edge at -90.
  float w = ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 Transform::AnchorReference() const {
  Transform* p = parent();
  if (!p || !p->isRect_) return {0, 0};
  Rect pr = p->rect();
  // The reference point lies between the anchors at the pivot's fraction. With both anchors at 0
  // and a centred parent 200 wide, x is -100, so an anchored x of 10 gives a local x of -90.
  float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * fx, pr.y + pr.height * fy};
}

Vec3 Transform::localPosition() const {
  if (!isRect_) return pos_;
  Vec2 p = AnchorReference() + anchoredPos_;
  return {p.x, p.y, pos_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  if (!isRect_) {
    pos_ = p;
    return;
  }
  // Inverse of localPosition(): storing the difference makes the next read return p under the
  // current anchors, pivot and parent size.
  anchoredPos_ = p.xy() - AnchorReference();
  pos_.z = p.z;
}

void Transform::SetOffsetMin(Vec2 v) {
  // The opposite corner is read before sizeDelta_ changes, since it is derived from sizeDelta_ and
  // anchoredPos_. The new size and position then keep that corner fixed.
  Vec2 max = offsetMax();
  sizeDelta_ = max - v;
  anchoredPos_ = v + Vec2::Scale(sizeDelta_, pivot_);
}
void Transform::SetOffsetMax(Vec2 v) {
  Vec2 min = offsetMin();
  sizeDelta_ = v - min;
  anchoredPos_ = min + Vec2::Scale(sizeDelta_, pivot_);
}

Affine Transform::LocalMatrix() const {
  return Affine::TRS(localPosition(), rotZ_, scale_);
}

Affine Transform::WorldMatrix() const {
  Affine m = LocalMatrix();
  // Each ancestor is multiplied on the left, so a point passes through this object's matrix first
  // and the root's last.
  for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Affine m = WorldMatrix();
  return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Affine inv = p->WorldMatrix().Inverse();
  Vec2 local = inv.Apply(world.xy());
  // Depth is only offset, not scaled: inv.tz is the negated parent depth, so world z 5 under a
  // parent at 2 is stored as 3.
  SetLocalPosition({local.x, local.y, world.z + inv.tz});
}

float Transform::eulerZ() const {
  float r = rotZ_;
  // Angles are summed without wrapping, so 300 under a parent at 100 reads 400. SetEulerZ
  // subtracts the same parent sum.
  for (Transform* p = parent(); p; p = p->parent()) r += p->rotZ_;
  return r;
}
void Transform::SetEulerZ(float deg) {
  Transform* p = parent();
  rotZ_ = deg - (p ? p->eulerZ() : 0.0f);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = scale_;
  for (Transform* p = parent(); p; p = p->parent())
    s = {s.x * p->scale_.x, s.y * p->scale_.y, s.z * p->scale_.z};
  return s;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  return WorldMatrix().Inverse().Apply(world);
}
Vec2 Transform::TransformPoint(Vec2 local) const {
  return WorldMatrix().Apply(local);
}

std::array<Vec3, 4> Transform::GetWorldCorners() const {
  // A plain object has no extent, so all four corners fall on its world position.
  Rect r = isRect_ ? rect() : Rect{0, 0, 0, 0};
  Affine m = WorldMatrix();
  auto at = [&](float x, float y) {
    Vec2 p = m.Apply({x, y});
    return Vec3{p.x, p.y, m.tz};
  };
  return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
          at(r.xMax(), r.yMin())};
}

// GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // Expiring comes first, so references to this object already read as null while its children and
  // then its components are being destroyed.
  Expire();
  children_.clear();
  components_.clear();
}

std::string GameObject::Path() const {
  std::string p = name;
  for (GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Outside a world only the object's own flag is kept; no callback runs.
  if (!world_) return;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(parentActive, changed);
  RunActivation(activeInHierarchy_, changed);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && activeSelf_ && world_ != nullptr;
  // Descendants depend on this flag, so if it did not change the walk can stop here. An inactive
  // child under a parent being activated is likewise left out together with its subtree.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (auto& c : children_) c->UpdateActiveInHierarchy(now, changed);
}

void GameObject::RunActivation(bool becameActive, const std::vector<GameObject*>& changed) {
  // Callbacks may create or destroy objects; hold references so a vanished object is skipped.
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g) continue;
    if (becameActive) {
      if (g->world_) g->world_->OnObjectActivated(g);
    } else {
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->enabledCalled_) {
          // The flag pairs each OnDisable with an earlier OnEnable. Clearing it before the call
          // stops a nested deactivation from calling OnDisable twice.
          c->enabledCalled_ = false;
          c->OnDisable();
        }
        // Coroutines stop even on a component whose OnEnable was never called.
        c->StopAllCoroutines();
      }
    }
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  // The component is stored before Awake runs, so Awake can already find it through GetComponent.
  components_.push_back(std::move(c));
  if (world_ && activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    // Tested again after Awake, which may have disabled the component, deactivated the object or
    // led to its destruction.
    if (raw->enabled_ && activeInHierarchy_ && raw->IsAlive()) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
    world_->RegisterForUpdate(raw);
  }
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
  auto c = ComponentRegistry::Get().Create(typeName);
  if (!c) return nullptr;
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

void GameObject::SetWorldRecursive(World* w) {
  // Active flags are not touched here. UpdateActiveInHierarchy must run afterwards, because it
  // treats an object without a world as inactive.
  world_ = w;
  for (auto& c : children_) c->SetWorldRecursive(w);
}

GameObject* GameObject::CreateChild(const std::string& childName) {
  auto child = std::make_unique<GameObject>(childName);
  GameObject* raw = child.get();
  raw->parent_ = this;
  // Children of a rectangle start as rectangles too, so their anchors resolve against this parent.
  if (transform_.isRect()) raw->transform_.MakeRect();
  children_.push_back(std::move(child));
  if (world_) {
    raw->SetWorldRecursive(world_);
    std::vector<GameObject*> changed;
    raw->UpdateActiveInHierarchy(activeInHierarchy_, changed);
    raw->RunActivation(true, changed);
  }
  return raw;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (GameObject* g = newParent; g; g = g->parent_)
    if (g == this) return;  // would make a cycle
  // World position and rotation are taken while the old parent chain still applies. Scale is not
  // compensated for, so the world scale may change with the new parent.
  Vec3 worldPos = transform_.position();
  float worldRot = transform_.eulerZ();
  if (!world_) return;
  std::unique_ptr<GameObject> self;
  // The old list must be bound before parent_ changes, since it is chosen by parent_.
  auto& from = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& c) { return c.get() == this; });
  if (it == from.end()) return;
  self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    world_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    // Restored before activation runs, so callbacks see the object where it will stay.
    transform_.SetPosition(worldPos);
    transform_.SetEulerZ(worldRot);
  }
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true, changed);
  RunActivation(activeInHierarchy_, changed);
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    // With no slash left, substr takes the whole rest. Only the first living child with a matching
    // name is followed: if two are called "Door", "Door/Symbol" searches the first alone.
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name == part && c->IsAlive()) {
        next = c.get();
        break;
      }
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path leaves cur at the start and gives null, not the object itself.
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

}  // namespace nw
