// Helpers shared by the engine core tests: a component that writes its life-cycle calls to a
// journal, a component with one field of every kind the scene files know, and small world
// utilities.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"

namespace coretest {

// Every LifeRecorder writes "<Event> <label>" here; tests clear it first.
std::vector<std::string>& Journal();
// Writes a marker line so expectations can show which call produced what.
void Mark(const std::string& line);

class LifeRecorder : public nw::Component {
  NW_COMPONENT_BODY(LifeRecorder)
 public:
  std::string label;  // empty: the object's name
  // Called after each journal line with the event's name ("Awake", "Update", ...).
  std::function<void(const std::string&)> hook;
  int pings = 0;

  void Reflect(nw::Reflector& r) override {
    r.Field("label", label);
    r.Method("Ping", [this] {
      Note("Ping");
      ++pings;
    });
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& event);
};

enum class Mood { Calm, Busy };

// One field of every supported kind, for scene-file round trips.
class FieldBag : public nw::Component {
  NW_COMPONENT_BODY(FieldBag)
 public:
  std::string title;
  int count = 0;
  float speed = 0;
  double weight = 0;
  bool flag = false;
  nw::Vec2 offset;
  nw::Vec3 spot;
  nw::Color tint;
  nw::PictureName picture;
  nw::SoundClip clip;
  Mood mood = Mood::Calm;
  nw::Ref<nw::GameObject> go_Target;
  nw::Ref<LifeRecorder> recorder;
  std::vector<int> numbers;
  std::vector<nw::Ref<nw::GameObject>> go_List;
  nw::Action onPush;
  int pushes = 0;

  void Reflect(nw::Reflector& r) override {
    r.Field("title", title);
    r.Field("count", count);
    r.Field("speed", speed);
    r.Field("weight", weight);
    r.Field("flag", flag);
    r.Field("offset", offset);
    r.Field("spot", spot);
    r.Field("tint", tint);
    r.Field("picture", picture);
    r.Field("clip", clip);
    r.Enum("mood", mood, {{"Calm", Mood::Calm}, {"Busy", Mood::Busy}});
    r.Field("go_Target", go_Target);
    r.Field("recorder", recorder);
    r.Field("numbers", numbers);
    r.Field("go_List", go_List);
    r.Field("onPush", onPush);
    r.Method("Push_Count", [this] { ++pushes; });
  }
};

// Folder of the test content (scenes/ and prefabs/).
std::string FixtureContentDir();

// Builds objects from YAML text and adds them to the world as roots (Awake/OnEnable run).
// Fails the test and returns false on load errors.
bool AddFromText(nw::World& world, const std::string& yaml);

// Screen pixel of a point given in the screen canvas's units (origin centre, y up).
nw::Vec2 CanvasToScreen(const nw::World& world, nw::Vec2 canvasPoint);

// A press and a release at screen pixels, one frame each, through the event system.
void TapScreen(nw::World& world, nw::Vec2 px);

}  // namespace coretest
