// Scripted play of the running app, in the window or headless: a plain text file of commands,
// one a line; "#" starts a comment (at the start of a line or after a space).
//
//   wait SECONDS             let the game run
//   waitfor PATH SECONDS     wait until the object is on screen, has stopped moving and, if it
//                            is a button, can be pressed; an error when that takes longer than
//                            SECONDS
//   tap PATH                 press and release at the centre of the object (found as
//                            FindTapTarget finds it)
//   tapxy X Y                press and release at a point of the screen
//   drag X1 Y1 X2 Y2 FRAMES  press, move in FRAMES frames, release
//   shot FILE.png            save what the screen shows now
//   quit                     end the app
//
// X and Y are points from the top left of the game's screen (window points; headless, the screen
// is --width points wide). A tap takes a frame for the press and one for the release, as a
// finger does.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace nw {

class World;

struct ScriptCommand {
  enum class Kind { Wait, WaitFor, Tap, TapXY, Drag, Shot, Quit };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0;  // wait, waitfor
  std::string text;    // the path (waitfor, tap) or the file (shot)
  Vec2 from, to;       // points: tapxy (from), drag
  int frames = 0;      // drag
};

// Reads one line. True with `out` set, or left empty for a blank or comment line; false with the
// reason in `error` for a bad line.
bool ParseScriptLine(const std::string& line, std::optional<ScriptCommand>& out,
                     std::string* error);
// Reads a whole script file. False with "FILE:LINE: reason" for the first bad line (and nothing
// in `out`), or with the reason the file cannot be read.
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string* error);

// Where a script's input and pictures go. The window turns the pointer into its own window
// events; headless play queues it on the world's event system. Positions are screen pixels.
class ScriptPort {
 public:
  virtual ~ScriptPort() = default;
  virtual void PointerDown(Vec2 px) = 0;
  virtual void PointerMove(Vec2 px) = 0;
  virtual void PointerUp(Vec2 px) = 0;
  // Writes what the screen shows now as a PNG.
  virtual bool SaveShot(const std::string& path) = 0;
  // Screen pixels in a point.
  virtual float PixelsPerPoint() const = 0;
};

class ScriptRunner {
 public:
  // `file` names the script in log lines.
  ScriptRunner(std::string file, std::vector<ScriptCommand> commands);

  // Once a frame, after the world has stepped and been drawn: runs commands until one needs
  // frames to pass. Input sent now reaches the game at the next step. A command that cannot be
  // carried out logs an error with the file and line and ends the script.
  void Frame(World& world, ScriptPort& port);

  bool done() const { return next_ >= commands_.size(); }
  bool failed() const { return failed_; }
  // The script asked the app to end.
  bool quitAsked() const { return quit_; }
  // The script's line that runs now (0 when done), for reports of slow frames.
  int line() const { return done() ? 0 : commands_[next_].line; }

 private:
  // Runs the current command for this frame; true once it is over.
  bool Run(const ScriptCommand& c, World& world, ScriptPort& port);
  void Fail(const ScriptCommand& c, const std::string& why);

  std::string file_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  int phase_ = 0;  // frames the current command has run
  double until_ = 0;
  Vec2 at_;  // where the current tap presses; where a waited-for object was last frame
  bool failed_ = false, quit_ = false;
};

}  // namespace nw
