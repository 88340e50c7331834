// The running game: scene objects, the frame loop, time, delayed calls and timed sequences.
//
// One World exists per running app (tests make their own). Game code reaches it through
// World::Current() or a component's world().
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Random.h"
#include "platform/time/Coroutine.h"

namespace nw {

class TweenManager;
class EventSystem;
class IRenderer;
class IAudio;
class Camera;
class Resources;

struct TimeState {
  double time = 0;          // scaled game time
  double unscaledTime = 0;  // real time since start
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  long frameCount = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  // Frame ------------------------------------------------------------------------------------
  // Runs one frame of `realDelta` seconds: input, Start/Update, sequences, delayed calls, tweens,
  // destruction, then a pending scene load.
  void Step(float realDelta);
  const TimeState& time() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s; }

  // Objects ----------------------------------------------------------------------------------
  // Creates an active root object. Components added to it get Awake/OnEnable as they are added.
  GameObject* CreateObject(const std::string& name);
  // Adopts a finished tree as a new root and runs Awake/OnEnable where it is active.
  GameObject* AddRoot(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);
  // Destroys at the end of the frame (OnDisable for the whole tree first, then OnDestroy).
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* go);

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Active object by name anywhere (first found in hierarchy order), or by path "A/B/C" from a
  // root. Inactive objects are not found, as the game expects.
  GameObject* Find(std::string_view nameOrPath) const;
  // Object by path from a root, active or not.
  GameObject* FindByPath(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(false)) return t;
    return nullptr;
  }

  // Scenes -----------------------------------------------------------------------------------
  // Loads content/scenes/<name>.yaml at the end of this frame, replacing the current scene's
  // objects (roots marked DontDestroyOnLoad stay). Returns false if no such scene exists.
  bool LoadScene(const std::string& name);
  // Loads a scene at once (used at boot and by tests). Returns false and logs on errors, in
  // which case nothing of the new scene is kept.
  bool LoadSceneNow(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }
  bool HasScene(const std::string& name) const;
  // Creates an instance of a prefab ("UI_Zoom/Box") under `parent` (nullptr: a root).
  GameObject* Instantiate(const std::string& prefabPath, GameObject* parent = nullptr);

  // Services ---------------------------------------------------------------------------------
  Resources& resources() { return *resources_; }
  TweenManager& tweens() { return *tweens_; }
  EventSystem& events() { return *events_; }
  Camera& camera() { return *camera_; }
  Random& random() { return random_; }
  IRenderer* renderer() const { return renderer_; }
  void SetRenderer(IRenderer* r) { renderer_ = r; }
  IAudio* audio() const { return audio_; }
  void SetAudio(IAudio* a) { audio_ = a; }
  // True while the world is torn down (the app quits): nothing starts sounding then.
  bool closing() const { return closing_; }
  // Hook for each app to draw after a frame (set by the app; tests leave it empty).
  std::function<void()> onRender;

  // Screen size in pixels; canvases and the camera follow it.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  // Fits the screen canvases to the screen and the camera (done every frame; again by whatever
  // moves the camera, so the canvases follow it at once).
  void LayoutCanvases();

  // Internals used by Component and GameObject ----------------------------------------------
  CoroutineId StartCoroutine(Component* owner, Co co);
  void StopCoroutine(Component* owner, CoroutineId id);
  void StopAllCoroutines(Component* owner);
  void AddInvoke(Component* owner, const std::string& method, float delay, float rate);
  bool HasInvoke(const Component* owner, const std::string* method) const;
  void CancelInvokes(const Component* owner, const std::string* method);
  void RegisterForUpdate(Component* c);
  void OnObjectActivated(GameObject* go);

 private:
  friend class GameObject;
  struct Running {
    Component* owner;
    std::weak_ptr<char> life;
    Co co;
    CoroutineId id;
    long startFrame;  // a sequence started during a frame next resumes in the frame after it
    bool stopped = false;
  };
  struct PendingInvoke {
    Component* owner;
    std::weak_ptr<char> life;
    std::string method;
    double due;
    float rate;  // < 0: once
    bool cancelled = false;
  };

  void RunUpdates();
  void RunCoroutines();
  void RunInvokes();
  void FlushDestroyed();
  void DestroyNow(GameObject* go);
  void ReplaceScene();

  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::pair<Component*, std::weak_ptr<char>>> updateList_;
  std::vector<std::unique_ptr<Running>> coroutines_;
  std::vector<PendingInvoke> invokes_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  CoroutineId nextCoroutineId_ = 1;
  std::string activeScene_;
  std::string pendingScene_;
  bool sceneLoadPending_ = false;
  int screenW_ = 750, screenH_ = 1334;

  std::unique_ptr<Resources> resources_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<Camera> camera_;
  Random random_;
  IRenderer* renderer_ = nullptr;
  IAudio* audio_ = nullptr;
  bool closing_ = false;
};

// Convenience for game code, as the engine's statics are used in the game's classes.
inline World& TheWorld() {
  return *World::Current();
}

}  // namespace nw
