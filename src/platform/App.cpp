/*
 * Builds the program around one App and runs it. The constructor takes the save folder's lock,
 * then sets up the store, the sound and the world; Boot loads the first scene and the script; Run
 * plays in the window or steps the world headless at a fixed 1/60 s. The store may open on a
 * worker thread, so it is reached through store(), which waits for that worker. The destructor
 * takes the parts down in a fixed order.
 */
#include "platform/App.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/Script.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpeningAudio.h"
#include "platform/content/SceneLoader.h"
#include "platform/services/Log.h"
#include "platform/services/SaveFolderLock.h"
#include "platform/services/SaveStore.h"
#include "platform/time/Clock.h"
#include "platform/ui/Input.h"

namespace nw {

namespace {
App* g_app = nullptr;

// A number from `min` to `max`, written whole ("inf", "nan" and "1e10" for a width are not).
bool ParseNumber(const std::string& s, double min, double max, double& out) {
  // Both checks are needed: from_chars stops at the first character it can't use, so "12x" reads
  // as 12 and is refused only because the end was not reached.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= min && out <= max;
}

bool ParseSeed(const std::string& s, uint64_t& out) {
  // The type is unsigned, so a minus sign is refused, and a number too large for 64 bits comes
  // back as an error.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The largest screen side in points, and the longest headless run in game seconds (a day).
constexpr double kMaxPoints = 4096;
constexpr double kMaxSeconds = 86400;

// Headless, a script's pointer goes straight to the event system.
class HeadlessPort : public ScriptPort {
 public:
  HeadlessPort(World& world, int pointsWide) : world_(world), pointsWide_(pointsWide) {}
  void PointerDown(Vec2 px) override { world_.events().PointerDown(px); }
  void PointerMove(Vec2 px) override { world_.events().PointerMove(px); }
  void PointerUp(Vec2 px) override { world_.events().PointerUp(px); }
  bool SaveShot(const std::string& path) override {
    return capture_.Save(world_, world_.screenWidth(), world_.screenHeight(), path);
  }
  float PixelsPerPoint() const override {
    // The default 414 points make a screen 828 pixels wide, which gives 2.
    return static_cast<float>(world_.screenWidth()) / static_cast<float>(pointsWide_);
  }
  // The shots still being written; false when any could not be.
  bool FinishShots() {
    if (capture_.Finish()) return true;
    LogError("script: a shot could not be written");
    return false;
  }

 private:
  World& world_;
  int pointsWide_;
  ScreenCapture capture_;
};

}  // namespace

App* App::Current() {
  return g_app;
}

bool ParseArgs(int argc, char** argv, AppOptions& o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        if (error) *error = "missing value after " + a;
        return false;
      }
      // Moving i on makes the loop skip the value. The next argument is taken whatever it looks
      // like, so "--scene --headless" names a scene "--headless".
      out = argv[++i];
      return true;
    };
    std::string v;
    double d = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return false;
    } else if (a == "--content") {
      if (!value(o.contentDir)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseSeed(v, o.seed)) {
        if (error) *error = "bad number for --seed: " + v + " (a whole number, 0 or more)";
        return false;
      }
    } else if (a == "--at" || a == "--seconds" || a == "--width" || a == "--height") {
      if (!value(v)) return false;
      const bool points = a == "--width" || a == "--height";
      if (!ParseNumber(v, points ? 1 : 0, points ? kMaxPoints : kMaxSeconds, d)) {
        if (error)
          *error = "bad number for " + a + ": " + v +
                   (points ? " (points, 1 to 4096)" : " (seconds, 0 to 86400)");
        return false;
      }
      if (a == "--at") o.screenshotAt = d;
      if (a == "--seconds") o.runSeconds = d;
      // The cast drops a fraction, so 414.9 becomes 414. The lower limit of 1 keeps the result
      // from becoming 0, by which PixelsPerPoint would divide.
      if (a == "--width") o.width = static_cast<int>(d);
      if (a == "--height") o.height = static_cast<int>(d);
    } else {
      if (error) *error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

std::string DefaultSaveDir() {
  // A variable that is set but empty counts as unset. With neither variable the folder is relative
  // to the working directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/nookwell";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/nookwell";
  return "nookwell-save";
}

App::App(AppOptions options) : options_(std::move(options)) {
  g_app = this;
  StartClock(options_.headless);
  std::string content = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  config_.Load(content + "/config.yaml");
  saveDir_ = options_.saveDir.empty() ? DefaultSaveDir() : options_.saveDir;
  // The folder's lock comes before the store: a second copy must not open, replay or write the
  // store of the copy that plays.
  lock_ = std::make_unique<SaveFolderLock>(saveDir_);
  saveFolderTaken_ = lock_->takenByAnother();
  storeFile_ = saveFolderTaken_ ? std::filesystem::path()
                                : std::filesystem::path(saveDir_) / SaveStore::kFileName;
  // Headless the store opens at once; in the window it is left to OpenStoreMeanwhile or to the
  // first call of store().
  if (options_.headless) store_ = std::make_unique<SaveStore>(storeFile_);
  world_ = std::make_unique<World>();
  world_->resources().SetContentDir(content);
  if (options_.headless) {
    audio_ = CreateAudio(true, content + "/sound");
  } else {
    auto opening = std::make_unique<OpeningAudio>(content + "/sound");
    // The plain pointer is taken before the move, since audio_ knows the object only as an IAudio.
    windowSound_ = opening.get();
    audio_ = std::move(opening);
  }
  world_->SetAudio(audio_.get());
  uint64_t seed = options_.seed;
  // 0 stands for no seed, so "--seed 0" also gets a random one, joined from two draws. A run that
  // must repeat needs another number.
  if (seed == 0) {
    std::random_device device;  // installation identifiers come from this source too
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  }
  world_->random().Seed(seed);
  // Screen pixels: twice the points, as on a typical phone.
  world_->SetScreenSize(options_.width * 2, options_.height * 2);
}

App::~App() {
  // The world goes first, while the sound and the store it may use still exist. The store closes
  // before the lock is given up, so another copy can't take the folder while this one still has it
  // open.
  world_.reset();
  // Joining here matters too: destroying a std::thread that is still joinable ends the program.
  store();  // the store is made even when nothing was saved, and a worker opening it ends
  store_.reset();
  lock_.reset();
  if (g_app == this) g_app = nullptr;
}

void App::OpenStoreMeanwhile() {
  if (store_ || storeOpening_.joinable()) return;
  try {
    storeOpening_ = std::thread([this] {
      HoldLog hold(storeLog_);
      store_ = std::make_unique<SaveStore>(storeFile_);
    });
  } catch (const std::system_error&) {
    // No threads (the browser build): store() opens it.
  }
}

SaveStore& App::store() {
  // The join comes before store_ is looked at, because the worker writes that pointer. Its held
  // log lines then go out from the calling thread. If no worker could be started, the store is
  // opened below instead.
  if (storeOpening_.joinable()) {
    storeOpening_.join();
    SendOut(storeLog_);
    storeLog_.clear();
  }
  if (!store_) store_ = std::make_unique<SaveStore>(storeFile_);
  return *store_;
}

bool App::Boot() {
  // Tested before any scene loads, so the second copy stops without starting play.
  if (saveFolderTaken_) {
    LogError("the save folder " + saveDir_ + " is in use by another copy of the game; quitting");
    ShowStartMessage(*this,
                     "このゲームはすでに起動しています。\n"
                     "同じセーブデータで二つ同時には遊べないため、こちらは終了します。");
    return false;
  }
  std::string first =
      options_.scene.empty() ? config_.GetString("FirstScene", "Splash") : options_.scene;
  if (!world_->LoadSceneNow(first)) {
    LogError("cannot start: scene '" + first + "' did not load");
    return false;
  }
  if (!options_.script.empty()) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (LoadScript(options_.script, commands, &error))
      script_ = std::make_unique<ScriptRunner>(options_.script, std::move(commands));
    else
      LogError("script not played: " + error);
    // A script was asked for, so a null script_ here means that it could not be read. Boot still
    // succeeds; the failure shows later in the exit code.
    scriptUnreadable_ = !script_;
  }
  return true;
}

bool App::scriptFailed() const {
  return scriptUnreadable_ || (script_ && script_->failed());
}

int App::Run() {
  int code = options_.headless ? RunHeadless() : RunWindowed(*this);
  // Only a clean 0 is turned into 1 by a failed script; another code from the run is passed on as
  // it is.
  return code == 0 && scriptFailed() ? 1 : code;
}

int App::RunHeadless() {
  const float dt = 1.0f / 60.0f;
  // Without its script a headless run has nothing to play, so it ends before the first step.
  if (scriptUnreadable_) return 1;
  if (script_) {
    HeadlessPort port(*world_, options_.width);
    const auto wallStart = std::chrono::steady_clock::now();
    // How fast a headless run plays: game time against the wall clock, when the script ends.
    auto report = [&] {
      const double wall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      const double game = world_->time().unscaledTime;
      std::printf("%s: %.1f s of game time in %.2f s of wall time (%.0fx real time)\n",
                  options_.script.c_str(), game, wall, wall > 0 ? game / wall : 0.0);
      std::fflush(stdout);
    };
    while (!quit_ && !script_->done()) {
      // The limit holds for a script only when --seconds was given. The small margin counts a time
      // as reached when only rounding keeps it below the limit.
      if (options_.runSeconds > 0 && world_->time().unscaledTime + 1e-9 >= options_.runSeconds) {
        LogError("script " + options_.script + ": the time was up before its end");
        port.FinishShots();
        report();
        return 1;
      }
      // The world steps first, so the script's commands meet the state after this frame.
      world_->Step(dt);
      script_->Frame(*world_, port);
    }
    // Shots are finished before the report, so the wall time includes drawing and writing them,
    // and a shot that failed can still change the result.
    const bool written = port.FinishShots();
    report();
    return script_->failed() || !written ? 1 : 0;
  }
  double until = options_.runSeconds > 0 ? options_.runSeconds : 10.0;
  // With no --seconds the run lasts 10 s, or up to the moment of the shot: "--at 3" steps the
  // world for 3 s and then captures it.
  if (!options_.screenshot.empty() && options_.runSeconds <= 0) until = options_.screenshotAt;
  while (!quit_ && world_->time().unscaledTime + 1e-9 < until) world_->Step(dt);
  if (!options_.screenshot.empty()) {
    if (!CaptureScreen(*world_, world_->screenWidth(), world_->screenHeight(),
                       options_.screenshot)) {
      LogError("screenshot failed: " + options_.screenshot);
      return 1;
    }
  }
  return 0;
}

}  // namespace nw
