// Drives the game headless on the virtual clock, as a player would: it taps objects by path
// through the real input path (press and release at the object's centre on screen), so blockers
// and disabled buttons behave exactly as for a finger.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/App.h"

namespace nw {

struct DriverOptions {
  std::string saveDir;     // required: tests give each case its own folder
  std::string contentDir;  // empty: the default content folder
  uint64_t seed = 1;
  int width = 375, height = 812;  // points
  // Non-empty: every tap and drag made through the driver is written to this file as a play
  // script (src/platform/Script.h) when the driver ends, with the game time between them, so the
  // app can play the same run.
  std::string recordScript;
};

class Driver {
 public:
  explicit Driver(DriverOptions options);
  ~Driver();

  App& app() { return *app_; }
  World& world() const { return app_->world(); }

  // Loads a scene at once (and runs one frame so Start has run). False if it failed.
  bool LoadScene(const std::string& name);
  // One frame of `dt` seconds.
  void Step(float dt = 1.0f / 60.0f);
  // Plays `seconds` of game at 60 frames a second.
  void Advance(double seconds);
  // Plays until `condition` holds or `timeoutSeconds` of game time pass; true if it held.
  bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds);

  // Taps the centre of the active object at `path` (or named so). False when it is not there or
  // not on screen. The tap is a press, a frame, a release and a frame.
  bool Tap(const std::string& path);
  void TapAt(Vec2 screenPx);
  // Presses at `from`, moves to `to` in `steps` frames and releases.
  void Drag(Vec2 fromPx, Vec2 toPx, int steps = 10);
  // A picture of the screen taken now, noted in the recorded script (`shot FILE`) so that a
  // replay takes it at the same moment. Nothing when not recording.
  void NoteShot(const std::string& file);

  GameObject* Find(const std::string& path) const;
  bool IsActive(const std::string& path) const;
  // Text of the Text component on the object ("" when none).
  std::string TextOf(const std::string& path) const;
  // Screen centre of the object's drawn rectangle (pixels).
  bool ScreenCenter(GameObject* go, Vec2& out) const;

 private:
  void PressRelease(Vec2 px);
  // Notes one input line of the recorded script, after the game time since the last input and,
  // for a tap on something ready to take it, a wait for it to be ready again on replay.
  void Record(const std::string& line, const std::string& readyPath);
  void NoteInputEnd();
  Vec2 Points(Vec2 px) const;

  std::unique_ptr<App> app_;
  DriverOptions options_;
  std::string recorded_;
  double lastInputEnd_ = 0;
};

}  // namespace nw
