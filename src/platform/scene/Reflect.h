// Component registry and field declarations for scene and prefab files.
//
//   void Reflect(nw::Reflector& r) override {
//     r.Field("txtName", txtName);            // text, numbers, bools, vectors, colours ...
//     r.Field("go_Door", go_Door);            // nw::Ref<GameObject> by path
//     r.Enum("eMode", eMode, {{"A", Mode::A}, {"B", Mode::B}});
//     r.Method("Push_Open", [this] { Push_Open(); });
//   }
//   NW_REGISTER_COMPONENT(MyComponent)        // in the .cpp
#pragma once
#include <yaml-cpp/yaml.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace nw {

class GameObject;

// A picture resource ("art/rooms/moon_bg", or an icon "icon:key").
struct PictureName {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const PictureName&) const = default;
};
// A sound clip resource ("se_door_open", "bgm_0").
struct SoundClip {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const SoundClip&) const = default;
};

// A list of calls set in content (target object + method) plus listeners added from code.
class Action {
 public:
  struct Target {
    Ref<GameObject> object;
    std::string component;  // type name; empty: the first component that has the method
    std::string method;
  };
  void AddListener(std::function<void()> fn) { runtime_.push_back({std::move(fn), false}); }
  // A listener that only goes along with whatever the event does (its sound, its press feedback,
  // a note for later); content checks do not count it as handling the event.
  void AddSideListener(std::function<void()> fn) { runtime_.push_back({std::move(fn), true}); }
  void RemoveAllListeners() { runtime_.clear(); }
  void Invoke() const;
  // Listeners added from code, side listeners not counted.
  size_t HandlerListenerCount() const;
  std::vector<Target> targets;

 private:
  struct Listener {
    std::function<void()> fn;
    bool side;
  };
  std::vector<Listener> runtime_;
};

// Collects errors and deferred path references while one file is loaded.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  void Error(const YAML::Node& at, const std::string& message);
  void Error(int line, const std::string& message);
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }

  // Resolves `path` once the whole file is built; `assign` returns false when the object found
  // does not fit (e.g. lacks the component asked for), with `what` naming what was expected.
  void DeferRef(const YAML::Node& at, std::string path, std::string what,
                std::function<bool(GameObject*)> assign);

  struct Deferred {
    int line;
    std::string path;
    std::string what;
    std::function<bool(GameObject*)> assign;
    GameObject* base = nullptr;  // root of the prefab the reference was written in, if any
    std::string baseName;        // that root's name in its own file (a prefab use may rename it)
    std::string where;           // for references from a prefab: "in prefab 'P': file:line: "
  };
  std::vector<Deferred>& deferred() { return deferred_; }

 private:
  std::string file_;
  std::vector<std::string> errors_;
  std::vector<Deferred> deferred_;
};

// Field readers for every supported type.
template <class T, class Enable = void>
struct FieldCodec;

#define NW_DECLARE_CODEC(T)                                        \
  template <>                                                      \
  struct FieldCodec<T> {                                           \
    static void Read(const YAML::Node& n, T& v, LoadContext& ctx); \
    static const char* Label();                                    \
  };
NW_DECLARE_CODEC(std::string)
NW_DECLARE_CODEC(int)
NW_DECLARE_CODEC(float)
NW_DECLARE_CODEC(double)
NW_DECLARE_CODEC(bool)
NW_DECLARE_CODEC(Vec2)
NW_DECLARE_CODEC(Vec3)
NW_DECLARE_CODEC(Color)
NW_DECLARE_CODEC(PictureName)
NW_DECLARE_CODEC(SoundClip)
NW_DECLARE_CODEC(Action)
#undef NW_DECLARE_CODEC

std::string ReadPath(const YAML::Node& n, LoadContext& ctx);

template <>
struct FieldCodec<Ref<GameObject>> {
  static void Read(const YAML::Node& n, Ref<GameObject>& v, LoadContext& ctx) {
    std::string path = ReadPath(n, ctx);
    if (path.empty()) return;
    ctx.DeferRef(n, path, "object", [&v](GameObject* go) {
      v = go;
      return true;
    });
  }
  static const char* Label() { return "object path"; }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const YAML::Node& n, Ref<T>& v, LoadContext& ctx) {
    std::string path = ReadPath(n, ctx);
    if (path.empty()) return;
    ctx.DeferRef(n, path, std::string("component ") + T::kTypeName, [&v](GameObject* go) {
      v = go->GetComponent<T>();
      return static_cast<bool>(v);
    });
  }
  static const char* Label() { return "component path"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const YAML::Node& n, std::vector<T>& v, LoadContext& ctx) {
    if (!n.IsSequence()) {
      ctx.Error(n, std::string("expected a list of ") + FieldCodec<T>::Label());
      return;
    }
    v.clear();
    v.resize(n.size());  // sized once: deferred references keep pointing at the elements
    for (size_t i = 0; i < n.size(); ++i) FieldCodec<T>::Read(n[i], v[i], ctx);
  }
  static const char* Label() {
    static const std::string label = std::string("list of ") + FieldCodec<T>::Label();
    return label.c_str();
  }
};

class FieldBase {
 public:
  virtual ~FieldBase() = default;
  virtual void Read(const YAML::Node& n, LoadContext& ctx) = 0;
  virtual const char* Label() const = 0;
  // The texts a field holds, for text-like fields (text, picture, sound and lists of them), so
  // content checks can look at every name the content uses.
  virtual std::vector<std::string> Texts() const { return {}; }
};

namespace detail {
template <class T>
void AppendTexts(const T& v, std::vector<std::string>& out) {
  if constexpr (std::is_same_v<T, std::string>)
    out.push_back(v);
  else if constexpr (std::is_same_v<T, PictureName> || std::is_same_v<T, SoundClip>)
    out.push_back(v.name);
}
template <class T>
void AppendTexts(const std::vector<T>& v, std::vector<std::string>& out) {
  for (const auto& e : v) AppendTexts(e, out);
}
}  // namespace detail

template <class T>
class TypedField final : public FieldBase {
 public:
  explicit TypedField(T& v) : v_(v) {}
  void Read(const YAML::Node& n, LoadContext& ctx) override { FieldCodec<T>::Read(n, v_, ctx); }
  const char* Label() const override { return FieldCodec<T>::Label(); }
  std::vector<std::string> Texts() const override {
    std::vector<std::string> out;
    detail::AppendTexts(v_, out);
    return out;
  }

 private:
  T& v_;
};

template <class E>
class EnumField final : public FieldBase {
 public:
  EnumField(E& v, std::vector<std::pair<const char*, E>> names) : v_(v), names_(std::move(names)) {}
  void Read(const YAML::Node& n, LoadContext& ctx) override {
    std::string s;
    FieldCodec<std::string>::Read(n, s, ctx);
    for (auto& [name, value] : names_)
      if (s == name) {
        v_ = value;
        return;
      }
    std::string options;
    for (auto& [name, value] : names_) options += std::string(options.empty() ? "" : ", ") + name;
    ctx.Error(n, "unknown value '" + s + "' (one of: " + options + ")");
  }
  const char* Label() const override { return "enum"; }

 private:
  E& v_;
  std::vector<std::pair<const char*, E>> names_;
};

// Visitor over a component's fields and methods.
class Reflector {
 public:
  virtual ~Reflector() = default;
  template <class T>
  void Field(const char* name, T& value) {
    TypedField<T> f(value);
    OnField(name, f);
  }
  template <class E>
  void Enum(const char* name, E& value, std::vector<std::pair<const char*, E>> names) {
    EnumField<E> f(value, std::move(names));
    OnField(name, f);
  }
  void Method(const char* name, std::function<void()> fn) { OnMethod(name, std::move(fn)); }

 protected:
  virtual void OnField(const char*, FieldBase&) {}
  virtual void OnMethod(const char*, std::function<void()>) {}
};

// Text fields that must hold a name from a declared list, by the field's name (whatever the
// component): the game declares which fields name its flags and items. Loading reports any other
// value with its file and line; an empty text is not checked.
struct NamedField {
  std::string kind;  // "story flag", "item" ...: says what was expected in the error
  std::function<bool(std::string_view)> known;
};
bool DeclareNamedField(const std::string& field, NamedField check);
const NamedField* FindNamedField(std::string_view field);

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& Get();
  bool Register(const std::string& name, Factory make);
  std::unique_ptr<Component> Create(const std::string& name) const;
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::vector<std::pair<std::string, Factory>> types_;
};

}  // namespace nw

#define NW_REGISTER_COMPONENT(Type)                                                                \
  namespace {                                                                                      \
  [[maybe_unused]] const bool nw_registered_##Type = ::nw::ComponentRegistry::Get().Register(      \
      Type::kTypeName, [] { return std::unique_ptr<::nw::Component>(std::make_unique<Type>()); }); \
  }
