/*
 * Reads YAML scene values into typed fields and keeps the tables that map names to component
 * factories and field checks. The number, text and bool codecs go through one scalar helper, and
 * the compound codecs build on those. A bad value is recorded in the LoadContext with its file and
 * line instead of being thrown, so loading can go on and collect further errors. References to
 * other objects are queued with a callback, since their targets are looked up later. Listener
 * lists read this way are what Action::Invoke later calls by method name.
 */
#include "platform/scene/Reflect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "platform/scene/GameObject.h"
#include "platform/services/Log.h"

namespace nw {

// Colours ------------------------------------------------------------------------------------

bool Color::Parse(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  // Seven characters give three passes and nine give four, so without an alpha pair v[3] keeps its
  // 255.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = text[1 + i * 2 + static_cast<size_t>(k)];
      int d = (ch >= '0' && ch <= '9')   ? ch - '0'
              : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
              : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                         : -1;
      if (d < 0) return false;
      // The first digit is the high one: "8F" gives 8, then 8 * 16 + 15 = 143.
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    v[i] = byte;
  }
  // Written only after every digit has been accepted, so a failed parse leaves out as it was.
  out = Color::Bytes(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                     static_cast<int>(v[3]));
  return true;
}

std::string Color::ToHex() const {
  // Clamping keeps each channel to two hex digits, and adding 0.5 rounds to nearest: 0.5 becomes
  // 128, printed as 80. Nine characters and the terminator fill buf exactly.
  auto byte = [](float f) { return static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

// Load context -------------------------------------------------------------------------------

void LoadContext::Error(const YAML::Node& at, const std::string& message) {
  int line = 0;
  try {
    // yaml-cpp counts lines from 0, messages from 1. If the node cannot give a position, the line
    // stays 0 and the message is still recorded.
    line = at.Mark().line + 1;
  } catch (...) {
  }
  Error(line, message);
}
void LoadContext::Error(int line, const std::string& message) {
  errors_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
}
void LoadContext::DeferRef(const YAML::Node& at, std::string path, std::string what,
                           std::function<bool(GameObject*)> assign) {
  // The line is taken now and stored with the entry, so a later failure can still point to the
  // place in the file.
  int line = 0;
  try {
    line = at.Mark().line + 1;
  } catch (...) {
  }
  deferred_.push_back({line, std::move(path), std::move(what), std::move(assign), nullptr});
}

// Codecs -------------------------------------------------------------------------------------

namespace {
// Reads one scalar into v. On failure it reports the problem, returns false and leaves v
// untouched, so a field keeps the value it had before.
template <class T>
bool Scalar(const YAML::Node& n, T& v, LoadContext& ctx, const char* label) {
  if (!n.IsScalar()) {
    ctx.Error(n, std::string("expected ") + label);
    return false;
  }
  if constexpr (std::is_floating_point_v<T>) {
    // Plain decimal numbers, most of a scene file, are read without yaml-cpp's string stream;
    // anything else (.inf, +1, ...) goes the usual way and gets the same result or error.
    const std::string& text = n.Scalar();
    T parsed{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be consumed: "3px" parses as 3 but stops early, so it falls through to
    // yaml-cpp and is reported there.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(parsed)) {
      v = parsed;
      return true;
    }
  }
  try {
    v = n.as<T>();
    return true;
  } catch (const YAML::Exception&) {
    ctx.Error(n, std::string("expected ") + label + ", got '" + n.Scalar() + "'");
    return false;
  }
}
}  // namespace

void FieldCodec<std::string>::Read(const YAML::Node& n, std::string& v, LoadContext& ctx) {
  // A key with nothing after it is null in YAML, not a scalar. It means empty text here, where
  // Scalar would report an error.
  if (n.IsNull()) {
    v.clear();
    return;
  }
  Scalar(n, v, ctx, "text");
}
const char* FieldCodec<std::string>::Label() {
  return "text";
}

void FieldCodec<int>::Read(const YAML::Node& n, int& v, LoadContext& ctx) {
  Scalar(n, v, ctx, "a whole number");
}
const char* FieldCodec<int>::Label() {
  return "whole number";
}

void FieldCodec<float>::Read(const YAML::Node& n, float& v, LoadContext& ctx) {
  Scalar(n, v, ctx, "a number");
}
const char* FieldCodec<float>::Label() {
  return "number";
}

void FieldCodec<double>::Read(const YAML::Node& n, double& v, LoadContext& ctx) {
  Scalar(n, v, ctx, "a number");
}
const char* FieldCodec<double>::Label() {
  return "number";
}

void FieldCodec<bool>::Read(const YAML::Node& n, bool& v, LoadContext& ctx) {
  Scalar(n, v, ctx, "true or false");
}
const char* FieldCodec<bool>::Label() {
  return "bool";
}

void FieldCodec<Vec2>::Read(const YAML::Node& n, Vec2& v, LoadContext& ctx) {
  // A wrong shape leaves v alone. Once the shape is right, each component is read separately, so
  // one bad number does not stop the other from being set.
  if (!n.IsSequence() || n.size() != 2) {
    ctx.Error(n, "expected [x, y]");
    return;
  }
  FieldCodec<float>::Read(n[0], v.x, ctx);
  FieldCodec<float>::Read(n[1], v.y, ctx);
}
const char* FieldCodec<Vec2>::Label() {
  return "[x, y]";
}

void FieldCodec<Vec3>::Read(const YAML::Node& n, Vec3& v, LoadContext& ctx) {
  if (!n.IsSequence() || n.size() < 2 || n.size() > 3) {
    ctx.Error(n, "expected [x, y, z]");
    return;
  }
  FieldCodec<float>::Read(n[0], v.x, ctx);
  FieldCodec<float>::Read(n[1], v.y, ctx);
  // Two numbers are enough; z is then 0 whatever it held before. A bad third number also leaves it
  // at 0.
  v.z = 0;
  if (n.size() == 3) FieldCodec<float>::Read(n[2], v.z, ctx);
}
const char* FieldCodec<Vec3>::Label() {
  return "[x, y, z]";
}

void FieldCodec<Color>::Read(const YAML::Node& n, Color& v, LoadContext& ctx) {
  if (n.IsSequence() && (n.size() == 3 || n.size() == 4)) {
    // List entries are used as they are, without dividing by 255. A missing alpha, or a channel
    // that fails to read, stays 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n.size(); ++i) FieldCodec<float>::Read(n[i], c[i], ctx);
    v = {c[0], c[1], c[2], c[3]};
    return;
  }
  std::string s;
  // Scalar has already reported a node that is not text, so the second message appears only for
  // text that does not parse as a colour.
  if (Scalar(n, s, ctx, "a colour") && !Color::Parse(s, v))
    ctx.Error(n, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got '" + s + "'");
}
const char* FieldCodec<Color>::Label() {
  return "colour";
}

void FieldCodec<PictureName>::Read(const YAML::Node& n, PictureName& v, LoadContext& ctx) {
  // Only the name is stored; whether such a picture exists is not checked at this point. Sounds
  // are read the same way.
  FieldCodec<std::string>::Read(n, v.name, ctx);
}
const char* FieldCodec<PictureName>::Label() {
  return "picture";
}

void FieldCodec<SoundClip>::Read(const YAML::Node& n, SoundClip& v, LoadContext& ctx) {
  FieldCodec<std::string>::Read(n, v.name, ctx);
}
const char* FieldCodec<SoundClip>::Label() {
  return "sound";
}

std::string ReadPath(const YAML::Node& n, LoadContext& ctx) {
  std::string s;
  FieldCodec<std::string>::Read(n, s, ctx);
  return s;
}

// Listeners: [{target: "Path/To/Object", method: "Push_Open", component: "Title_Button"}]
void FieldCodec<Action>::Read(const YAML::Node& n, Action& v, LoadContext& ctx) {
  if (!n.IsSequence()) {
    ctx.Error(n, "expected a list of {target, method}");
    return;
  }
  v.targets.clear();
  // Sized once before the loop because the deferred callbacks hold references to the elements. The
  // list must not be resized or replaced until they have run.
  v.targets.resize(n.size());
  for (size_t i = 0; i < n.size(); ++i) {
    const YAML::Node e = n[i];
    auto& t = v.targets[i];
    if (!e.IsMap() || !e["target"] || !e["method"]) {
      ctx.Error(e, "a listener needs 'target' and 'method'");
      // The rejected entry keeps its slot, so later entries still match their positions in the
      // file.
      continue;
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
      // A key that cannot be read as text falls back to an empty string and is reported as
      // unknown.
      std::string key = it->first.as<std::string>("");
      if (key != "target" && key != "method" && key != "component")
        ctx.Error(it->first, "unknown listener key '" + key + "'");
    }
    FieldCodec<std::string>::Read(e["method"], t.method, ctx);
    if (e["component"]) FieldCodec<std::string>::Read(e["component"], t.component, ctx);
    std::string method = t.method, component = t.component;
    ctx.DeferRef(e["target"], ReadPath(e["target"], ctx), "component with method '" + method + "'",
                 [&t, method, component](GameObject* go) {
                   // The object is stored before the method check, so it stays set even when false
                   // is returned. The callback dereferences go and must be given a real object.
                   t.object = go;
                   for (auto& c : go->components())
                     if ((component.empty() || component == c->TypeName()) && c->FindMethod(method))
                       return true;
                   return false;
                 });
  }
}
const char* FieldCodec<Action>::Label() {
  return "listeners";
}

void Action::Invoke() const {
  // Copy first: a listener may change the listeners (a button that rewires itself).
  auto targets_copy = targets;
  // Both lists are copied up front, so code-added listeners that are changed by a scene listener
  // take effect from the next Invoke.
  auto runtime_copy = runtime_;
  for (auto& t : targets_copy) {
    GameObject* go = t.object.get();
    if (!go) continue;
    for (auto& c : go->components()) {
      if (!t.component.empty() && t.component != c->TypeName()) continue;
      // At most one component per target handles the call: the search ends at the first whose
      // CallMethod returns true.
      if (c->IsAlive() && c->CallMethod(t.method)) break;
    }
  }
  // Listeners added in code run after those from the scene file.
  for (auto& l : runtime_copy) l.fn();
}

size_t Action::HandlerListenerCount() const {
  size_t n = 0;
  for (auto& l : runtime_)
    if (!l.side) ++n;
  return n;
}

// Registry -----------------------------------------------------------------------------------

namespace {
std::vector<std::pair<std::string, NamedField>>& NamedFields() {
  // Created on first use, so declarations made during static initialisation work whichever source
  // file is initialised first.
  static std::vector<std::pair<std::string, NamedField>> fields;
  return fields;
}
}  // namespace

bool DeclareNamedField(const std::string& field, NamedField check) {
  NamedFields().emplace_back(field, std::move(check));
  // The constant result allows a declaration to be written as the initialiser of a static
  // variable.
  return true;
}

const NamedField* FindNamedField(std::string_view field) {
  for (auto& [name, check] : NamedFields())
    if (name == field) return &check;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}

bool ComponentRegistry::Register(const std::string& name, Factory make) {
  for (auto& [n, f] : types_)
    if (n == name) {
      // Registering a name again replaces its factory in place, so names stay unique and the
      // latest registration counts.
      f = std::move(make);
      return true;
    }
  types_.emplace_back(name, std::move(make));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
  for (auto& [n, f] : types_)
    if (n == name) return f();
  // An unknown name gives null, which AddComponentByName passes on to its caller.
  return nullptr;
}

bool ComponentRegistry::Has(const std::string& name) const {
  for (auto& [n, f] : types_)
    if (n == name) return true;
  return false;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, f] : types_) out.push_back(n);
  // Sorted so that the result does not depend on the order of registration.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace nw
