/*
 * Runs the game world: Step advances time, then passes control to input, updates, coroutines,
 * delayed calls and tweens in a fixed order, and leaves destruction and scene changes to the end.
 * Destroy and LoadScene only record a request; FlushDestroyed and ReplaceScene carry it out once
 * the frame's callbacks have returned. The update, coroutine and invoke lists pair a raw component
 * pointer with a weak life token, which must be checked before the pointer is used. Callbacks may
 * append to these lists while they are walked, so the loops go by index up to a size taken
 * beforehand.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/content/SceneLoader.h"
#include "platform/scene/Camera.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace nw {

namespace {
// The world constructed or stepped last. With two worlds alive, Step switches it, so callbacks
// reach the world that is running them.
World* g_current = nullptr;
}

World* World::Current() {
  return g_current;
}

// Resources and EventSystem receive a world whose later members are not built yet, so their
// constructors must not use them. Current() does not return this world until the body runs.
World::World()
    : resources_(std::make_unique<Resources>(*this)),
      tweens_(std::make_unique<TweenManager>()),
      events_(std::make_unique<EventSystem>(*this)),
      camera_(std::make_unique<Camera>()) {
  g_current = this;
}

World::~World() {
  // Tear down every object with the usual callbacks so components can let go of resources. The
  // scene goes first, as a scene change would take it, so what it does on its way out (a close-up
  // putting the usual music back) still finds the managers that survive loads.
  closing_ = true;
  // Destroy only queues, so roots_ does not change under the loop, and the order of queuing
  // becomes the order of teardown.
  for (auto& r : roots_)
    if (!r->dontDestroyOnLoad_) Destroy(r.get());
  for (auto& r : roots_)
    if (r->dontDestroyOnLoad_) Destroy(r.get());
  FlushDestroyed();
  tweens_->KillAll();
  coroutines_.clear();
  // Another world may have become current since; it must stay so.
  if (g_current == this) g_current = nullptr;
}

void World::Step(float realDelta) {
  g_current = this;
  if (realDelta < 0) realDelta = 0;
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  // With timeScale 0.5, a real delta of 0.02 gives a deltaTime of 0.01, while unscaledDeltaTime
  // stays 0.02.
  time_.deltaTime = realDelta * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // Input is processed against canvases that fit the present screen and camera. The second call
  // below picks up whatever this frame or a new scene changed before drawing.
  LayoutCanvases();
  events_->Process();
  RunUpdates();
  RunCoroutines();
  RunInvokes();
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  FlushDestroyed();
  if (sceneLoadPending_) ReplaceScene();
  LayoutCanvases();
  if (onRender) onRender();
}

// Objects ------------------------------------------------------------------------------------

GameObject* World::CreateObject(const std::string& name) {
  return AddRoot(std::make_unique<GameObject>(name));
}

// The tree is linked before it is activated, so its callbacks already see its parent and world.
// Under an inactive parent it stays inactive and wakes later.
GameObject* World::AddRoot(std::unique_ptr<GameObject> root, GameObject* parent) {
  GameObject* raw = root.get();
  raw->parent_ = parent;
  raw->SetWorldRecursive(this);
  if (parent)
    parent->children_.push_back(std::move(root));
  else
    roots_.push_back(std::move(root));
  std::vector<GameObject*> changed;
  raw->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true, changed);
  raw->RunActivation(true, changed);
  return raw;
}

// Awake runs once in a component's life, OnEnable once per enabling; the flags are set before the
// calls so that a nested activation does not repeat them. Going by index also reaches components
// that a callback adds. A disabled component still gets Awake and a place in the update list,
// where RunUpdates passes over it.
void World::OnObjectActivated(GameObject* g) {
  for (size_t i = 0; i < g->components_.size(); ++i) {
    // An earlier callback (a parent's Awake, say) may have switched this object off again; it
    // wakes when it is next activated.
    if (!g->activeInHierarchy_) return;
    Component* c = g->components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!g->activeInHierarchy_) return;  // Awake switched the object off again
    if (c->enabled_ && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
    RegisterForUpdate(c);
  }
}

void World::RegisterForUpdate(Component* c) {
  if (c->inUpdateList_) return;
  c->inUpdateList_ = true;
  updateList_.emplace_back(c, c->LifeToken());
}

void World::Destroy(GameObject* go) {
  if (!go || go->destroyQueued_) return;
  go->destroyQueued_ = true;
  destroyQueue_.push_back(go);
}

// A component may be queued twice: FlushDestroyed skips a reference that has become null by then.
void World::Destroy(Component* c) {
  if (c) destroyComponentQueue_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->parent_) go = go->parent_;  // only roots survive; children go with them
  go->dontDestroyOnLoad_ = true;
}

namespace {
// Parents come before their children, which sets the callback order in DestroyNow.
void CollectTree(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (auto& c : g->children()) CollectTree(c.get(), out);
}
}  // namespace

void World::DestroyNow(GameObject* go) {
  std::vector<GameObject*> tree;
  CollectTree(go, tree);
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  // Every OnDisable of the tree comes before any OnDestroy.
  for (auto& r : refs) {
    if (!r) continue;
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (auto& r : refs) {
    if (!r) continue;
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      // A component that never woke, because its object was never active, gets no OnDestroy
      // either.
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Callbacks are over for the whole tree, so its sequences and delayed calls can be marked dead
  // and its references expired before memory is freed.
  for (GameObject* g : tree) {
    for (auto& c : g->components_) {
      StopAllCoroutines(c.get());
      CancelInvokes(c.get(), nullptr);
      c->Expire();
    }
    g->Expire();
  }
  // Unlink and free.
  std::unique_ptr<GameObject> owned;
  auto& from = go->parent_ ? go->parent_->children_ : roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& c) { return c.get() == go; });
  if (it != from.end()) {
    // Ownership moves out first, so the object is freed at the end of the method, when the list it
    // came from is whole again.
    owned = std::move(*it);
    from.erase(it);
  }
}

// OnDisable and OnDestroy may queue more destruction. Each round therefore takes the queues into
// locals, leaving fresh ones to be filled, and repeats until both stay empty.
void World::FlushDestroyed() {
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& rc : comps) {
      Component* c = rc.get();
      if (!c) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      StopAllCoroutines(c);
      CancelInvokes(c, nullptr);
      c->Expire();
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                 list.end());
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (r) DestroyNow(r.get());
  }
  // Drop destroyed components from the update list.
  updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                   [](auto& e) { return e.second.expired(); }),
                    updateList_.end());
}

// Finding ------------------------------------------------------------------------------------

namespace {
// Depth first. An inactive object ends the search of its branch, since nothing below it can be
// active.
GameObject* FindByName(GameObject* g, std::string_view name) {
  if (!g->activeInHierarchy()) return nullptr;
  if (g->name == name) return g;
  for (auto& c : g->children())
    if (auto* f = FindByName(c.get(), name)) return f;
  return nullptr;
}
void FindTagged(GameObject* g, std::string_view tag, std::vector<GameObject*>& out, bool first) {
  if (!g->activeInHierarchy() || (first && !out.empty())) return;
  if (g->tag == tag) out.push_back(g);
  for (auto& c : g->children()) FindTagged(c.get(), tag, out, first);
}
}  // namespace

// For "/Room/Door/Knob" the leading slash is dropped, "Room" is matched against the roots and
// "Door/Knob" is looked up below. Roots may share a name, so a failed lookup moves on to the next
// one.
GameObject* World::FindByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != head || !r->IsAlive()) continue;
    if (slash == std::string_view::npos) return r.get();
    if (auto* g = r->Find(path.substr(slash + 1))) return g;
  }
  return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  // One slash anywhere makes it a path: "/Door" matches only a root, "Door" an object at any
  // depth.
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* g = FindByPath(nameOrPath);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  for (auto& r : roots_)
    if (auto* g = FindByName(r.get(), nameOrPath)) return g;
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) FindTagged(r.get(), tag, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) FindTagged(r.get(), tag, out, false);
  return out;
}

// Scenes -------------------------------------------------------------------------------------

bool World::HasScene(const std::string& name) const {
  return resources_->HasScene(name);
}

bool World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    LogError("no scene named '" + name + "'");
    return false;
  }
  // A second request in the same frame replaces the first.
  pendingScene_ = name;
  sceneLoadPending_ = true;
  return true;
}

void World::ReplaceScene() {
  // Cleared before loading, so a load requested by the new scene's Awake stays pending for the
  // next Step.
  sceneLoadPending_ = false;
  LoadSceneNow(pendingScene_);
}

bool World::LoadSceneNow(const std::string& name) {
  std::vector<std::unique_ptr<GameObject>> built;
  std::vector<std::string> errors;
  // Built in full before anything is destroyed, so a failed load leaves the current scene running.
  if (!resources_->BuildScene(name, built, &errors)) {
    for (auto& e : errors) LogError(e);
    return false;
  }
  for (auto& r : roots_)
    if (!r->dontDestroyOnLoad_) Destroy(r.get());
  // Flushing here lets the old scene finish its OnDestroy calls before the new one wakes.
  FlushDestroyed();
  activeScene_ = name;
  std::vector<GameObject*> fresh;
  // All new roots are linked before the first is activated, so an Awake can reach the others
  // through FindByPath.
  for (auto& b : built) {
    GameObject* raw = b.get();
    raw->SetWorldRecursive(this);
    roots_.push_back(std::move(b));
    fresh.push_back(raw);
  }
  LayoutCanvases();
  // Every Awake/OnEnable of the new scene runs before any Start or Update.
  for (GameObject* g : fresh) {
    std::vector<GameObject*> changed;
    g->UpdateActiveInHierarchy(true, changed);
    g->RunActivation(true, changed);
  }
  return true;
}

GameObject* World::Instantiate(const std::string& prefabPath, GameObject* parent) {
  std::vector<std::string> errors;
  auto obj = resources_->BuildPrefab(prefabPath, parent, &errors);
  if (!obj) {
    for (auto& e : errors) LogError(e);
    return nullptr;
  }
  return AddRoot(std::move(obj), parent);
}

// Time-driven calls --------------------------------------------------------------------------

CoroutineId World::StartCoroutine(Component* owner, Co co) {
  // Ids start at 1, so 0 stands for a sequence that had nothing to run.
  if (co.done()) return 0;
  auto run = std::make_unique<Running>();
  run->owner = owner;
  run->life = owner->LifeToken();
  run->co = std::move(co);
  run->id = nextCoroutineId_++;
  run->startFrame = time_.frameCount;
  CoroutineId id = run->id;
  Co::Handle h = run->co.handle();
  coroutines_.push_back(std::move(run));
  h.resume();  // runs up to its first wait at once
  return id;
}

// Only marks the entry, since a sequence may stop itself while running; RunCoroutines erases it
// later.
void World::StopCoroutine(Component* owner, CoroutineId id) {
  for (auto& r : coroutines_)
    if (r->owner == owner && r->id == id) r->stopped = true;
}

void World::StopAllCoroutines(Component* owner) {
  for (auto& r : coroutines_)
    if (r->owner == owner) r->stopped = true;
}

void World::RunCoroutines() {
  size_t n = coroutines_.size();
  for (size_t i = 0; i < n; ++i) {
    Running* r = coroutines_[i].get();
    // A sequence started in frame 10 has already run to its first wait, so it is passed over here
    // until frame 11.
    if (r->stopped || r->life.expired() || r->startFrame == time_.frameCount) continue;
    if (Co::Tick(r->co.handle())) r->stopped = true;
  }
  coroutines_.erase(std::remove_if(coroutines_.begin(), coroutines_.end(),
                                   [](auto& r) { return r->stopped || r->life.expired(); }),
                    coroutines_.end());
}

void World::AddInvoke(Component* owner, const std::string& method, float delay, float rate) {
  // Due in scaled time: at time 12 a delay of 1.5 falls due at 13.5, and later in real terms if
  // the time scale is below 1.
  invokes_.push_back({owner, owner->LifeToken(), method, time_.time + std::max(0.0f, delay), rate});
}

bool World::HasInvoke(const Component* owner, const std::string* method) const {
  for (auto& i : invokes_)
    if (i.owner == owner && !i.cancelled && !i.life.expired() && (!method || i.method == *method))
      return true;
  return false;
}

void World::CancelInvokes(const Component* owner, const std::string* method) {
  for (auto& i : invokes_)
    if (i.owner == owner && (!method || i.method == *method)) i.cancelled = true;
}

void World::RunInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].life.expired()) continue;
    if (invokes_[i].due > time_.time + 1e-9) continue;
    // Copied out because the call below may grow invokes_ and leave references into it dangling.
    Component* owner = invokes_[i].owner;
    std::string method = invokes_[i].method;
    if (invokes_[i].rate < 0) {
      // Cancelled before the call, so a method that schedules itself again adds a new entry that
      // survives.
      invokes_[i].cancelled = true;
    } else {
      // Counts on from the due time, not from now, so lateness does not add up: due at 2.0 with
      // rate 0.5 but called at 2.1, it is next due at 2.5. An entry fires at most once per frame,
      // even with a rate of 0.
      invokes_[i].due += std::max(invokes_[i].rate, 0.0001f);
    }
    if (!owner->CallMethod(method))
      LogWarning("Invoke: " + std::string(owner->TypeName()) + " has no method '" + method + "'");
    // The call may have added invokes; the vector may have moved.
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](auto& i) { return i.cancelled || i.life.expired(); }),
                 invokes_.end());
}

void World::RunUpdates() {
  size_t n = updateList_.size();
  // Start for everything that is about to update for the first time, then Update.
  for (size_t i = 0; i < n; ++i) {
    // A copy of the entry, as Start may append to the list and move it. Components added during
    // the pass lie beyond n and wait for the next one.
    auto [c, life] = updateList_[i];
    if (life.expired() || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  for (size_t i = 0; i < n; ++i) {
    auto [c, life] = updateList_[i];
    if (life.expired() || !c->started_ || !c->isActiveAndEnabled()) continue;
    c->Update();
  }
}

void World::SetScreenSize(int width, int height) {
  screenW_ = std::max(1, width);
  screenH_ = std::max(1, height);
  LayoutCanvases();
}

void World::LayoutCanvases() {
  // The camera takes the screen size first because the canvases are laid out from it. Only
  // canvases on root objects are fitted.
  camera_->SetScreen(screenW_, screenH_);
  for (auto& r : roots_)
    if (auto* canvas = r->GetComponent<Canvas>()) canvas->Layout(*camera_);
}

}  // namespace nw
