// Scenes and prefabs from YAML files under content/.
//
//   objects:                       # a scene: content/scenes/<Name>.yaml
//     - name: Canvas
//       components: [{type: Canvas}]
//       children:
//         - name: Title
//           rect: {anchorMin: [0.5, 1], anchorMax: [0.5, 1], pos: [0, -120], size: [300, 60]}
//           components:
//             - {type: Text, text: "タイトル", fontSize: 28, alignment: MiddleCenter}
//         - {name: Box, prefab: "UI_Zoom/Box", position: [0, 40]}
//         - name: Key                # a prefab use can change what is inside the prefab
//           prefab: "Game/ItemCloseUp"
//           components: [{type: Image, color: "#FFFFFF80"}]   # fields of the root's components
//           overrides:               # path inside the prefab -> object keys
//             Picture: {components: [{type: Image, sprite: "items/Key_Moon"}]}
//             Frame/Badge: {active: false}
//             Frame: {children: [{name: Extra}]}                 # children are added
//
// A prefab (content/prefabs/<Path>.yaml) holds one object under `object:`. Object references
// are paths from a root object of the same file, else from a root of the running world.
// Each room folder content/rooms/<room>/ is a second place for prefabs: its
// content/rooms/moon/UI_Zoom/Moon_Box.yaml is the prefab "UI_Zoom/Moon_Box". A path found in two
// places is an error.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace YAML {
class Node;
}

namespace nw {

class World;
class LoadContext;

class Resources {
 public:
  explicit Resources(World& world);
  ~Resources();
  void SetContentDir(std::string dir);
  const std::string& contentDir() const { return contentDir_; }

  bool HasScene(const std::string& name) const;
  bool HasPrefab(const std::string& path) const;
  std::vector<std::string> SceneNames() const;
  std::vector<std::string> PrefabPaths() const;

  // Builds a scene's objects without running any life-cycle call. On any error nothing is
  // returned and `errors` says what and where ("file:line: message").
  bool BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& out,
                  std::vector<std::string>* errors);
  std::unique_ptr<GameObject> BuildPrefab(const std::string& path, GameObject* parent,
                                          std::vector<std::string>* errors);
  // Starts parsing every scene and prefab file on a worker thread, so that a scene loaded later
  // finds its files parsed (the window does this; what is built is the same either way).
  void ParseAhead();
  // Builds objects from YAML text (tests, tools). `label` names it in error messages.
  bool BuildFromText(const std::string& yamlText, const std::string& label,
                     std::vector<std::unique_ptr<GameObject>>& out,
                     std::vector<std::string>* errors);

 private:
  bool BuildRoots(const YAML::Node& list, LoadContext& ctx,
                  std::vector<std::unique_ptr<GameObject>>& out, GameObject* parent);
  std::unique_ptr<GameObject> BuildObject(const YAML::Node& n, LoadContext& ctx, int depth);
  // Builds a prefab's object into `ctx`; its references resolve from its own root first.
  std::unique_ptr<GameObject> BuildPrefabInto(const std::string& path, LoadContext& ctx,
                                              const YAML::Node& at);
  void ApplyObjectKeys(const YAML::Node& n, GameObject& go, LoadContext& ctx, bool isPrefabUse);
  void AddComponents(const YAML::Node& list, GameObject& go, LoadContext& ctx);
  void AddChildren(const YAML::Node& list, GameObject& go, LoadContext& ctx, int depth);
  void ApplyOverrides(const YAML::Node& map, GameObject& root, LoadContext& ctx, int depth);
  bool Resolve(LoadContext& ctx, const std::vector<std::unique_ptr<GameObject>>& roots,
               GameObject* parent);
  const YAML::Node* LoadFile(const std::string& path, std::string* error);
  std::string ScenePath(const std::string& name) const;
  std::string PrefabFile(const std::string& path) const;
  // content/prefabs, then every room folder, in name order.
  std::vector<std::string> PrefabRoots() const;
  std::vector<std::string> PrefabFiles(const std::string& path) const;

  class Ahead;

  World& world_;
  std::string contentDir_;
  std::map<std::string, std::unique_ptr<YAML::Node>> cache_;
  std::unique_ptr<Ahead> ahead_;          // declared after the cache: it may still be parsing
  std::vector<std::string> prefabStack_;  // guards against a prefab that contains itself
};

// Where content lives: $NW_CONTENT_DIR, else the source tree's content/.
std::string DefaultContentDir();

}  // namespace nw
