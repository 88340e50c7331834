// Play scripts on the real game, headless: the app plays a script from its first scene, and the
// scripts kept under tools/play still play to their end on today's content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "core/Names.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/Script.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "scenario/RandomPlay.h"

namespace fs = std::filesystem;

namespace {

// The app headless from the title on a save in `dir`, playing `script`.
nw::AppOptions TitleRun(const nwtest::TempSaveDir& dir, const fs::path& script) {
  nw::AppOptions o;
  o.headless = true;
  o.scene = "Title";
  o.saveDir = (dir.path() / "save").string();
  o.script = script.string();
  return o;
}

TEST(PlayScript, TheAppTapsTheTitlesBonusAwayAndSavesWhatItShows) {
  M_Static::iWord = 0;
  nwtest::TempSaveDir dir;
  fs::create_directories(dir.path());
  fs::create_directories(dir.path() / "shots");
  const fs::path shot = dir.path() / "shots" / "title.png";
  const fs::path script = dir.path() / "title.txt";
  std::ofstream(script) << "# the first-start bonus, then the title\n"
                           "waitfor Canvas/Pops/PopBonus/OK 10\n"
                           "tap Canvas/Pops/PopBonus/OK\n"
                           "wait 1\n"
                           "shot "
                        << shot.string() << "\nquit\n";
  nw::AppOptions o = TitleRun(dir, script);
  o.seed = 1;
  nw::App app(o);
  ASSERT_TRUE(app.Boot());
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(M_Data::instance->Data_WanCoin(), 5) << "the bonus was paid and its popup closed";
  nw::GameObject* bonus = app.world().FindByPath("Canvas/Pops/PopBonus");
  EXPECT_TRUE(!bonus->activeInHierarchy() || bonus->GetComponent<nw::CanvasGroup>()->alpha == 0)
      << "the tap closed the popup";
  EXPECT_GT(fs::file_size(shot), 10000u);
}

TEST(PlayScript, ATapOnWhatIsNotThereEndsTheRunWithAnError) {
  M_Static::iWord = 0;
  nwtest::TempSaveDir dir;
  fs::create_directories(dir.path());
  const fs::path script = dir.path() / "wrong.txt";
  std::ofstream(script) << "wait 0.5\ntap Canvas/SafeArea/Buttons/btnNoSuchButton\nquit\n";
  nw::LogCapture log;
  nw::App app(TitleRun(dir, script));
  ASSERT_TRUE(app.Boot());
  EXPECT_EQ(app.Run(), 1);
  EXPECT_TRUE(log.Contains(script.string() +
                           ":2: tap: no active object on screen at "
                           "'Canvas/SafeArea/Buttons/btnNoSuchButton'; the script stops"));
  EXPECT_NEAR(app.world().time().unscaledTime, 0.5, 0.05) << "it stopped there";
}

// A shot into a folder that is not there stops the script before it plays; one whose file cannot
// be put in its place (it is written while the game plays on) still fails the run at its end.
TEST(PlayScript, AShotThatCannotBeWrittenFailsTheRun) {
  struct Case {
    const char* shot;
    const char* logged;
  } cases[] = {{"no-such-dir/a.png", "script.txt:2: shot: no folder"},
               {"taken.png", "script: a shot could not be written"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    M_Static::iWord = 0;
    nwtest::TempSaveDir dir;
    fs::create_directories(dir.path() / "taken.png" / "inside");
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << "wait 0.2\nshot " << (dir.path() / c.shot).string() << "\nquit\n";
    nw::LogCapture log;
    nw::App app(TitleRun(dir, script));
    ASSERT_TRUE(app.Boot());
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken.png" / "inside"));
  }
}

// Passes the script's pointer to the game and counts its pictures without drawing them.
struct CountingPort : nw::ScriptPort {
  explicit CountingPort(nw::World& w) : world(w) {}
  void PointerDown(nw::Vec2 px) override { world.events().PointerDown(px); }
  void PointerMove(nw::Vec2 px) override { world.events().PointerMove(px); }
  void PointerUp(nw::Vec2 px) override { world.events().PointerUp(px); }
  bool SaveShot(const std::string&) override {
    ++shots;
    return true;
  }
  float PixelsPerPoint() const override { return 2; }
  nw::World& world;
  int shots = 0;
};

// Where each kept script leaves the game: the last story flag its play sets, and whether the
// game is cleared by then.
struct KeptScript {
  const char* file;
  names::Story reached;
  bool cleared;
};
constexpr KeptScript kKeptScripts[] = {
    {"first-stretch.txt", "DoorCloverOpen", false},
    {"whole-game.txt", "Ending", true},
};

TEST(PlayScript, TheKeptScriptsPlayToTheirEnd) {
  const fs::path folder = fs::path(NW_SOURCE_DIR) / "tools" / "play";
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    ++scripts;
    SCOPED_TRACE(entry.path().filename().string());
    const KeptScript* kept = nullptr;
    for (const KeptScript& k : kKeptScripts)
      if (entry.path().filename() == k.file) kept = &k;
    ASSERT_NE(kept, nullptr) << "say in kKeptScripts where the script leaves the game";
    std::vector<nw::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(nw::LoadScript(entry.path().string(), commands, &error)) << error;
    int shots = 0;
    for (const auto& c : commands) shots += c.kind == nw::ScriptCommand::Kind::Shot;

    M_Static::iWord = 0;
    nwtest::TempSaveDir dir;
    // As the app starts by default: a new save, seed 1, a 414 × 896 point screen.
    nw::Driver d({.saveDir = dir.str(), .seed = 1, .width = 414, .height = 896});
    nwtest::LevelLog log;
    ASSERT_TRUE(d.LoadScene("Splash"));
    nw::ScriptRunner runner(entry.path().string(), commands);
    CountingPort port(d.world());
    for (int frame = 0; frame < 60 * 60 * 20 && !runner.done(); ++frame) {
      d.Step();
      runner.Frame(d.world(), port);
    }
    EXPECT_TRUE(runner.done());
    EXPECT_FALSE(runner.failed());
    EXPECT_TRUE(runner.quitAsked()) << "a kept script ends with quit";
    EXPECT_EQ(port.shots, shots);
    EXPECT_TRUE(M_Data::StoryFlag(kept->reached)) << kept->reached.str();
    EXPECT_EQ(M_Data::instance->Set_OneEvent()["GameClear"], kept->cleared);
    for (const std::string& line : log.TakeErrors()) ADD_FAILURE() << line;
  }
  EXPECT_GT(scripts, 0) << "no scripts in " << folder;
}

}  // namespace
