// Animators: named states over keyframed clips, defined in content/anim/<controller>.yaml.
//
//   default: inu_Wait                 # the state entered when the animator becomes active
//   states:
//     inu_Wait:
//       duration: 1.2                 # seconds
//       loop: true                    # a clip that does not loop holds its last pose
//       tracks:
//         - {property: positionY, keys: [[0, 0], [0.6, 0.08], [1.2, 0]]}
//         - {path: Tail, property: rotation, interpolation: step, keys: [[0, -10], [0.3, 10]]}
//     inu_Kururi_F:
//       duration: 0.2
//       next: inu_Wait                # entered when this (non-looping) clip ends
//       tracks:
//         - {property: sprite, every: 0.1, frames: [art/dog/turn_1, art/dog/turn_2]}
//
// A track animates the animator's object or the descendant at `path`. Properties and values:
//   position [x, y(, z)], positionX, positionY, scale [x, y(, z)] or one number (x and y),
//   scaleX, scaleY, rotation (degrees about z), color [r, g, b(, a)] or "#RRGGBB(AA)", alpha
//   (of the object's SpriteRenderer, Image or Text), sprite (picture of its SpriteRenderer or
//   Image), active (a child only). Keys are [time, value]; `interpolation` is linear (default)
//   or step; sprite and active always step. A frame list `frames` with `every` seconds per frame
//   is shorthand for step keys.
//
// Entering a state writes its pose at once. What other states of the controller animate but this
// one does not goes back to the value it had before the animator first touched it, so every
// state starts from the same rest pose; properties no state animates are never written (tweens
// on them are safe). Clips run on scaled game time, multiplied by `speed` (0 freezes).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace nw {

struct AnimKey {
  float time = 0;
  float v[4] = {0, 0, 0, 0};  // numbers, vectors, colours; active as 0/1
  std::string picture;        // sprite keys
};

struct AnimTrack {
  enum class Property {
    Position,
    PositionX,
    PositionY,
    Scale,
    ScaleX,
    ScaleY,
    Rotation,
    Color,
    Alpha,
    Sprite,
    Active
  };
  std::string path;  // empty: the animator's own object
  Property property = Property::Position;
  bool step = false;
  int dims = 1;               // components a position or scale key sets: 2 leaves z alone
  std::vector<AnimKey> keys;  // sorted by time
  // The value at `time` (clamped to the first and last key).
  AnimKey Sample(float time) const;
};

struct AnimState {
  std::string name;
  float duration = 1;
  bool loop = false;
  std::string next;  // entered when a clip that does not loop ends; empty: hold the last pose
  std::vector<AnimTrack> tracks;
};

class AnimatorController {
 public:
  // Parses controller text. `file` names it in errors ("file:line: message"); on any error the
  // result is null.
  static std::shared_ptr<const AnimatorController> Parse(const std::string& yaml,
                                                         const std::string& file,
                                                         std::vector<std::string>* errors);
  // content/anim/<name>.yaml under `contentDir`, parsed once per run and shared (a broken file
  // too: its errors are reported the first time only).
  static std::shared_ptr<const AnimatorController> Load(const std::string& contentDir,
                                                        const std::string& name,
                                                        std::vector<std::string>* errors);

  const AnimState* Find(const std::string& state) const;
  const std::string& defaultState() const { return default_; }
  const std::vector<AnimState>& states() const { return states_; }

 private:
  std::string default_;
  std::vector<AnimState> states_;
};

class Animator : public Component {
  NW_COMPONENT_BODY(Animator)
 public:
  std::string controller;  // file name under content/anim/, without ".yaml"
  float speed = 1;
  // Called with the state's name when a clip that does not loop reaches its end (once per play).
  std::function<void(const std::string&)> onClipEnd;

  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void Update() override;

  // Switches to `state` and plays it from its beginning; asking for the state already playing
  // changes nothing (it goes on from where it is), as the usual engine does.
  void Play(const std::string& state);
  // Plays `state` from `normalizedTime` (0: its start), even if it is the one playing. `layer`
  // is accepted for the usual signature; there is one layer.
  void Play(const std::string& state, int layer, float normalizedTime);
  bool IsInState(const std::string& state) const { return state_ && state_->name == state; }
  bool HasState(const std::string& state);
  // Empty before the controller is loaded or when it has no states.
  std::string currentState() const { return state_ ? state_->name : std::string(); }
  // Time in the state over its duration; grows past 1 (the whole part counts loops played).
  float normalizedTime() const;

  // Uses a controller built in code (tests, tools) instead of the `controller` file.
  void SetController(std::shared_ptr<const AnimatorController> c);

 private:
  // One animated value of one object, shared by every state that animates it.
  struct Binding {
    std::string path;
    GameObject* target = nullptr;  // null when the path or the needed component is missing
    std::weak_ptr<char> life;
    AnimTrack::Property property = AnimTrack::Property::Position;
    AnimKey rest;  // the value before the animator first wrote it
  };
  bool Ready();
  void Bind();
  void Enter(const AnimState* s, float time);
  void Apply();
  Binding* FindBinding(const AnimTrack& t);
  void Warn(const std::string& what);

  std::shared_ptr<const AnimatorController> controller_;
  std::string loadedName_;  // the `controller` value controller_ came from
  bool codeController_ = false;
  std::vector<Binding> bindings_;
  const AnimState* state_ = nullptr;
  float time_ = 0;
  bool ended_ = false;
  std::vector<std::string> warned_;
};

}  // namespace nw
