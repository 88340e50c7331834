/*
 * Turns the text of a play script into commands and plays them against a running world, a frame at
 * a time. LoadScript passes each line through ParseScriptLine and refuses the whole file at the
 * first bad one, so a faulty script does not start. ScriptRunner::Frame then keeps calling Run on
 * the current command until it returns false, which means that it needs another frame or that the
 * script has ended. phase_, until_ and at_ carry a command's progress, deadline and point between
 * frames. Scripts speak in points; the ScriptPort takes pixels.
 */
#include "platform/Script.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace nw {

namespace {

constexpr const char* kSpaces = " \t\r\n";

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(kSpaces);
  // A blank string has to leave here: substr with npos as its start would throw.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(kSpaces) - a + 1);
}

// The line without its comment: from a "#" at the start or after a space.
std::string WithoutComment(const std::string& line) {
  // A "#" inside a word stays, so "tap Item#2 # buy" keeps the path "Item#2" and loses only " buy"
  // with its "#".
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Bounds of what a script may ask for: a day of waiting, a minute of dragging, points far
// beyond any screen. Larger numbers are typing mistakes, and would overflow the frame counts.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxPoints = 100000;
constexpr int kMaxFrames = 3600;
// A script is a page of text; a larger "script" is the wrong file (or a device without end).
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

// A number from 0 to `max`, written whole.
bool Number(const std::string& s, double& out, double max) {
  // from_chars stops at the first character it cannot use, so comparing `end` refuses "5s". The
  // range test also refuses "nan" and "inf", which from_chars does accept.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= max;
}

bool Count(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 1 && out <= kMaxFrames;
}

bool EndsWithPng(const std::string& s) {
  if (s.size() <= 4) return false;
  std::string ext = s.substr(s.size() - 4);
  // tolower is undefined for negative values, and a plain char of a non-ASCII name can be
  // negative, hence the unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

std::string Seconds(double s) {
  // A stream prints 2.5 as "2.5", where std::to_string would give "2.500000".
  std::ostringstream out;
  out << s << " s";
  return out.str();
}

}  // namespace

bool ParseScriptLine(const std::string& line, std::optional<ScriptCommand>& out,
                     std::string* error) {
  out.reset();
  auto bad = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::string text = Trim(WithoutComment(line));
  // A blank line is a success with `out` empty; callers must test `out` before using it.
  if (text.empty()) return true;
  size_t cut = text.find_first_of(kSpaces);
  std::string word = text.substr(0, cut);
  std::string rest = cut == std::string::npos ? "" : Trim(text.substr(cut));
  std::vector<std::string> args = Words(rest);
  ScriptCommand c;
  using K = ScriptCommand::Kind;
  if (word == "wait") {
    c.kind = K::Wait;
    if (args.size() != 1 || !Number(args[0], c.seconds, kMaxSeconds))
      return bad("usage: wait SECONDS (a number from 0 to 86400)");
  } else if (word == "waitfor") {
    c.kind = K::WaitFor;
    // The path may hold spaces ("Main Camera"): the seconds are the last word.
    size_t last = rest.find_last_of(kSpaces);
    // Zero seconds are refused because Run cannot find an object ready in the first frame: it
    // needs two frames to see that it stands still.
    if (args.size() < 2 || !Number(args.back(), c.seconds, kMaxSeconds) || c.seconds <= 0)
      return bad("usage: waitfor PATH SECONDS (a number above 0, up to 86400)");
    // At least two words are certain here, so `last` is a real position: "Main Camera 5" is cut
    // into "Main Camera" and 5.
    c.text = Trim(rest.substr(0, last));
  } else if (word == "tap") {
    c.kind = K::Tap;
    if (rest.empty()) return bad("usage: tap PATH");
    c.text = rest;
  } else if (word == "tapxy") {
    c.kind = K::TapXY;
    double x = 0, y = 0;
    if (args.size() != 2 || !Number(args[0], x, kMaxPoints) || !Number(args[1], y, kMaxPoints))
      return bad("usage: tapxy X Y (points, 0 to 100000)");
    c.from = {static_cast<float>(x), static_cast<float>(y)};
  } else if (word == "drag") {
    c.kind = K::Drag;
    double v[4] = {};
    bool numbers = args.size() == 5 && Count(args[4], c.frames);
    // `numbers` is also the loop condition, so reading stops at the first bad number, and args is
    // not indexed unless there are exactly five words.
    for (int i = 0; numbers && i < 4; ++i) numbers = Number(args[i], v[i], kMaxPoints);
    if (!numbers)
      return bad("usage: drag X1 Y1 X2 Y2 FRAMES (points, 0 to 100000; FRAMES 1 to 3600)");
    c.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    c.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
  } else if (word == "shot") {
    c.kind = K::Shot;
    if (!EndsWithPng(rest)) return bad("usage: shot FILE.png");
    c.text = rest;
  } else if (word == "quit") {
    c.kind = K::Quit;
    if (!rest.empty()) return bad("usage: quit (nothing after it)");
  } else {
    return bad("unknown command '" + word + "' (wait, waitfor, tap, tapxy, drag, shot, quit)");
  }
  out = std::move(c);
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string* error) {
  out.clear();
  auto bad = [&](const std::string& why) {
    if (error) *error = path + why;
    out.clear();
    return false;
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return bad(": cannot read the script");
  if (!std::filesystem::is_regular_file(status))
    return bad(": is not a file; a script is a text file");
  // file_size sets `ec` before the right side of the || reads it, so a failed size query ends here
  // as well.
  if (std::filesystem::file_size(path, ec) > kMaxScriptBytes || ec)
    return bad(": is larger than a script can be (1 MiB)");
  std::ifstream in(path);
  if (!in) return bad(": cannot read the script");
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::optional<ScriptCommand> c;
    std::string why;
    // Built by appending: "..." + std::to_string(...) trips a false -Wrestrict in GCC 12 builds.
    std::string at = ":";
    at += std::to_string(number);
    at += ": ";
    if (!ParseScriptLine(line, c, &why)) return bad(at + why);
    // Blank and comment lines have already been counted in `number`, so the line kept in a command
    // matches what an editor shows.
    if (!c) continue;
    c->line = number;
    // A picture goes only into a folder that is there: the script does not make folders.
    if (c->kind == ScriptCommand::Kind::Shot) {
      const std::filesystem::path folder = std::filesystem::path(c->text).parent_path();
      // A bare file name has an empty parent path and needs no folder check.
      if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return bad(at + "shot: no folder " + folder.string());
    }
    out.push_back(std::move(*c));
  }
  return true;
}

ScriptRunner::ScriptRunner(std::string file, std::vector<ScriptCommand> commands)
    : file_(std::move(file)), commands_(std::move(commands)) {}

void ScriptRunner::Frame(World& world, ScriptPort& port) {
  while (!done()) {
    // Commands that end at once, such as "wait 0" or a shot, let the next one start in the same
    // frame. After Fail or quit, Run returns false with next_ already at the end, so the increment
    // below must not be reached.
    if (!Run(commands_[next_], world, port)) return;
    ++next_;
    phase_ = 0;
  }
}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
  LogError("script " + file_ + ":" + std::to_string(c.line) + ": " + why + "; the script stops");
  failed_ = true;
  // Moving next_ to the end is what makes done() true. The list itself stays, so the caller's
  // reference `c` remains valid.
  next_ = commands_.size();
}

bool ScriptRunner::Run(const ScriptCommand& c, World& world, ScriptPort& port) {
  using K = ScriptCommand::Kind;
  const double now = world.time().unscaledTime;
  // The first call for a command sees phase 0, since Frame resets phase_ when the one before it
  // ends.
  const int phase = phase_++;
  switch (c.kind) {
    case K::Wait:
      if (phase == 0) until_ = now + c.seconds;
      // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
      // more frame.
      return now + 1e-6 >= until_;
    case K::WaitFor: {
      if (phase == 0) until_ = now + c.seconds;
      // Looked up afresh each frame, because the object may appear, vanish or be replaced while
      // the script waits.
      GameObject* go = FindTapTarget(world, c.text);
      Vec2 px;
      auto* button = go ? go->GetComponent<Selectable>() : nullptr;
      const bool shown = ScreenCenter(world, go, px) && (!button || button->IsInteractable());
      // Still sliding in, a button would slip from under the finger between press and release.
      const bool still = phase > 0 && std::abs(px.x - at_.x) < 1 && std::abs(px.y - at_.y) < 1;
      // Stored each frame for the next comparison. In phase 0 at_ still holds a point from an
      // earlier command, which is why `still` requires phase > 0.
      at_ = px;
      if (shown && still) return true;
      if (now + 1e-6 >= until_)
        Fail(c, "waitfor: '" + c.text + "' was not ready within " + Seconds(c.seconds));
      return false;
    }
    case K::Tap:
    case K::TapXY:
      // Press in phase 0, release in phase 1, and an empty phase 2 so that the game has stepped on
      // the release before the next command looks at it. The point is fixed at the press, so the
      // release lands there even if the object moves.
      if (phase == 0) {
        if (c.kind == K::TapXY) {
          at_ = c.from * port.PixelsPerPoint();
        } else if (!ScreenCenter(world, FindTapTarget(world, c.text), at_)) {
          Fail(c, "tap: no active object on screen at '" + c.text + "'");
          return false;
        }
        port.PointerDown(at_);
      } else if (phase == 1) {
        port.PointerUp(at_);
      }
      return phase == 2;
    case K::Drag: {
      // With FRAMES 10 the press is phase 0, the moves are phases 1 to 10, the tenth exactly at
      // the end point, the release is phase 11 and the command is over in phase 12.
      const float scale = port.PixelsPerPoint();
      if (phase == 0)
        port.PointerDown(c.from * scale);
      else if (phase <= c.frames)
        port.PointerMove(
            Lerp(c.from, c.to, static_cast<float>(phase) / static_cast<float>(c.frames)) * scale);
      else if (phase == c.frames + 1)
        port.PointerUp(c.to * scale);
      return phase == c.frames + 2;
    }
    case K::Shot:
      if (port.SaveShot(c.text)) return true;
      Fail(c, "shot: cannot write " + c.text);
      return false;
    case K::Quit:
      // Quitting ends the list like a failure does but leaves failed_ as it was, so the two can be
      // told apart.
      quit_ = true;
      next_ = commands_.size();
      return false;
  }
  return true;
}

}  // namespace nw
