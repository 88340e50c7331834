#include "platform/content/SceneLoader.h"

#include <yaml-cpp/yaml.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"

namespace fs = std::filesystem;

namespace nw {

std::string DefaultContentDir() {
  if (const char* env = std::getenv("NW_CONTENT_DIR"); env && *env) return env;
#ifdef NW_SOURCE_DIR
  return std::string(NW_SOURCE_DIR) + "/content";
#else
  return "content";
#endif
}

namespace {

// One file read and parsed: its document, or the reason it could not be.
struct Parsed {
  std::unique_ptr<YAML::Node> node;
  std::string error;
};

Parsed ParseFile(const std::string& path) {
  Parsed p;
  try {
    p.node = std::make_unique<YAML::Node>(YAML::LoadFile(path));
  } catch (const YAML::Exception& e) {
    p.error = path + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg;
  } catch (const std::exception& e) {
    p.error = path + ": " + e.what();
  }
  return p;
}

}  // namespace

// Parses files on one worker thread. The worker first makes the list of files (walking the
// content folders takes longer than a frame), then parses them in its order. The loader takes a
// file from here when it needs it: parsed already, or waited for while the worker is on it, or
// taken off the list to be parsed at once.
class Resources::Ahead {
 public:
  // `list` runs on the worker; the files in `parsed` are in the loader's cache already.
  Ahead(std::function<std::vector<std::string>()> list, std::set<std::string> parsed)
      : list_(std::move(list)), own_(std::move(parsed)) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No threads (the browser build): each file is parsed when it is needed.
    }
  }
  ~Ahead() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      queue_.clear();
    }
    if (thread_.joinable()) thread_.join();
  }
  // The parsed file, or nothing when the caller is to parse it itself.
  std::optional<Parsed> Take(const std::string& path) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return parsing_ != path; });
    if (auto it = parsed_.find(path); it != parsed_.end()) {
      Parsed p = std::move(it->second);
      parsed_.erase(it);
      return p;
    }
    std::erase(queue_, path);
    if (!listed_) own_.insert(path);  // the list, when it comes, leaves it out
    return std::nullopt;
  }

 private:
  void Run() {
    std::vector<std::string> files = list_();
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return;
      for (std::string& file : files)
        if (!own_.count(file)) queue_.push_back(std::move(file));
      listed_ = true;
      own_.clear();
    }
    for (;;) {
      std::string path;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        path = parsing_ = std::move(queue_.front());
        queue_.pop_front();
      }
      Parsed p = ParseFile(path);
      {
        std::lock_guard lock(mutex_);
        parsed_[path] = std::move(p);
        parsing_.clear();
      }
      done_.notify_all();
    }
  }

  std::function<std::vector<std::string>()> list_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::string> queue_;
  std::string parsing_;
  std::map<std::string, Parsed> parsed_;
  std::set<std::string> own_;  // files the loader has, left out of the list
  bool listed_ = false;
  bool stopped_ = false;
  std::thread thread_;
};

Resources::Resources(World& world) : world_(world), contentDir_(DefaultContentDir()) {}
Resources::~Resources() = default;

void Resources::SetContentDir(std::string dir) {
  ahead_.reset();
  contentDir_ = std::move(dir);
  cache_.clear();
}

namespace {
// Names come from content; keep them inside the content folder.
bool SafeName(const std::string& n) {
  return !n.empty() && n.front() != '/' && n.find("..") == std::string::npos &&
         n.find('\\') == std::string::npos;
}

std::vector<std::string> ListYaml(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->path().extension() != ".yaml") continue;
    // The walk's paths start with `dir` as written, so the name is cut off it as text.
    auto rel = it->path().lexically_relative(dir).replace_extension("");
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// content/prefabs, then every room folder, in name order.
std::vector<std::string> PrefabRootsIn(const std::string& contentDir) {
  std::vector<std::string> roots{contentDir + "/prefabs"};
  std::error_code ec;
  std::vector<std::string> rooms;
  for (auto it = fs::directory_iterator(contentDir + "/rooms", ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_directory(ec)) rooms.push_back(it->path().generic_string());
  std::sort(rooms.begin(), rooms.end());
  roots.insert(roots.end(), rooms.begin(), rooms.end());
  return roots;
}

// Every scene file, then every prefab file (in each folder's name order).
std::vector<std::string> ContentFiles(const std::string& contentDir) {
  std::vector<std::string> files;
  for (const std::string& scene : ListYaml(contentDir + "/scenes"))
    files.push_back(contentDir + "/scenes/" + scene + ".yaml");
  const auto roots = PrefabRootsIn(contentDir);
  for (size_t i = 0; i < roots.size(); ++i)
    for (const std::string& p : ListYaml(roots[i]))
      // Files at the top of a room folder are the room's texts, not prefabs.
      if (i == 0 || p.find('/') != std::string::npos) files.push_back(roots[i] + "/" + p + ".yaml");
  return files;
}
}  // namespace

void Resources::ParseAhead() {
  if (ahead_) return;
  std::set<std::string> parsed;
  for (const auto& entry : cache_) parsed.insert(entry.first);
  ahead_ =
      std::make_unique<Ahead>([dir = contentDir_] { return ContentFiles(dir); }, std::move(parsed));
}

std::string Resources::ScenePath(const std::string& name) const {
  return contentDir_ + "/scenes/" + name + ".yaml";
}

std::vector<std::string> Resources::PrefabRoots() const {
  return PrefabRootsIn(contentDir_);
}

std::vector<std::string> Resources::PrefabFiles(const std::string& path) const {
  std::vector<std::string> out;
  if (!SafeName(path)) return out;
  std::error_code ec;
  const auto roots = PrefabRoots();
  for (size_t i = 0; i < roots.size(); ++i) {
    // Files at the top of a room folder are the room's texts, not prefabs.
    if (i > 0 && path.find('/') == std::string::npos) break;
    std::string file = roots[i] + "/" + path + ".yaml";
    if (fs::is_regular_file(file, ec)) out.push_back(file);
  }
  return out;
}

std::string Resources::PrefabFile(const std::string& path) const {
  auto files = PrefabFiles(path);
  return files.empty() ? contentDir_ + "/prefabs/" + path + ".yaml" : files.front();
}
bool Resources::HasScene(const std::string& name) const {
  std::error_code ec;
  return SafeName(name) && fs::is_regular_file(ScenePath(name), ec);
}
bool Resources::HasPrefab(const std::string& path) const {
  return !PrefabFiles(path).empty();
}
std::vector<std::string> Resources::SceneNames() const {
  return ListYaml(contentDir_ + "/scenes");
}
std::vector<std::string> Resources::PrefabPaths() const {
  std::set<std::string> all;
  const auto roots = PrefabRoots();
  for (size_t i = 0; i < roots.size(); ++i)
    for (std::string& p : ListYaml(roots[i]))
      if (i == 0 || p.find('/') != std::string::npos) all.insert(std::move(p));
  return {all.begin(), all.end()};
}

const YAML::Node* Resources::LoadFile(const std::string& path, std::string* error) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second.get();
  std::optional<Parsed> ahead = ahead_ ? ahead_->Take(path) : std::nullopt;
  Parsed p = ahead ? std::move(*ahead) : ParseFile(path);
  if (!p.node) {
    *error = p.error;
    return nullptr;
  }
  const YAML::Node* raw = p.node.get();
  cache_[path] = std::move(p.node);
  return raw;
}

namespace {

// The keys of the map a loader last asked about. An object or a component is asked for each of
// its keys and fields in turn, most of them missing, and each walk of a yaml-cpp map copies two
// reference-counted nodes a key: the map is walked once instead. The map held here keeps its
// document, and so the key strings, alive.
struct MapKeys {
  YAML::Node map;
  std::vector<std::pair<std::string_view, YAML::Node>> keys;
};

// map[key], without yaml-cpp's cost for a key that is not there (it formats the key through a
// string stream for an error message nobody reads): an undefined node then. Most keys a loader
// asks for are missing, as objects and components set only a few of their fields.
YAML::Node Lookup(const YAML::Node& map, const char* key) {
  if (!map.IsMap()) return map[key];
  thread_local MapKeys last;
  if (!last.map.is(map)) {
    last.keys.clear();
    last.map.reset(map);  // not `=`, which would make the old map an alias of this one
    for (const auto& kv : map)
      if (kv.first.IsScalar()) last.keys.emplace_back(kv.first.Scalar(), kv.second);
  }
  const std::string_view wanted = key;
  for (const auto& [name, value] : last.keys)
    if (name == wanted) return value;
  return YAML::Node(YAML::NodeType::Undefined);
}

// Reads the fields of one component from its YAML map and reports keys nobody declared.
class FieldLoader : public Reflector {
 public:
  FieldLoader(const YAML::Node& map, LoadContext& ctx) : map_(map), ctx_(ctx) {}
  std::set<std::string> used{"type", "enabled"};

 protected:
  void OnField(const char* name, FieldBase& f) override {
    const YAML::Node v = Lookup(map_, name);
    if (!v) return;
    used.insert(name);
    f.Read(v, ctx_);
    if (const NamedField* named = FindNamedField(name))
      for (const std::string& text : f.Texts())
        if (!text.empty() && !named->known(text))
          ctx_.Error(v, "unknown " + named->kind + " '" + text + "'");
  }

 private:
  const YAML::Node& map_;
  LoadContext& ctx_;
};

int LineOf(const YAML::Node& n) {
  try {
    return n.Mark().line + 1;
  } catch (...) {
    return 0;
  }
}

bool ReadVec(const YAML::Node& n, LoadContext& ctx, Vec3& out, bool allowScalar) {
  if (allowScalar && n.IsScalar()) {
    float f = 0;
    FieldCodec<float>::Read(n, f, ctx);
    out = {f, f, f};
    return true;
  }
  if (!n.IsSequence() || n.size() < 2 || n.size() > 3) {
    ctx.Error(n, "expected [x, y] or [x, y, z]");
    return false;
  }
  float v[3] = {out.x, out.y, out.z};
  for (size_t i = 0; i < n.size(); ++i) FieldCodec<float>::Read(n[i], v[i], ctx);
  out = {v[0], v[1], v[2]};
  return true;
}

Vec2 ReadVec2(const YAML::Node& n, LoadContext& ctx, Vec2 fallback) {
  Vec2 v = fallback;
  FieldCodec<Vec2>::Read(n, v, ctx);
  return v;
}

}  // namespace

void Resources::ApplyObjectKeys(const YAML::Node& n, GameObject& go, LoadContext& ctx,
                                bool isPrefabUse) {
  static const std::set<std::string> kKeys = {"name",     "active",   "tag",         "position",
                                              "scale",    "rotation", "rect",        "components",
                                              "children", "prefab",   "layoutIndex", "overrides"};
  for (auto it = n.begin(); it != n.end(); ++it) {
    std::string key = it->first.as<std::string>("");
    if (!kKeys.count(key)) ctx.Error(it->first, "unknown object key '" + key + "'");
  }
  if (Lookup(n, "name")) FieldCodec<std::string>::Read(Lookup(n, "name"), go.name, ctx);
  if (Lookup(n, "tag")) FieldCodec<std::string>::Read(Lookup(n, "tag"), go.tag, ctx);
  if (Lookup(n, "active")) {
    bool a = true;
    FieldCodec<bool>::Read(Lookup(n, "active"), a, ctx);
    go.SetActive(a);
  }
  Transform& t = go.transform();
  if (const YAML::Node r = Lookup(n, "rect")) {
    t.MakeRect();
    if (!r.IsMap()) {
      ctx.Error(r, "rect must be a map");
    } else {
      static const std::set<std::string> kRect = {"anchorMin", "anchorMax", "anchor",  "pivot",
                                                  "pos",       "size",      "stretch", "insets"};
      for (auto it = r.begin(); it != r.end(); ++it) {
        std::string key = it->first.as<std::string>("");
        if (!kRect.count(key)) ctx.Error(it->first, "unknown rect key '" + key + "'");
      }
      if (Lookup(r, "stretch")) {
        bool s = false;
        FieldCodec<bool>::Read(Lookup(r, "stretch"), s, ctx);
        if (s) {
          t.SetAnchorMin({0, 0});
          t.SetAnchorMax({1, 1});
          t.SetSizeDelta({0, 0});
        }
      }
      if (Lookup(r, "anchor")) {
        Vec2 a = ReadVec2(Lookup(r, "anchor"), ctx, t.anchorMin());
        t.SetAnchorMin(a);
        t.SetAnchorMax(a);
      }
      if (Lookup(r, "anchorMin"))
        t.SetAnchorMin(ReadVec2(Lookup(r, "anchorMin"), ctx, t.anchorMin()));
      if (Lookup(r, "anchorMax"))
        t.SetAnchorMax(ReadVec2(Lookup(r, "anchorMax"), ctx, t.anchorMax()));
      if (Lookup(r, "pivot")) t.SetPivot(ReadVec2(Lookup(r, "pivot"), ctx, t.pivot()));
      if (Lookup(r, "pos"))
        t.SetAnchoredPosition(ReadVec2(Lookup(r, "pos"), ctx, t.anchoredPosition()));
      if (Lookup(r, "size")) t.SetSizeDelta(ReadVec2(Lookup(r, "size"), ctx, t.sizeDelta()));
      if (const YAML::Node ins =
              Lookup(r, "insets")) {  // [left, bottom, right, top] from the anchors
        std::vector<float> v;
        FieldCodec<std::vector<float>>::Read(ins, v, ctx);
        if (v.size() == 4) {
          t.SetOffsetMin({v[0], v[1]});
          t.SetOffsetMax({-v[2], -v[3]});
        } else {
          ctx.Error(ins, "insets are [left, bottom, right, top]");
        }
      }
    }
  }
  if (Lookup(n, "position")) {
    Vec3 p = t.localPosition();
    if (ReadVec(Lookup(n, "position"), ctx, p, false)) {
      if (t.isRect())
        t.SetAnchoredPosition(p.xy());
      else
        t.SetLocalPosition(p);
    }
  }
  if (Lookup(n, "scale")) {
    Vec3 s = t.localScale();
    if (ReadVec(Lookup(n, "scale"), ctx, s, true)) {
      if (Lookup(n, "scale").IsSequence() && Lookup(n, "scale").size() == 2) s.z = 1;
      t.SetLocalScale(s);
    }
  }
  if (Lookup(n, "rotation")) {
    float r = 0;
    FieldCodec<float>::Read(Lookup(n, "rotation"), r, ctx);
    t.SetLocalEulerZ(r);
  }
  (void)isPrefabUse;
}

void Resources::AddComponents(const YAML::Node& list, GameObject& go, LoadContext& ctx) {
  if (!list.IsSequence()) {
    ctx.Error(list, "components must be a list");
    return;
  }
  const size_t inherited = go.components().size();
  std::vector<bool> claimed(inherited, false);
  for (const YAML::Node& c : list) {
    if (!c.IsMap() || !Lookup(c, "type")) {
      ctx.Error(c, "a component needs a 'type'");
      continue;
    }
    std::string type;
    FieldCodec<std::string>::Read(Lookup(c, "type"), type, ctx);
    // A prefab use sets fields of the components the prefab already has, matched in order;
    // anything else listed is added (so an object may carry two components of one type).
    Component* comp = nullptr;
    for (size_t i = 0; i < inherited && !comp; ++i) {
      if (claimed[i] || type != go.components()[i]->TypeName()) continue;
      claimed[i] = true;
      comp = go.components()[i].get();
    }
    if (!comp) comp = go.AddComponentByName(type);
    if (!comp) {
      ctx.Error(Lookup(c, "type"), "unknown component '" + type + "'");
      continue;
    }
    if (Lookup(c, "enabled")) {
      bool e = true;
      FieldCodec<bool>::Read(Lookup(c, "enabled"), e, ctx);
      comp->SetEnabled(e);
    }
    FieldLoader loader(c, ctx);
    comp->Reflect(loader);
    for (auto it = c.begin(); it != c.end(); ++it) {
      std::string key = it->first.as<std::string>("");
      if (!loader.used.count(key))
        ctx.Error(it->first, "component " + type + " has no field '" + key + "'");
    }
  }
}

std::unique_ptr<GameObject> Resources::BuildObject(const YAML::Node& n, LoadContext& ctx,
                                                   int depth) {
  if (!n.IsMap()) {
    ctx.Error(n, "an object must be a map");
    return nullptr;
  }
  if (depth > 64) {
    ctx.Error(n, "objects nested too deeply");
    return nullptr;
  }
  std::unique_ptr<GameObject> go;
  if (const YAML::Node p = Lookup(n, "prefab")) {
    std::string path;
    FieldCodec<std::string>::Read(p, path, ctx);
    go = BuildPrefabInto(path, ctx, p);
    if (!go) return nullptr;
  } else {
    go = std::make_unique<GameObject>("GameObject");
  }
  ApplyObjectKeys(n, *go, ctx, static_cast<bool>(Lookup(n, "prefab")));
  if (const YAML::Node comps = Lookup(n, "components")) AddComponents(comps, *go, ctx);
  if (const YAML::Node kids = Lookup(n, "children")) AddChildren(kids, *go, ctx, depth);
  if (const YAML::Node over = Lookup(n, "overrides")) {
    if (!Lookup(n, "prefab"))
      ctx.Error(over, "'overrides' belongs to a prefab use");
    else
      ApplyOverrides(over, *go, ctx, depth);
  }
  return go;
}

void Resources::AddChildren(const YAML::Node& kids, GameObject& go, LoadContext& ctx, int depth) {
  if (!kids.IsSequence()) {
    ctx.Error(kids, "children must be a list");
    return;
  }
  for (const YAML::Node& k : kids) {
    auto child = BuildObject(k, ctx, depth + 1);
    if (!child) continue;
    child->parent_ = &go;
    if (go.transform().isRect() && !Lookup(k, "rect") && !Lookup(k, "prefab")) {
      // Under a rectangle the child becomes one too; a `position` it was given is kept as its
      // anchored position.
      Transform& ct = child->transform();
      Vec3 p = ct.localPosition();
      ct.MakeRect();
      ct.SetAnchoredPosition(p.xy());
    }
    go.children_.push_back(std::move(child));
  }
}

// `overrides` maps a path inside the prefab ("." its root, "Leaf/Symbol" a grandchild) to the
// keys of an object: they set what they name on that object, its components' fields (matched by
// type, in order, or added), and `children` are added after its own.
void Resources::ApplyOverrides(const YAML::Node& over, GameObject& root, LoadContext& ctx,
                               int depth) {
  if (!over.IsMap()) {
    ctx.Error(over, "overrides must map paths inside the prefab to object keys");
    return;
  }
  for (auto it = over.begin(); it != over.end(); ++it) {
    std::string path;
    FieldCodec<std::string>::Read(it->first, path, ctx);
    GameObject* target = path == "." ? &root : root.Find(path);
    if (!target) {
      ctx.Error(it->first, "the prefab has no object at '" + path + "'");
      continue;
    }
    const YAML::Node keys = it->second;
    if (!keys.IsMap()) {
      ctx.Error(keys, "an override is a map of object keys");
      continue;
    }
    for (const char* key : {"prefab", "overrides"})
      if (Lookup(keys, key))
        ctx.Error(Lookup(keys, key), std::string("an override has no '") + key + "'");
    ApplyObjectKeys(keys, *target, ctx, true);
    if (const YAML::Node comps = Lookup(keys, "components")) AddComponents(comps, *target, ctx);
    if (const YAML::Node kids = Lookup(keys, "children")) AddChildren(kids, *target, ctx, depth);
  }
}

bool Resources::Resolve(LoadContext& ctx, const std::vector<std::unique_ptr<GameObject>>& roots,
                        GameObject* parent) {
  for (auto& d : ctx.deferred()) {
    std::string_view path = d.path;
    GameObject* found = nullptr;
    if (d.base) {
      size_t slash = path.find('/');
      if (path == ".")
        found = d.base;
      else if (path.substr(0, slash) == d.baseName)
        found = slash == std::string_view::npos ? d.base : d.base->Find(path.substr(slash + 1));
      if (!found) found = d.base->Find(path);
    }
    if (found) {
    } else if (path == ".") {
      found = roots.empty() ? nullptr : roots.front().get();
    } else {
      size_t slash = path.find('/');
      std::string_view head = path.substr(0, slash);
      for (auto& r : roots) {
        if (r->name != head) continue;
        found = slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
        if (found) break;
      }
      // Inside a prefab, paths may also start below its root.
      if (!found && roots.size() == 1 && slash != 0) found = roots.front()->Find(path);
      if (!found && parent) found = parent->Find(path);
      if (!found) found = world_.FindByPath(path);
    }
    if (!found) {
      ctx.Error(d.line, d.where + "no object at path '" + d.path + "'");
      continue;
    }
    if (!d.assign(found)) ctx.Error(d.line, d.where + "'" + d.path + "' has no " + d.what);
  }
  return ctx.ok();
}

bool Resources::BuildRoots(const YAML::Node& list, LoadContext& ctx,
                           std::vector<std::unique_ptr<GameObject>>& out, GameObject* parent) {
  if (!list.IsSequence()) {
    ctx.Error(list, "'objects' must be a list");
    return false;
  }
  std::vector<std::unique_ptr<GameObject>> built;
  for (const YAML::Node& n : list)
    if (auto go = BuildObject(n, ctx, 0)) built.push_back(std::move(go));
  if (!ctx.ok() || !Resolve(ctx, built, parent)) return false;
  for (auto& b : built) out.push_back(std::move(b));
  return true;
}

namespace {
bool Guard(LoadContext& ctx, const std::function<bool()>& body) {
  try {
    return body();
  } catch (const YAML::Exception& e) {
    ctx.Error(e.mark.line + 1, e.msg);
  } catch (const std::exception& e) {
    ctx.Error(0, e.what());
  }
  return false;
}
void Report(const LoadContext& ctx, std::vector<std::string>* errors) {
  if (errors)
    for (auto& e : ctx.errors()) errors->push_back(e);
}
}  // namespace

bool Resources::BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& out,
                           std::vector<std::string>* errors) {
  std::string file = ScenePath(name);
  LoadContext ctx(file);
  if (!HasScene(name)) {
    ctx.Error(0, "no scene named '" + name + "'");
    Report(ctx, errors);
    return false;
  }
  std::string err;
  const YAML::Node* root = LoadFile(file, &err);
  if (!root) {
    if (errors) errors->push_back(err);
    return false;
  }
  std::vector<std::unique_ptr<GameObject>> built;
  bool ok = Guard(ctx, [&] {
    if (!root->IsMap() || !(*root)["objects"]) {
      ctx.Error(*root, "a scene file needs 'objects:'");
      return false;
    }
    return BuildRoots((*root)["objects"], ctx, built, nullptr);
  });
  Report(ctx, errors);
  if (!ok || !ctx.ok()) return false;
  for (auto& b : built) out.push_back(std::move(b));
  return true;
}

std::unique_ptr<GameObject> Resources::BuildPrefabInto(const std::string& path, LoadContext& ctx,
                                                       const YAML::Node& at) {
  if (!HasPrefab(path)) {
    ctx.Error(at, "no prefab '" + path + "'");
    return nullptr;
  }
  if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
    ctx.Error(at, "prefab '" + path + "' contains itself");
    return nullptr;
  }
  if (auto files = PrefabFiles(path); files.size() > 1) {
    ctx.Error(at, "prefab '" + path + "' is both " + files[0] + " and " + files[1]);
    return nullptr;
  }
  std::string file = PrefabFile(path);
  std::string err;
  const YAML::Node* root = LoadFile(file, &err);
  if (!root) {
    ctx.Error(at, err);
    return nullptr;
  }
  if (!root->IsMap() || !(*root)["object"]) {
    ctx.Error(at, file + ": a prefab file needs 'object:'");
    return nullptr;
  }
  // Errors inside the prefab name the prefab's own file and line.
  LoadContext inner(file);
  size_t firstRef = ctx.deferred().size();
  prefabStack_.push_back(path);
  std::unique_ptr<GameObject> go = BuildObject((*root)["object"], inner, 0);
  prefabStack_.pop_back();
  for (auto& e : inner.errors()) ctx.Error(at, "in prefab '" + path + "': " + e);
  for (auto& d : inner.deferred()) {
    // A reference that fails is reported at the prefab use, naming the prefab's file and line.
    d.where = "in prefab '" + path + "': " + file + ":" + std::to_string(d.line) + ": " + d.where;
    d.line = LineOf(at);
    ctx.deferred().push_back(std::move(d));
  }
  if (!go) return nullptr;
  for (size_t i = firstRef; i < ctx.deferred().size(); ++i) {
    auto& d = ctx.deferred()[i];
    if (d.base) continue;
    d.base = go.get();
    d.baseName = go->name;
  }
  return go;
}

std::unique_ptr<GameObject> Resources::BuildPrefab(const std::string& path, GameObject* parent,
                                                   std::vector<std::string>* errors) {
  LoadContext ctx(PrefabFile(path));
  std::vector<std::unique_ptr<GameObject>> built;
  bool ok = Guard(ctx, [&] {
    YAML::Node at;
    auto go = BuildPrefabInto(path, ctx, at);
    if (!go) return false;
    built.push_back(std::move(go));
    return Resolve(ctx, built, parent);
  });
  Report(ctx, errors);
  if (!ok || !ctx.ok() || built.empty()) return nullptr;
  return std::move(built.front());
}

bool Resources::BuildFromText(const std::string& yamlText, const std::string& label,
                              std::vector<std::unique_ptr<GameObject>>& out,
                              std::vector<std::string>* errors) {
  LoadContext ctx(label);
  std::vector<std::unique_ptr<GameObject>> built;
  bool ok = Guard(ctx, [&] {
    YAML::Node root = YAML::Load(yamlText);
    if (!root.IsMap() || !root["objects"]) {
      ctx.Error(root, "needs 'objects:'");
      return false;
    }
    return BuildRoots(root["objects"], ctx, built, nullptr);
  });
  Report(ctx, errors);
  if (!ok || !ctx.ok()) return false;
  for (auto& b : built) out.push_back(std::move(b));
  return true;
}

}  // namespace nw
