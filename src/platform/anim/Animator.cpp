/*
 * Reads animator controllers from YAML and plays their states on an object and those below it.
 * AnimatorController::Load parses a file once and shares the result; a state holds tracks of timed
 * keys, which AnimTrack::Sample turns into a value. An Animator binds each distinct path and
 * property to an object and notes the value found there as its rest value. Enter starts a state
 * and puts back the rest values of what that state does not animate; Update then moves time_ on
 * and Apply writes the samples. Play, HasState, OnEnable and Update first go through Ready, which
 * loads a newly named controller.
 */
#include "platform/anim/Animator.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/content/SceneLoader.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/UI.h"

namespace nw {

namespace {

using Property = AnimTrack::Property;

const std::pair<const char*, Property> kProperties[] = {
    {"position", Property::Position},   {"positionX", Property::PositionX},
    {"positionY", Property::PositionY}, {"scale", Property::Scale},
    {"scaleX", Property::ScaleX},       {"scaleY", Property::ScaleY},
    {"rotation", Property::Rotation},   {"color", Property::Color},
    {"alpha", Property::Alpha},         {"sprite", Property::Sprite},
    {"active", Property::Active}};

// Picture names and on/off switches have no values in between, so their tracks hold each key until
// the next, whatever interpolation was asked for.
bool Stepped(Property p) {
  return p == Property::Sprite || p == Property::Active;
}

// Reads `n` with a field codec; false (with the error noted) when it does not fit.
template <class T>
bool ReadAs(const YAML::Node& n, T& v, LoadContext& ctx) {
  // Codecs report trouble only through `ctx`, which may already hold errors from earlier settings,
  // so success means that the count has not grown.
  size_t before = ctx.errors().size();
  FieldCodec<T>::Read(n, v, ctx);
  return ctx.errors().size() == before;
}

// A misspelt setting becomes an error, and one error is enough for Parse to refuse the controller.
void CheckKeys(const YAML::Node& map, std::initializer_list<const char*> known, const char* what,
               LoadContext& ctx) {
  for (auto it = map.begin(); it != map.end(); ++it) {
    std::string key = it->first.as<std::string>("");
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
      ctx.Error(it->first, std::string(what) + " has no setting '" + key + "'");
  }
}

// One key value; returns how many components it set (0 on error).
int ReadValue(const YAML::Node& n, Property p, AnimKey& k, LoadContext& ctx) {
  switch (p) {
    case Property::Position:
    case Property::Scale: {
      // A single number scales x and y alike: 1.5 is stored as (1.5, 1.5) with two components, so
      // the object's z scale is left alone.
      if (p == Property::Scale && n.IsScalar()) {
        if (!ReadAs(n, k.v[0], ctx)) return 0;
        k.v[1] = k.v[0];
        return 2;
      }
      if (!n.IsSequence() || n.size() < 2 || n.size() > 3) {
        ctx.Error(n, p == Property::Scale ? "expected [x, y], [x, y, z] or a number"
                                          : "expected [x, y] or [x, y, z]");
        return 0;
      }
      for (size_t i = 0; i < n.size(); ++i)
        if (!ReadAs(n[i], k.v[i], ctx)) return 0;
      // Two or three: the count becomes the track's `dims`, by which Overlay decides whether to
      // write z.
      return static_cast<int>(n.size());
    }
    case Property::Color: {
      Color c;
      if (!ReadAs(n, c, ctx)) return 0;
      k.v[0] = c.r, k.v[1] = c.g, k.v[2] = c.b, k.v[3] = c.a;
      return 4;
    }
    case Property::Sprite:
      // The name goes into k.picture, not into k.v; the 1 only reports success.
      return ReadAs(n, k.picture, ctx) ? 1 : 0;
    case Property::Active: {
      bool b = false;
      if (!ReadAs(n, b, ctx)) return 0;
      k.v[0] = b ? 1.0f : 0.0f;
      return 1;
    }
    default:
      return ReadAs(n, k.v[0], ctx) ? 1 : 0;
  }
}

// Adds a track to `state` only when it was read to the end. The early returns drop it, each with
// an error already noted.
void ReadTrack(const YAML::Node& n, AnimState& state, LoadContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "a track must be a map");
    return;
  }
  CheckKeys(n, {"path", "property", "interpolation", "keys", "frames", "every"}, "a track", ctx);
  AnimTrack t;
  if (n["path"]) ReadAs(n["path"], t.path, ctx);
  std::string property;
  if (!n["property"] || !ReadAs(n["property"], property, ctx)) {
    ctx.Error(n, "a track needs a 'property'");
    return;
  }
  auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                            [&](auto& e) { return property == e.first; });
  if (found == std::end(kProperties)) {
    ctx.Error(n["property"], "unknown property '" + property + "'");
    return;
  }
  t.property = found->second;
  // An inactive object's animator is not Ready and so gets no further than the first line of
  // Update; it could not switch itself on again.
  if (t.property == Property::Active && t.path.empty()) {
    ctx.Error(n["property"], "an animator cannot switch off its own object (give a child path)");
    return;
  }
  std::string interpolation = "linear";
  if (n["interpolation"]) ReadAs(n["interpolation"], interpolation, ctx);
  if (interpolation != "linear" && interpolation != "step")
    ctx.Error(n["interpolation"], "interpolation is linear or step, not '" + interpolation + "'");
  t.step = interpolation == "step" || Stepped(t.property);

  if (n["frames"]) {
    float every = 0;
    if (!n["every"] || !ReadAs(n["every"], every, ctx) || every <= 0) {
      ctx.Error(n["frames"], "a frame list needs 'every' (seconds per frame, above 0)");
      return;
    }
    if (!n["frames"].IsSequence() || n["keys"]) {
      ctx.Error(n["frames"], "'frames' is a list of values and replaces 'keys'");
      return;
    }
    t.step = true;
    for (size_t i = 0; i < n["frames"].size(); ++i) {
      AnimKey k;
      // Frames 0.1 s apart get keys at 0, 0.1, 0.2 and so on. The last has no key after it and
      // lasts until the state's duration ends, so four frames need a duration of 0.4 for equal
      // times.
      k.time = every * static_cast<float>(i);
      int dims = ReadValue(n["frames"][i], t.property, k, ctx);
      if (dims == 0) return;
      t.dims = dims;
      t.keys.push_back(k);
    }
  } else if (n["keys"] && n["keys"].IsSequence()) {
    // -1 means that no key has been read yet, so the first key sets the count that the others must
    // match.
    int dims = -1;
    for (const YAML::Node& kn : n["keys"]) {
      AnimKey k;
      if (!kn.IsSequence() || kn.size() != 2) {
        ctx.Error(kn, "a key is [time, value]");
        return;
      }
      if (!ReadAs(kn[0], k.time, ctx)) return;
      if (k.time < 0) {
        ctx.Error(kn[0], "a key's time cannot be negative");
        return;
      }
      int d = ReadValue(kn[1], t.property, k, ctx);
      if (d == 0) return;
      // One `dims` serves the whole track, so [1, 2] followed by [1, 2, 3] is refused.
      if (dims >= 0 && d != dims) {
        ctx.Error(kn[1], "every key of a track needs the same number of components");
        return;
      }
      dims = d;
      t.keys.push_back(k);
    }
    t.dims = std::max(dims, 1);
  }
  // Also catches a 'keys' that is not a list, which neither branch above reads.
  if (t.keys.empty()) {
    ctx.Error(n, "a track needs 'keys' or 'frames'");
    return;
  }
  // The sort must be stable: two keys at the same time make a jump, and their order in the file
  // says which value comes before it and which after.
  std::stable_sort(t.keys.begin(), t.keys.end(),
                   [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  state.tracks.push_back(std::move(t));
}

// Object values ---------------------------------------------------------------------------------

Graphic* GraphicOf(GameObject& go) {
  return go.GetComponent<Graphic>();
}

// Hands out the component's own field, so Write can change it in place. A SpriteRenderer is
// preferred when the object has an Image too.
PictureName* PictureOf(GameObject& go) {
  if (auto* s = go.GetComponent<SpriteRenderer>()) return &s->sprite;
  if (auto* i = go.GetComponent<Image>()) return &i->sprite;
  return nullptr;
}

// A vector as a key: whole, or (for a y track) its y in the first slot.
void Capture(Vec3 v, Property p, AnimKey& k) {
  // Single-axis keys keep their value in slot 0, so for a scaleY track a scale of (2, 3, 1) must
  // give v[0] = 3. Overlay reads the same slot.
  k.v[0] = (p == Property::PositionY || p == Property::ScaleY) ? v.y : v.x;
  k.v[1] = v.y;
  k.v[2] = v.z;
}

// Reads the current value; false when the object lacks what the property needs.
bool ReadNow(GameObject& go, Property p, AnimKey& k) {
  Transform& t = go.transform();
  switch (p) {
    case Property::Position:
    case Property::PositionX:
    case Property::PositionY:
      Capture(t.localPosition(), p, k);
      return true;
    case Property::Scale:
    case Property::ScaleX:
    case Property::ScaleY:
      Capture(t.localScale(), p, k);
      return true;
    case Property::Rotation:
      k.v[0] = t.localEulerZ();
      return true;
    case Property::Color:
    case Property::Alpha: {
      Graphic* g = GraphicOf(go);
      if (!g) return false;
      k.v[0] = g->color.r, k.v[1] = g->color.g, k.v[2] = g->color.b, k.v[3] = g->color.a;
      // An alpha track keeps its value in slot 0, so the red put there just before is replaced.
      if (p == Property::Alpha) k.v[0] = g->color.a;
      return true;
    }
    case Property::Sprite: {
      PictureName* pic = PictureOf(go);
      if (!pic) return false;
      k.picture = pic->name;
      return true;
    }
    case Property::Active:
      k.v[0] = go.activeSelf() ? 1.0f : 0.0f;
      return true;
  }
  return false;
}

// A key written over a vector: one axis, or x and y (and z when the key has it).
Vec3 Overlay(Vec3 v, Property p, const AnimKey& k, int dims) {
  // Starts from the object's present vector and replaces only what the key covers, so a positionX
  // and a positionY track on one object do not undo each other.
  if (p == Property::PositionX || p == Property::ScaleX) {
    v.x = k.v[0];
  } else if (p == Property::PositionY || p == Property::ScaleY) {
    v.y = k.v[0];
  } else {
    v.x = k.v[0];
    v.y = k.v[1];
    if (dims >= 3) v.z = k.v[2];
  }
  return v;
}

void Write(GameObject& go, Property p, const AnimKey& k, int dims) {
  Transform& t = go.transform();
  switch (p) {
    case Property::Position:
    case Property::PositionX:
    case Property::PositionY:
      t.SetLocalPosition(Overlay(t.localPosition(), p, k, dims));
      break;
    case Property::Scale:
    case Property::ScaleX:
    case Property::ScaleY:
      t.SetLocalScale(Overlay(t.localScale(), p, k, dims));
      break;
    case Property::Rotation:
      t.SetLocalEulerZ(k.v[0]);
      break;
    case Property::Color:
      // The component is looked up on each write and skipped when absent, as it may have gone
      // since Bind found it.
      if (Graphic* g = GraphicOf(go)) g->color = {k.v[0], k.v[1], k.v[2], k.v[3]};
      break;
    case Property::Alpha:
      if (Graphic* g = GraphicOf(go)) g->color.a = k.v[0];
      break;
    case Property::Sprite:
      if (PictureName* pic = PictureOf(go)) pic->name = k.picture;
      break;
    case Property::Active:
      // Apply comes here every frame, so SetActive is called only on a real change.
      if (go.activeSelf() != (k.v[0] > 0.5f)) go.SetActive(k.v[0] > 0.5f);
      break;
  }
}

}  // namespace

// Tracks and controllers ------------------------------------------------------------------------

AnimKey AnimTrack::Sample(float time) const {
  if (keys.empty()) return {};
  // Before the first key and after the last the value is held, not extrapolated.
  if (time <= keys.front().time) return keys.front();
  if (time >= keys.back().time) return keys.back();
  // `time` now lies strictly between the first and last keys, so `next` is neither begin nor end
  // and the key before it exists. Of several keys with equal times, the last one becomes `a`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  if (step || b.time <= a.time) return a;
  // Keys of 10 at 0 s and 20 at 2 s give f = 0.25 at 0.5 s, hence 12.5.
  float f = (time - a.time) / (b.time - a.time);
  AnimKey out = a;
  for (int i = 0; i < 4; ++i) out.v[i] = Lerp(a.v[i], b.v[i], f);
  return out;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(
    const std::string& yaml, const std::string& file, std::vector<std::string>* errors) {
  // Problems are gathered here so that one run reports as many as it can; a single one still makes
  // the result null.
  LoadContext ctx(file);
  auto c = std::make_shared<AnimatorController>();
  try {
    YAML::Node root = YAML::Load(yaml);
    if (!root.IsMap() || !root["states"] || !root["states"].IsMap() || root["states"].size() == 0) {
      ctx.Error(root, "a controller needs a map of 'states'");
    } else {
      CheckKeys(root, {"default", "states"}, "a controller", ctx);
      for (auto it = root["states"].begin(); it != root["states"].end(); ++it) {
        AnimState s;
        s.name = it->first.as<std::string>("");
        const YAML::Node sn = it->second;  // a copy: the iterator hands out a temporary
        if (!sn.IsMap()) {
          ctx.Error(it->first, "state '" + s.name + "' must be a map");
          continue;
        }
        CheckKeys(sn, {"duration", "loop", "next", "tracks"}, "a state", ctx);
        if (sn["duration"] && ReadAs(sn["duration"], s.duration, ctx) && s.duration < 0)
          ctx.Error(sn["duration"], "a duration cannot be negative");
        if (sn["loop"]) ReadAs(sn["loop"], s.loop, ctx);
        if (sn["next"]) ReadAs(sn["next"], s.next, ctx);
        if (sn["tracks"]) {
          if (!sn["tracks"].IsSequence())
            ctx.Error(sn["tracks"], "'tracks' must be a list");
          else
            for (const YAML::Node& tn : sn["tracks"]) ReadTrack(tn, s, ctx);
        }
        // Checked before the state is added, or it would find itself.
        if (c->Find(s.name)) ctx.Error(it->first, "state '" + s.name + "' is defined twice");
        c->states_.push_back(std::move(s));
      }
      // Needs its own pass after all states are read, because `next` may name one that comes later
      // in the file.
      for (const AnimState& s : c->states_)
        if (!s.next.empty() && !c->Find(s.next))
          ctx.Error(root["states"][s.name]["next"],
                    "state '" + s.name + "' goes on to '" + s.next + "', which is not a state");
      // Without a 'default' setting the first state in the file is used.
      c->default_ = c->states_.empty() ? "" : c->states_.front().name;
      if (root["default"] && ReadAs(root["default"], c->default_, ctx) && !c->Find(c->default_))
        ctx.Error(root["default"], "default state '" + c->default_ + "' is not a state");
    }
  } catch (const YAML::Exception& e) {
    // YAML marks count lines from zero.
    ctx.Error(e.mark.line + 1, e.msg);
  }
  if (!ctx.ok()) {
    if (errors) errors->insert(errors->end(), ctx.errors().begin(), ctx.errors().end());
    return nullptr;
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(
    const std::string& contentDir, const std::string& name, std::vector<std::string>* errors) {
  // Keyed by path and kept for the whole run, so a file changed on disk is not read again.
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  std::string path = (std::filesystem::path(contentDir) / "anim" / (name + ".yaml")).string();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const AnimatorController> c;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errors) errors->push_back(path + ": no such animator controller");
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    c = Parse(text.str(), path, errors);
  }
  // A failure is stored too, as null: later calls for that path return null without touching the
  // disk and add nothing to `errors`.
  cache[path] = c;
  return c;
}

// The result points into states_, so it is good only as long as the controller lives; an Animator
// holds controller_ for as long as it uses state_.
const AnimState* AnimatorController::Find(const std::string& state) const {
  for (const AnimState& s : states_)
    if (s.name == state) return &s;
  return nullptr;
}

// Animator --------------------------------------------------------------------------------------

void Animator::Reflect(Reflector& r) {
  r.Field("controller", controller);
  r.Field("speed", speed);
}

void Animator::Warn(const std::string& what) {
  // Each text is logged once per animator, since a Play with a wrong name may be repeated every
  // frame.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  LogWarning(
      "Animator on '" + gameObject().Path() + "' (" +
      (codeController_ ? std::string("code-built controller") : "controller '" + controller + "'") +
      "): " + what);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  // From now on Ready ignores the `controller` name, which would otherwise replace this one.
  codeController_ = true;
  Bind();
  // On a disabled animator the default state is left for OnEnable to enter.
  if (controller_ && isActiveAndEnabled()) Enter(controller_->Find(controller_->defaultState()), 0);
}

bool Animator::Ready() {
  if (!isActiveAndEnabled()) return false;
  // Comparing names on each call lets a change of `controller` take effect at the next Play or
  // Update, without a separate call.
  if (!codeController_ && loadedName_ != controller) {
    // Noted before loading, so a controller that fails is not tried, and its errors not logged,
    // again every frame.
    loadedName_ = controller;
    std::vector<std::string> errors;
    controller_ = controller.empty() ? nullptr
                                     : AnimatorController::Load(world().resources().contentDir(),
                                                                controller, &errors);
    for (const std::string& e : errors) LogError(e);
    Bind();
    if (controller_) Enter(controller_->Find(controller_->defaultState()), 0);
  }
  return controller_ != nullptr;
}

Animator::Binding* Animator::FindBinding(const AnimTrack& t) {
  for (Binding& b : bindings_)
    if (b.path == t.path && b.property == t.property) return &b;
  return nullptr;
}

void Animator::Bind() {
  bindings_.clear();
  // state_ points into the former controller, which may already be gone.
  state_ = nullptr;
  if (!controller_) return;
  for (const AnimState& s : controller_->states())
    for (const AnimTrack& t : s.tracks) {
      // States often share a path and property; one binding serves them all, so the rest value is
      // read once, before Enter writes anything from this controller.
      if (FindBinding(t)) continue;
      Binding b;
      b.path = t.path;
      b.property = t.property;
      GameObject* target = t.path.empty() ? &gameObject() : gameObject().Find(t.path);
      if (!target)
        Warn("no object '" + t.path + "' below it; that track is skipped");
      else if (!ReadNow(*target, t.property, b.rest))
        Warn("'" + (t.path.empty() ? gameObject().name : t.path) +
             "' has no SpriteRenderer or Image for its " +
             (t.property == Property::Sprite ? "sprite" : "colour") + " track");
      else
        b.target = target, b.life = target->LifeToken();
      // Kept even without a target: later tracks with the same path and property find it and do
      // not search or warn again, and the writers skip it.
      bindings_.push_back(std::move(b));
    }
}

void Animator::Enter(const AnimState* s, float time) {
  state_ = s;
  time_ = std::max(time, 0.0f);
  ended_ = false;
  // Without a state nothing is written and Update stays idle.
  if (!s) return;
  std::set<const Binding*> used;
  for (const AnimTrack& t : s->tracks) used.insert(FindBinding(t));
  // If one state fades alpha and the next only moves, alpha returns to its rest value here. The 3
  // makes Overlay restore z as well, and `life` guards against a target destroyed since Bind.
  for (const Binding& b : bindings_)
    if (!used.count(&b) && b.target && !b.life.expired()) Write(*b.target, b.property, b.rest, 3);
  // Written at once, so the object shows the new state's pose without waiting for the next Update.
  Apply();
}

// Needs a state_; both callers make sure of it.
void Animator::Apply() {
  float d = state_->duration;
  // With a duration of 2 and time_ at 5, a looping state samples at 1 and any other stays at 2. A
  // zero duration samples at 0 either way, which also keeps fmod from dividing by zero.
  float t = state_->loop && d > 0 ? std::fmod(time_, d) : std::min(time_, d);
  for (const AnimTrack& track : state_->tracks) {
    Binding* b = FindBinding(track);
    if (b && b->target && !b->life.expired())
      Write(*b->target, track.property, track.Sample(t), track.dims);
  }
}

void Animator::OnEnable() {
  // Like the usual engine, an animator starts over from its default state when re-enabled.
  bool fresh = loadedName_ != controller && !codeController_;
  // When the name is new, Ready has just loaded the controller and entered its default state, so
  // entering it again is left out.
  if (Ready() && !fresh) Enter(controller_->Find(controller_->defaultState()), 0);
}

void Animator::Update() {
  if (!Ready() || !state_ || ended_) return;
  float dt = world().time().deltaTime * speed;
  if (dt == 0) return;
  // A negative speed plays backwards and then holds at the start.
  time_ = std::max(time_ + dt, 0.0f);
  Apply();
  if (state_->loop || time_ < state_->duration) return;
  // Set before the callback, because a state started there clears it through Enter; setting it
  // afterwards would stop that new state.
  ended_ = true;
  const AnimState* ending = state_;
  if (onClipEnd) onClipEnd(ending->name);
  // The callback may have played another state (or this one again).
  if (state_ == ending && ended_ && !ending->next.empty() && isActiveAndEnabled())
    Enter(controller_->Find(ending->next), 0);
}

void Animator::Play(const std::string& state) {
  if (!Ready()) return;
  const AnimState* s = controller_->Find(state);
  if (!s) {
    Warn("no state '" + state + "'");
    return;
  }
  // Asking for the state already current changes nothing, even after it has ended, so this may be
  // called every frame. The overload with a time restarts it.
  if (s != state_) Enter(s, 0);
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
  if (!Ready()) return;
  const AnimState* s = controller_->Find(state);
  if (!s) {
    Warn("no state '" + state + "'");
    return;
  }
  // 0.25 of a 2 s state starts at 0.5 s. Values above 1 are kept: 1.5 gives 3 s, which a loop
  // wraps to 1 s and any other state shows as its end.
  Enter(s, std::max(normalizedTime, 0.0f) * s->duration);
}

bool Animator::HasState(const std::string& state) {
  // False for any name while the animator is disabled, since Ready fails then.
  return Ready() && controller_->Find(state) != nullptr;
}

float Animator::normalizedTime() const {
  if (!state_) return 0;
  // Not wrapped: 2.5 means halfway through the third pass of a loop. A state without length reads
  // 1, as if finished.
  return state_->duration > 0 ? time_ / state_->duration : 1;
}

NW_REGISTER_COMPONENT(Animator)

}  // namespace nw
