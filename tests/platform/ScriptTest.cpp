// Play scripts: what each line means, the errors for bad lines and files, and how the runner
// turns commands into pointer input frame by frame, stopping at the first command that fails.
#include "platform/Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CoreTestSupport.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

namespace {

using Kind = nw::ScriptCommand::Kind;

// The defaults in Case are what a command must leave in the fields it doesn't use, so a row also
// proves that nothing stray was filled in. The rows settle the awkward spellings too: in waitfor
// the last word is the time and all before it is the path, spaces included; a # inside a word, as
// in A/B#1, belongs to the name; a trailing carriage return is ignored.
TEST(ScriptParse, GoodLines) {
  struct Case {
    const char* line;
    bool command;
    Kind kind = Kind::Wait;
    double seconds = 0;
    const char* text = "";
    nw::Vec2 from = {}, to = {};
    int frames = 0;
  } cases[] = {
      {"", false},
      {"   \t", false},
      {"# a comment", false},
      {"   # indented comment", false},
      {"wait 1.5", true, Kind::Wait, 1.5},
      {"  wait 0   # nothing to wait for", true, Kind::Wait, 0},
      {"waitfor Canvas/Pops/PopBonus/OK 10", true, Kind::WaitFor, 10, "Canvas/Pops/PopBonus/OK"},
      {"waitfor Main Camera 2", true, Kind::WaitFor, 2, "Main Camera"},
      {"tap Canvas/SafeArea/Buttons/btnGameStart", true, Kind::Tap, 0,
       "Canvas/SafeArea/Buttons/btnGameStart"},
      {"tap Main Camera/Child  # names may hold spaces", true, Kind::Tap, 0, "Main Camera/Child"},
      {"tap Word", true, Kind::Tap, 0, "Word"},
      {"tap A/B#1", true, Kind::Tap, 0, "A/B#1"},
      {"tapxy 207 448.5", true, Kind::TapXY, 0, "", {207, 448.5f}},
      {"drag 200 600 200 300 12", true, Kind::Drag, 0, "", {200, 600}, {200, 300}, 12},
      {"drag 0 0 100 100 3600", true, Kind::Drag, 0, "", {0, 0}, {100, 100}, 3600},
      {"shot /tmp/shots/01_title.png", true, Kind::Shot, 0, "/tmp/shots/01_title.png"},
      {"shot title.PNG", true, Kind::Shot, 0, "title.PNG"},
      {"quit", true, Kind::Quit},
      {"quit\r", true, Kind::Quit},
  };
  for (const auto& c : cases) {
    std::optional<nw::ScriptCommand> out;
    std::string error;
    // A blank or comment line is a success that yields no command, so the return value and out
    // have to be checked separately.
    ASSERT_TRUE(nw::ParseScriptLine(c.line, out, &error)) << c.line << ": " << error;
    ASSERT_EQ(out.has_value(), c.command) << c.line;
    if (!out) continue;
    EXPECT_EQ(out->kind, c.kind) << c.line;
    EXPECT_DOUBLE_EQ(out->seconds, c.seconds) << c.line;
    EXPECT_EQ(out->text, c.text) << c.line;
    EXPECT_EQ(out->from, c.from) << c.line;
    EXPECT_EQ(out->to, c.to) << c.line;
    EXPECT_EQ(out->frames, c.frames) << c.line;
  }
}

// Numbers must use up their whole word ("1s" fails), be finite and lie in range. The limits sit
// right beside good rows above: a drag of 3600 frames parses and one of 3601 does not, and "wait
// 0" is fine while a waitfor of 0 seconds is refused. "waitfor 5" fails because its one word can't
// be both path and time.
TEST(ScriptParse, BadLinesSayWhy) {
  struct Case {
    const char* line;
    const char* why;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"Wait 1", "unknown command 'Wait'"},
      {"wait", "usage: wait SECONDS"},
      {"wait soon", "usage: wait SECONDS"},
      {"wait -1", "usage: wait SECONDS"},
      {"wait 1s", "usage: wait SECONDS"},
      {"wait 1 2", "usage: wait SECONDS"},
      {"wait nan", "usage: wait SECONDS"},
      {"waitfor Canvas/OK", "usage: waitfor PATH SECONDS"},
      {"waitfor Canvas/OK 0", "usage: waitfor PATH SECONDS"},
      {"waitfor 5", "usage: waitfor PATH SECONDS"},
      {"tap", "usage: tap PATH"},
      {"tap   # only a comment", "usage: tap PATH"},
      {"tapxy 10", "usage: tapxy X Y"},
      {"tapxy 10 -4", "usage: tapxy X Y"},
      {"tapxy 10 20 30", "usage: tapxy X Y"},
      {"drag 1 2 3 4", "usage: drag X1 Y1 X2 Y2 FRAMES"},
      {"drag 1 2 3 4 0", "usage: drag X1 Y1 X2 Y2 FRAMES"},
      {"drag 1 2 3 4 2.5", "usage: drag X1 Y1 X2 Y2 FRAMES"},
      {"drag 0 0 100 100 2147483647", "usage: drag X1 Y1 X2 Y2 FRAMES"},
      {"drag 0 0 100 100 3601", "usage: drag X1 Y1 X2 Y2 FRAMES"},
      {"drag 0 0 1e300 100 3", "usage: drag X1 Y1 X2 Y2 FRAMES"},
      {"wait inf", "usage: wait SECONDS"},
      {"wait 1e300", "usage: wait SECONDS"},
      {"waitfor Canvas/OK inf", "usage: waitfor PATH SECONDS"},
      {"tapxy 1e39 4", "usage: tapxy X Y"},
      {"shot", "usage: shot FILE.png"},
      {"shot title.jpg", "usage: shot FILE.png"},
      {"shot .png", "usage: shot FILE.png"},
      {"quit now", "usage: quit"},
  };
  for (const auto& c : cases) {
    std::optional<nw::ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(nw::ParseScriptLine(c.line, out, &error)) << c.line;
    EXPECT_FALSE(out.has_value()) << c.line;
    // A substring is enough here, since the unknown-command message goes on to list the known
    // commands. The exact text is checked in the load test below.
    EXPECT_NE(error.find(c.why), std::string::npos) << c.line << " gave: " << error;
  }
}

TEST(ScriptLoad, NamesTheFileAndLineOfTheFirstBadLine) {
  nwtest::TempSaveDir dir;
  std::filesystem::create_directories(dir.path());
  const std::string good = (dir.path() / "good.txt").string();
  const std::string bad = (dir.path() / "bad.txt").string();
  std::ofstream(good) << "# start\nwait 1\n\ntap Canvas/OK\nquit\n";
  std::ofstream(bad) << "wait 1\n# fine so far\ntapp Canvas/OK\nwait x\n";

  std::vector<nw::ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(nw::LoadScript(good, commands, &error)) << error;
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[1].line, 4);
  EXPECT_EQ(commands[2].kind, Kind::Quit);

  // The vector still holds the three commands of the good script, so the emptiness check below
  // proves that a failed load clears old contents as well.
  EXPECT_FALSE(nw::LoadScript(bad, commands, &error));
  EXPECT_EQ(error,
            bad + ":3: unknown command 'tapp' (wait, waitfor, tap, tapxy, drag, shot, quit)");
  EXPECT_TRUE(commands.empty()) << "nothing of a bad script is played";

  const std::string missing = (dir.path() / "missing.txt").string();
  EXPECT_FALSE(nw::LoadScript(missing, commands, &error));
  EXPECT_EQ(error, missing + ": cannot read the script");
}

// What is not a script is refused before anything plays: a folder, a device that never ends, a
// huge file, and a picture for a folder that is not there (the script makes no folders).
TEST(ScriptLoad, RefusesWhatIsNotAScript) {
  nwtest::TempSaveDir dir;
  std::filesystem::create_directories(dir.path() / "shots");
  const std::string huge = (dir.path() / "huge.txt").string();
  // 2 << 20 is 2,097,152 characters, twice the 1 MiB limit. They are all #, so as text this would
  // be one harmless comment, and the size is the reason left for refusing it.
  std::ofstream(huge) << std::string(2 << 20, '#');
  const std::string shots = (dir.path() / "shots.txt").string();
  const std::string lost = (dir.path() / "nowhere" / "a.png").string();
  std::ofstream(shots) << "shot " << (dir.path() / "shots" / "a.png").string() << "\nshot " << lost
                       << "\n";
  struct Case {
    std::string path, error;
  } cases[] = {
      {dir.str(), dir.str() + ": is not a file; a script is a text file"},
      {"/dev/zero", "/dev/zero: is not a file; a script is a text file"},
      {huge, huge + ": is larger than a script can be (1 MiB)"},
      {shots, shots + ":2: shot: no folder " + (dir.path() / "nowhere").string()},
  };
  for (const auto& c : cases) {
    std::vector<nw::ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(nw::LoadScript(c.path, commands, &error)) << c.path;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(commands.empty());
  }
  // Checking the script must not create the folder it found missing.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere"));
}

// A button below the middle of the screen, and a hidden one.
const char* kScene = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: OK
        rect: {pos: [0, -100], size: [120, 60]}
        components: [{type: Image}, {type: Button}]
      - name: Hidden
        active: false
        rect: {size: [120, 60]}
        components: [{type: Image}, {type: Button}]
)";

// Passes the pointer on to the world as headless play does, and keeps a log of what it got.
struct RecordingPort : nw::ScriptPort {
  explicit RecordingPort(nw::World& w) : world(w) {}
  void PointerDown(nw::Vec2 px) override {
    Note("down", px);
    world.events().PointerDown(px);
  }
  void PointerMove(nw::Vec2 px) override {
    Note("move", px);
    world.events().PointerMove(px);
  }
  void PointerUp(nw::Vec2 px) override {
    Note("up", px);
    world.events().PointerUp(px);
  }
  // Writes no file. A path containing "unwritable" plays the part of a failed write, and the call
  // is logged before the result is known, so failed shots show up in the log too.
  bool SaveShot(const std::string& path) override {
    Note("shot " + path, {});
    return path.find("unwritable") == std::string::npos;
  }
  // Script coordinates are in points and the world takes pixels, so "tapxy 100 250" has to arrive
  // here as 200,500.
  float PixelsPerPoint() const override { return 2; }
  // Pointer events get their position added, cut to whole pixels: a y of 506.67 is logged as 506.
  // For a shot px is ignored. The frame number is the world's own count, which ties an entry to
  // the step it followed.
  void Note(const std::string& what, nw::Vec2 px) {
    std::string line = "frame " + std::to_string(world.time().frameCount) + ": " + what;
    if (what == "down" || what == "move" || what == "up")
      line += ' ' + std::to_string(static_cast<int>(px.x)) + ',' +
              std::to_string(static_cast<int>(px.y));
    log.push_back(line);
  }
  nw::World& world;
  std::vector<std::string> log;
};

// A world with the scene above, a port that records, and a count of clicks on OK. The port keeps a
// reference to the world, so world must stay declared before it. The click listener holds this, so
// a Play has to stay where it was made while its world runs.
struct Play {
  nw::World world;
  RecordingPort port{world};
  int clicks = 0;
  Play() {
    world.SetScreenSize(400, 800);  // 200 points wide
    EXPECT_TRUE(coretest::AddFromText(world, kScene));
    world.FindByPath("Canvas/OK")->GetComponent<nw::Button>()->onClick.AddListener([this] {
      ++clicks;
    });
  }
  // Runs the script to its end as the app does: a step, then the script's frame.
  nw::ScriptRunner Run(const std::string& text, int maxFrames = 600) {
    std::vector<nw::ScriptCommand> commands;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      std::optional<nw::ScriptCommand> c;
      std::string error;
      EXPECT_TRUE(nw::ParseScriptLine(line, c, &error)) << line << ": " << error;
      if (!c) continue;
      // Counts commands, not lines of text, so blank or comment lines would make these numbers
      // differ from those LoadScript gives. The scripts whose error lines are checked below have
      // neither.
      c->line = ++number;
      commands.push_back(*c);
    }
    nw::ScriptRunner runner("test.txt", commands);
    // The cap keeps a script that never finishes from hanging the test; 600 frames are 10 seconds
    // of game time. Callers check done() or the outcome to notice a run cut short.
    for (int i = 0; i < maxFrames && !runner.done(); ++i) {
      // The step comes first, so the script's first frame sees frameCount 1, and a press made in
      // one frame is handled by the world in the next step.
      world.Step(1 / 60.0f);
      runner.Frame(world, port);
    }
    return runner;
  }
};

// A tap takes two frames and the next command starts on the frame after the release. A shot takes
// no frame of its own, which is why frame 3 holds both the shot and the next press. Nothing after
// quit is played, so never.png must not appear.
TEST(ScriptRun, ATapIsAPressAndAReleaseAFrameApartAtTheObjectsCentre) {
  Play p;
  nw::ScriptRunner r = p.Run("tap Canvas/OK\nshot a.png\ntapxy 100 250\nquit\nshot never.png");
  EXPECT_TRUE(r.done());
  EXPECT_FALSE(r.failed());
  EXPECT_TRUE(r.quitAsked());
  // The button is 60 canvas units high, 64 pixels here, and so covers y from about 475 to 539.
  // Both the tap at 506 and the one at 500 fall inside it.
  EXPECT_EQ(p.clicks, 2) << "by path and by point";
  // The button's centre is 100 canvas units below the middle: 400 / 375 pixels a unit.
  EXPECT_EQ(p.port.log, (std::vector<std::string>{
                            "frame 1: down 200,506",
                            "frame 2: up 200,506",
                            "frame 3: shot a.png",
                            "frame 3: down 200,500",
                            "frame 4: up 200,500",
                        }));
}

// The wait starts at 1/60 s and is due at 0.0567 s: frame 3 is at 0.05 and too early, frame 4 is
// at 0.0667. The drag goes from 20,40 to 20,100 in pixels, so 3 frames make moves of 20 pixels
// each, with the release one frame after the last move. "wait 0" then passes at once and the shot
// falls on frame 9.
TEST(ScriptRun, WaitsAndDragsTakeTheirFrames) {
  Play p;
  // The wait counts from the frame it starts on (1/60 s): 0.04 s later is within frame 4.
  nw::ScriptRunner r = p.Run("wait 0.04\ndrag 10 20 10 50 3\nwait 0\nshot b.png");
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(p.port.log, (std::vector<std::string>{
                            "frame 4: down 20,40",
                            "frame 5: move 20,60",
                            "frame 6: move 20,80",
                            "frame 7: move 20,100",
                            "frame 8: up 20,100",
                            "frame 9: shot b.png",
                        }));
}

TEST(ScriptRun, WaitforGoesOnOnceTheButtonCanBePressedAndHasStoppedMoving) {
  Play p;
  nw::GameObject* ok = p.world.FindByPath("Canvas/OK");
  ok->GetComponent<nw::Button>()->interactable = false;
  std::vector<nw::ScriptCommand> commands;
  std::string error;
  std::optional<nw::ScriptCommand> c;
  ASSERT_TRUE(nw::ParseScriptLine("waitfor Canvas/OK 5", c, &error));
  commands.push_back(*c);
  // The runner is driven by hand here instead of through Play::Run, because the scene has to
  // change between frames.
  nw::ScriptRunner runner("test.txt", commands);
  int frames = 0;
  while (!runner.done() && frames < 600) {
    ++frames;
    // From here the button can be pressed but is still sliding. A runner that looked at
    // interactable alone would finish at frame 30.
    if (frames == 30) ok->GetComponent<nw::Button>()->interactable = true;
    // It slides in until frame 45, as a popup does.
    if (frames <= 45) ok->transform().SetAnchoredPosition({static_cast<float>(frames), -100});
    // The position is set before the step and the runner looks after it. Frame 45 makes the last
    // move, so frame 46 is the first to find the same place twice.
    p.world.Step(1 / 60.0f);
    runner.Frame(p.world, p.port);
  }
  EXPECT_FALSE(runner.failed());
  EXPECT_EQ(frames, 46) << "the first frame it stood where it stood the frame before";
}

// portCalls shows how far a script got. The good first tap leaves a press and a release, hence 2,
// and the second tap on OK must add nothing. The unwritable shot reaches the port before it fails,
// hence 1. A hidden object never gets as far as the port.
TEST(ScriptRun, AFailingCommandLogsItsLineAndStopsTheScript) {
  struct Case {
    const char* script;
    const char* error;
    size_t portCalls;  // before the failure
  } cases[] = {
      {"tap Canvas/OK\ntap Canvas/Missing\ntap Canvas/OK",
       "script test.txt:2: tap: no active object on screen at 'Canvas/Missing'; the script stops",
       2},
      {"tap Canvas/Hidden\nshot a.png",
       "script test.txt:1: tap: no active object on screen at 'Canvas/Hidden'", 0},
      {"waitfor Canvas/Hidden 0.5\nshot a.png",
       "script test.txt:1: waitfor: 'Canvas/Hidden' was not ready within 0.5 s", 0},
      {"shot unwritable.png\nshot a.png", "script test.txt:1: shot: cannot write unwritable.png",
       1},
  };
  for (const auto& c : cases) {
    Play p;
    // The capture has to be in place before the run, as the error goes to the log and not to the
    // caller.
    nw::LogCapture log;
    nw::ScriptRunner r = p.Run(c.script);
    EXPECT_TRUE(r.done()) << c.script;
    EXPECT_TRUE(r.failed()) << c.script;
    EXPECT_FALSE(r.quitAsked());
    EXPECT_TRUE(log.Contains(c.error)) << c.script;
    EXPECT_EQ(p.port.log.size(), c.portCalls) << c.script;
  }
}

// A run of the test driver, recorded: its taps, drags and pictures with the game time between
// them come back as a script, and that script plays the same input and takes the same pictures.
TEST(ScriptRecord, TheDriversRunPlaysBackAsItsScript) {
  nwtest::TempSaveDir dir;
  const std::string file = (dir.path() / "recorded.txt").string();
  // Declared outside the block because the listener refers to it and it is read after the driver
  // has gone.
  int recordedClicks = 0;
  {
    // The block ends the driver's life before its recording is read below. Its size is in points:
    // 200 x 400 points are the 400 x 800 pixels that Play uses, so the same script hits the same
    // places in both.
    nw::Driver d({.saveDir = dir.str(), .width = 200, .height = 400, .recordScript = file});
    ASSERT_TRUE(coretest::AddFromText(d.world(), kScene));
    d.world().FindByPath("Canvas/OK")->GetComponent<nw::Button>()->onClick.AddListener([&] {
      ++recordedClicks;
    });
    d.Step();
    // One step and half a second make 0.0167 + 0.5 = 0.5167 s, which is recorded as "wait 0.517".
    d.Advance(0.5);
    ASSERT_TRUE(d.Tap("Canvas/OK"));
    d.NoteShot("after_tap.png");
    d.Advance(0.25);
    // These are pixels, while the recording is in points: 20,40 to 20,100 is written as 10.0 20.0
    // to 10.0 50.0. At x = 20 the drag stays well left of the button, which starts at 136, so it
    // adds no click.
    d.Drag({20, 40}, {20, 100}, 3);
    d.NoteShot("after_drag.png");
  }
  EXPECT_EQ(recordedClicks, 1);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // A tap by path is recorded with a waitfor in front of it, so playback holds until the button is
  // ready and doesn't rely on the timing alone.
  EXPECT_EQ(text.str(),
            "# Recorded by the test driver: seed 1, a 200 x 400 point screen, a new save.\n"
            "wait 0.517\n"
            "waitfor Canvas/OK 30\n"
            "tap Canvas/OK\n"
            "shot after_tap.png\n"
            "wait 0.250\n"
            "drag 10.0 20.0 10.0 50.0 3\n"
            "shot after_drag.png\n"
            "quit\n");

  std::vector<nw::ScriptCommand> commands;
  std::string error;
  // The file must also pass the loader as it stands, comment line included. The playback below
  // parses the same text again through Play::Run.
  ASSERT_TRUE(nw::LoadScript(file, commands, &error)) << error;
  Play p;
  nw::ScriptRunner r = p.Run(text.str());
  EXPECT_FALSE(r.failed());
  EXPECT_TRUE(r.quitAsked());
  EXPECT_EQ(p.clicks, 1);
  std::vector<std::string> shots;
  // The "frame N: " prefix is cut off, because playback need not take its pictures on the same
  // frames as the recorded run; what counts is which pictures come and in what order.
  for (const std::string& line : p.port.log)
    if (line.find("shot ") != std::string::npos) shots.push_back(line.substr(line.find("shot ")));
  EXPECT_EQ(shots, (std::vector<std::string>{"shot after_tap.png", "shot after_drag.png"}));
}

}  // namespace
