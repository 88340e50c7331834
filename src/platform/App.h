// The running program: options, settings, the save store and the world, in a window or headless.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/Config.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace nw {

class SaveStore;
class SaveFolderLock;
class IAudio;
class OpeningAudio;
class ScriptRunner;

struct AppOptions {
  bool headless = false;
  std::string scene;       // first scene; empty: the config's FirstScene
  std::string saveDir;     // empty: the platform's per-user data folder
  std::string contentDir;  // empty: the default content folder
  uint64_t seed = 0;       // 0: seeded from the clock
  std::string screenshot;  // headless: write a PNG of the screen at `screenshotAt` seconds
  double screenshotAt = 0;
  double runSeconds = 0;          // headless: stop after this much game time (0: 10 s, or the shot)
  int width = 414, height = 896;  // window size in points
  std::string script;             // commands to play (platform/Script.h), in the window or headless
};

// Parses the command line; returns false with a message for bad options.
bool ParseArgs(int argc, char** argv, AppOptions& out, std::string* error);

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  static App* Current();

  World& world() { return *world_; }
  // The save store, opened on first use, or waited for when it is opening on a worker.
  SaveStore& store();
  // Starts opening the store on a worker (the window does so while it comes up).
  void OpenStoreMeanwhile();
  Config& config() { return config_; }
  const AppOptions& options() const { return options_; }
  const std::string& saveDir() const { return saveDir_; }

  // Loads the first scene and the script, if any. False when the scene cannot be loaded, or when
  // another copy of the game plays on the same save folder (this copy then says so and writes
  // nothing there); a bad script is logged and not played.
  bool Boot();
  // Another copy of the game holds the save folder: this one runs on a store in memory only.
  bool saveFolderTaken() const { return saveFolderTaken_; }
  // Runs until the window closes (windowed) or the time is up (headless). Headless play with a
  // script runs until the script ends. 1 when the script could not be played to its end.
  int Run();
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // The window's sound device while it opens on a worker (null headless).
  OpeningAudio* windowSound() { return windowSound_; }
  // The script being played, or nullptr.
  ScriptRunner* script() { return script_.get(); }
  bool scriptFailed() const;

 private:
  int RunHeadless();
  AppOptions options_;
  Config config_;
  std::string saveDir_;
  std::unique_ptr<SaveFolderLock> lock_;
  bool saveFolderTaken_ = false;
  std::filesystem::path storeFile_;  // empty: in memory only
  std::unique_ptr<SaveStore> store_;
  // A new store is written to the disk several times before it is open, which may take long:
  // in the window it opens meanwhile on this thread, its log lines held for the main thread.
  std::thread storeOpening_;
  std::vector<HeldLine> storeLog_;
  std::unique_ptr<IAudio> audio_;        // outlives the world, whose sources use it while torn down
  OpeningAudio* windowSound_ = nullptr;  // audio_, in the window
  std::unique_ptr<World> world_;
  std::unique_ptr<ScriptRunner> script_;
  bool scriptUnreadable_ = false;
  bool quit_ = false;
};

// Provided by the SDL layer: the windowed frame loop, a headless capture of the screen, and a
// message box for what the player must know before the game can start (with no window, the
// message goes to the log only).
int RunWindowed(App& app);
void ShowStartMessage(App& app, const std::string& text);
bool CaptureScreen(World& world, int widthPx, int heightPx, const std::string& pngPath);

// Headless captures one after another (a script's shots): one software renderer and its
// pictures are kept from shot to shot while the size stays, so a shot rasterises only what is new.
// A shot is written down at once and its new pictures are rasterised on worker threads while the
// game plays on; it is drawn when the next shot comes (or at Finish), and its file is written on
// another thread.
class PngWriterThread;
class ScreenCapture {
 public:
  ScreenCapture();
  ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;
  // Writes down what the world shows and queues its file; false when nothing can be drawn or
  // the file cannot be made.
  bool Save(World& world, int widthPx, int heightPx, const std::string& pngPath);
  // Draws every shot saved so far and waits until their files are written; false when any could
  // not be.
  bool Finish();

 private:
  struct Canvas;
  struct Shot;
  // Draws the shots written down, oldest first, until `keep` are left.
  void DrawShots(size_t keep);

  std::unique_ptr<Canvas> canvas_;
  std::vector<std::unique_ptr<Shot>> shots_;
  bool failed_ = false;  // a shot drawn since the last Finish could not be written
  std::unique_ptr<PngWriterThread> writer_;
};

// The platform's per-user data folder for the game ($XDG_DATA_HOME/nookwell or ~/.local/share).
std::string DefaultSaveDir();

}  // namespace nw
