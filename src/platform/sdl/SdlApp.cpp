// The windowed frame loop and screen capture, on SDL2.
#include <SDL2/SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/App.h"
#include "platform/Script.h"
#include "platform/audio/OpeningAudio.h"
#include "platform/content/SceneLoader.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowLoop.h"
#include "platform/services/Log.h"
#include "platform/ui/FrameRecorder.h"
#include "platform/ui/UI.h"

namespace nw {

namespace {

constexpr Color kBars = Color::Bytes(8, 8, 12);
constexpr float kMaxDelta = 0.1f;  // a stalled frame does not make the game jump
constexpr float kCanvasWidth = 375;
constexpr Uint32 kFrameMs = 16;  // pacing when the renderer does not wait for the display
constexpr float kScriptStep = 1.0f / 60.0f;    // a script plays on fixed frames, the same each run
constexpr size_t kCaptureBudget = 128u << 20;  // picture textures a headless capture keeps
constexpr unsigned kCaptureThreads = 8;        // at most, rasterising a capture's pictures
constexpr size_t kShotsBehind = 4;             // shots written down and not drawn yet
constexpr int kMaxHeldFrames = 12;  // the last frame stays while new pictures come, this long

// The running window, while there is one: where a screenshot request goes.
struct WindowState {
  SDL_Renderer* renderer = nullptr;
  SDL_Rect area{};
  std::string pendingShot;
};
WindowState* g_window = nullptr;

// Reads the part of the output the game is drawn in and writes it as a PNG file.
bool SaveArea(SDL_Renderer* r, const SDL_Rect& area, const std::string& path) {
  std::vector<uint32_t> pixels(static_cast<size_t>(area.w) * area.h);
  if (pixels.empty() ||
      SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4) != 0) {
    LogError(std::string("screenshot: cannot read the screen: ") + SDL_GetError());
    return false;
  }
  const ArgbImage image{pixels.data(), area.w, area.h, area.w};
  return WritePng(image, path);
}

// A script's pointer in the window: real mouse events in window points, queued for the next
// frame's event loop, so the game reads them exactly as it reads a player's mouse.
class WindowPort : public ScriptPort {
 public:
  WindowPort(SDL_Window* window, const PointerRouter& router, const WindowState& state)
      : window_(window), router_(router), state_(state) {}
  void PointerDown(Vec2 px) override {
    Push(SDL_MOUSEMOTION, px);  // the mouse gets there before it presses
    Push(SDL_MOUSEBUTTONDOWN, px);
  }
  void PointerMove(Vec2 px) override { Push(SDL_MOUSEMOTION, px); }
  void PointerUp(Vec2 px) override { Push(SDL_MOUSEBUTTONUP, px); }
  // Called after the frame has been drawn and before it is shown.
  bool SaveShot(const std::string& path) override {
    const Uint64 start = SDL_GetPerformanceCounter();
    const bool saved = SaveArea(state_.renderer, state_.area, path);
    shotTicks_ += SDL_GetPerformanceCounter() - start;
    return saved;
  }
  // The time spent writing shots since the last call, in performance counter ticks.
  Uint64 TakeShotTicks() { return std::exchange(shotTicks_, 0); }
  float PixelsPerPoint() const override { return router_.pixelsPerPoint(); }

 private:
  void Push(Uint32 type, Vec2 px) {
    if (type == SDL_MOUSEBUTTONDOWN) held_ = true;
    if (type == SDL_MOUSEBUTTONUP) held_ = false;
    Vec2 at = router_.ToWindow(px);
    const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = SDL_GetTicks();
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window_);
      e.motion.state = held_ ? SDL_BUTTON_LMASK : 0;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window_);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = held_ ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    if (SDL_PushEvent(&e) < 0) LogError(std::string("script: event lost: ") + SDL_GetError());
  }
  SDL_Window* window_;
  const PointerRouter& router_;
  const WindowState& state_;
  bool held_ = false;
  Uint64 shotTicks_ = 0;
};

// With NW_FRAME_STATS=FILE the window writes, when it closes, how many frames it ran, how many it
// drew, the longest one and the most picture textures held at once (bench/window-ratios.sh reads
// them), then a line for each frame
// longer than 50 ms: the game time it ended at, the script's line then and where the frame's
// time went (the game's step, writing the frame down, drawing it, the script, showing it). A
// frame's time leaves out the script's shots (given apart), which a player's frames never
// take. The first frames, which load the first scene, are not counted.
struct FrameStats {
  static constexpr double kLongMs = 50;
  enum Phase { kStep, kRecord, kDraw, kScript, kPresent, kPhases };
  struct Long {
    double at, ms;
    int line;
    std::array<double, kPhases> phases;
    double shotsMs;
  };
  long frames = 0, drawn = 0;
  double longestMs = 0;
  size_t pictureBytesPeak = 0;  // picture textures held
  std::vector<Long> longFrames;
  std::array<double, kPhases> phases{};  // of the frame under way, in ms
  double shotsMs = 0;
  Uint64 mark = 0;
  double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  // The time since the last mark goes to `phase`.
  void Lap(Phase phase) {
    const Uint64 now = SDL_GetPerformanceCounter();
    phases[phase] += static_cast<double>(now - mark) / ticksPerMs;
    mark = now;
  }
  void Shots(Uint64 ticks) { shotsMs += static_cast<double>(ticks) / ticksPerMs; }
  // A frame's time is only known when the next one starts: `dt` is the frame that just ended.
  void Frame(float dt, double gameTime, const ScriptRunner* script) {
    const Long ended{gameTime, dt * 1000.0 - shotsMs, script ? script->line() : 0, phases, shotsMs};
    phases.fill(0);
    shotsMs = 0;
    mark = SDL_GetPerformanceCounter();
    if (++frames <= 3) return;
    longestMs = std::max(longestMs, ended.ms);
    if (ended.ms > kLongMs && longFrames.size() < 1000) longFrames.push_back(ended);
  }
  void Write() const {
    const char* path = std::getenv("NW_FRAME_STATS");
    if (!path || !*path) return;
    if (std::FILE* f = std::fopen(path, "w")) {
      std::fprintf(f, "frames %ld drawn %ld longest_ms %.1f picture_mb_peak %.1f\n", frames, drawn,
                   longestMs, static_cast<double>(pictureBytesPeak) / (1 << 20));
      for (const Long& l : longFrames)
        std::fprintf(f,
                     "long %.2f s %.1f ms line %d step %.1f record %.1f draw %.1f script %.1f "
                     "present %.1f shots %.1f\n",
                     l.at, l.ms, l.line, l.phases[kStep], l.phases[kRecord], l.phases[kDraw],
                     l.phases[kScript] - l.shotsMs, l.phases[kPresent], l.shotsMs);
      std::fclose(f);
    }
  }
};

}  // namespace

void ShowStartMessage(App& app, const std::string& text) {
  LogError(text);
  if (app.options().headless) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Nookwell", text.c_str(), nullptr);
}

struct WindowLoop::State {
  State(App& a, SDL_Window* w, SDL_Renderer* s)
      : app(a),
        window(w),
        sdl(s),
        renderer(s, a.world().resources().contentDir(), DefaultIconDir()),
        recorder(renderer),
        previous(a.world().renderer()),
        script(a.script()),
        scriptPort(w, pointer, shown),
        ticks(static_cast<double>(SDL_GetPerformanceFrequency())),
        last(SDL_GetPerformanceCounter()) {}
  App& app;
  SDL_Window* window;
  SDL_Renderer* sdl;
  SdlRenderer renderer;
  FrameRecorder recorder;
  IRenderer* previous;
  WindowState shown;
  PointerRouter pointer;
  ScriptRunner* script;
  WindowPort scriptPort;
  bool background = false;  // workers rasterise and parse ahead
  bool shotTaken = false;
  bool drew = false;
  bool wholeDue = false;  // a frame held back owes a whole one
  int heldFrames = 0;
  double ticks;
  Uint64 last;
  FrameStats stats;
};

WindowLoop::WindowLoop(App& app, SDL_Window* window, SDL_Renderer* sdl, bool background)
    : state_(std::make_unique<State>(app, window, sdl)) {
  state_->background = background;
  if (background) {
    state_->renderer.RasteriseInBackground();
    // A script may read the screen after a frame that was held back, so it needs the kept frame
    // from the first on.
    state_->renderer.KeepFrames(!state_->script);
  }
  app.world().SetRenderer(&state_->renderer);
  state_->shown.renderer = sdl;
  g_window = &state_->shown;
}

WindowLoop::~WindowLoop() {
  g_window = nullptr;
  state_->app.world().SetRenderer(state_->previous);
  state_->stats.Write();
}

bool WindowLoop::drew() const {
  return state_->drew;
}

void WindowLoop::RestartClock() {
  state_->last = SDL_GetPerformanceCounter();
}

const PointerRouter& WindowLoop::pointer() const {
  return state_->pointer;
}

const RenderStats& WindowLoop::stats() const {
  return state_->renderer.stats();
}

size_t WindowLoop::pictureBytes() const {
  return state_->renderer.pictures().TextureBytes();
}

bool WindowLoop::Frame() {
  State& s = *state_;
  App& app = s.app;
  World& world = app.world();
  const AppOptions& options = app.options();
  s.drew = false;
  if (app.quitRequested()) return false;
  int winW = 0, winH = 0, outW = 0, outH = 0;
  SDL_GetWindowSize(s.window, &winW, &winH);
  SDL_GetRendererOutputSize(s.sdl, &outW, &outH);
  s.shown.area = GameArea(outW, outH);
  s.pointer.SetGeometry(winW, winH, outW, outH, s.shown.area);
  // The window shown anew (uncovered, resized) must be drawn even if the game is still.
  bool redraw = false;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
        e.type == SDL_RENDER_DEVICE_RESET)
      redraw = true;
    s.pointer.Handle(e, world.events());
  }
  if (!open) return false;
  if (s.shown.area.w != world.screenWidth() || s.shown.area.h != world.screenHeight()) {
    world.SetScreenSize(s.shown.area.w, s.shown.area.h);
    s.renderer.pictures().FitBudgetToScreen(s.shown.area.w, s.shown.area.h);
    redraw = true;
  }
  s.renderer.SetViewport(s.shown.area, kBars);
  s.renderer.SetUnitScale(static_cast<float>(s.shown.area.w) / kCanvasWidth);

  Uint64 now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(static_cast<double>(now - s.last) / s.ticks);
  s.last = now;
  s.stats.Frame(dt, world.time().unscaledTime, s.script);
  const bool scripted = s.script && !s.script->done();
  world.Step(scripted ? kScriptStep : std::min(dt, kMaxDelta));
  s.stats.Lap(FrameStats::kStep);
  if (!options.screenshot.empty() && !s.shotTaken &&
      world.time().unscaledTime >= options.screenshotAt) {
    s.shotTaken = true;
    s.shown.pendingShot = options.screenshot;
  }
  // The frame is written down first; only a frame that differs from the one on the screen
  // is drawn and shown. A script may read the screen after any frame, so it draws them all.
  // A frame where only some pictures moved redraws just their area.
  RenderWorld(world, s.recorder);
  s.stats.Lap(FrameStats::kRecord);
  s.wholeDue = s.renderer.TakeUpPictures() || redraw || s.wholeDue;
  // Pictures seen for the first time are rasterised on the workers, all at once, while the
  // screen keeps the last frame; after a few frames they are made on the spot instead.
  const bool held = s.background && !s.recorder.PrepareTarget() && ++s.heldFrames <= kMaxHeldFrames;
  if (held) {
    redraw = scripted && s.renderer.ShowKept();
  } else {
    s.heldFrames = 0;
    const bool whole = s.wholeDue || scripted || !s.shown.pendingShot.empty();
    s.wholeDue = false;
    redraw = whole || !s.recorder.LooksAsShown();
    if (whole)
      s.recorder.Replay();
    else if (redraw)
      s.recorder.ReplayChanges();
  }
  s.stats.Lap(FrameStats::kDraw);
  s.stats.pictureBytesPeak =
      std::max(s.stats.pictureBytesPeak, s.renderer.pictures().TextureBytes());
  if (scripted) {
    s.script->Frame(world, s.scriptPort);
    s.stats.Shots(s.scriptPort.TakeShotTicks());
    if (s.script->quitAsked()) app.Quit();
  }
  if (!held && !s.shown.pendingShot.empty()) {
    SaveArea(s.sdl, s.shown.area, s.shown.pendingShot);
    s.shown.pendingShot.clear();
  }
  s.stats.Lap(FrameStats::kScript);
  if (redraw) {
    s.renderer.Present();
    s.stats.Lap(FrameStats::kPresent);
    // Once the first frame is up, the scenes to come are parsed on a worker.
    if (++s.stats.drawn == 1 && s.background) world.resources().ParseAhead();
    s.drew = true;
  }
  return !(options.runSeconds > 0 && world.time().unscaledTime >= options.runSeconds);
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
  if (SDL_Renderer* r =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
    return r;
  LogWarning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

#ifndef __EMSCRIPTEN__
// The browser runs the frames from its own callback instead (platform/web).
namespace {

// Pictures come and go as large blocks (rasters, textures), made on worker threads and freed on
// the main one. By default the C library raises its threshold for giving such blocks their own
// mapping once one is freed, and keeps an arena for each thread, so the freed blocks stay in the
// process. A fixed threshold hands every large block back when it is freed, and two arenas keep
// the workers' scraps together.
void KeepMemoryReturned() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 2);
#endif
}

// With NW_FIRST_FRAME=FILE the window writes the wall clock time its first frame was shown at,
// in nanoseconds since 1970 (bench/window-ratios.sh measures the start from it).
void NoteFirstFrame() {
  const char* path = std::getenv("NW_FIRST_FRAME");
  if (!path || !*path) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fprintf(
        f, "%lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fclose(f);
  }
}

}  // namespace

int RunWindowed(App& app) {
  KeepMemoryReturned();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  // The save store opens meanwhile, while the window comes up (the game's first frame needs it).
  app.OpenStoreMeanwhile();
  OpeningAudio* sound = app.windowSound();
  const AppOptions& options = app.options();
  SDL_Window* window =
      SDL_CreateWindow("Nookwell", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* sdl = window ? CreateWindowRenderer(window) : nullptr;
  if (!sdl) {
    LogError(std::string("cannot open a window: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  {
    WindowLoop loop(app, window, sdl, true);
    for (bool shown = false;;) {
      Uint32 frameStart = SDL_GetTicks();
      const bool more = loop.Frame();
      if (!shown && loop.drew()) {
        shown = true;
        NoteFirstFrame();
        // The sound device opens once the first frame is up, while the next ones are shown:
        // opened earlier, its libraries and probing held up the window's own start. A sound
        // asked for before then waits for the device.
        if (sound) sound->StartOpening();
      }
      if (!more) break;
      Uint32 spent = SDL_GetTicks() - frameStart;
      // Drawn or not, a frame lasts the display's frame; a still one wakes early for input.
      if (spent < kFrameMs) {
        if (loop.drew())
          SDL_Delay(kFrameMs - spent);
        else
          SDL_WaitEventTimeout(nullptr, static_cast<int>(kFrameMs - spent));
      }
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  if (sound) sound->WaitOpening();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return 0;
}
#endif

struct ScreenCapture::Canvas {
  Canvas(int w, int h, const std::string& contentDir) : width(w), height(h), content(contentDir) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
      LogError(std::string("screenshot: no software renderer: ") + SDL_GetError());
      return;
    }
    renderer = std::make_unique<SdlRenderer>(sdl, contentDir, DefaultIconDir());
    renderer->SetUnitScale(static_cast<float>(w) / kCanvasWidth);
    renderer->DrawOneFrame(surface);
    renderer->RasteriseInBackground(
        static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, kCaptureThreads)));
    // Shots come many frames apart, so the least recently drawn pictures would be the ones the
    // next shot needs: the cache keeps what a whole screen of a room shows at twice the points.
    renderer->pictures().SetTextureBudget(kCaptureBudget);
  }
  ~Canvas() {
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  int width, height;
  std::string content;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
};

// A shot written down: what it draws, and the pictures new to it, which the workers make.
struct ScreenCapture::Shot {
  Shot(IRenderer& renderer, std::string file) : frame(renderer), path(std::move(file)) {}
  FrameRecorder frame;
  std::string path;
  std::vector<std::pair<std::string, float>> pictures;
};

ScreenCapture::ScreenCapture() : writer_(std::make_unique<PngWriterThread>()) {}

ScreenCapture::~ScreenCapture() {
  DrawShots(0);
}

bool ScreenCapture::Save(World& world, int widthPx, int heightPx, const std::string& pngPath) {
  if (widthPx <= 0 || heightPx <= 0) return false;
  const std::string& content = world.resources().contentDir();
  if (!canvas_ || canvas_->width != widthPx || canvas_->height != heightPx ||
      canvas_->content != content) {
    DrawShots(0);  // those written down for the old canvas
    canvas_ = std::make_unique<Canvas>(widthPx, heightPx, content);
  }
  if (!canvas_->renderer) {
    canvas_.reset();
    return false;
  }
  // The file is made when the shot is drawn; whether it can be is known now.
  if (std::FILE* probe = std::fopen((pngPath + ".part").c_str(), "wb")) {
    std::fclose(probe);
  } else {
    LogError("screenshot: cannot write " + pngPath + ".part");
    return false;
  }
  SdlRenderer& renderer = *canvas_->renderer;
  auto shot = std::make_unique<Shot>(renderer, pngPath);
  IRenderer* previous = world.renderer();
  const int oldW = world.screenWidth(), oldH = world.screenHeight();
  world.SetRenderer(&renderer);
  if (oldW != widthPx || oldH != heightPx) world.SetScreenSize(widthPx, heightPx);
  RenderWorld(world, shot->frame);
  if (oldW != widthPx || oldH != heightPx) world.SetScreenSize(oldW, oldH);
  world.SetRenderer(previous);
  renderer.CollectPictures();
  shot->frame.Replay();
  shot->pictures = renderer.AskForCollected();
  shots_.push_back(std::move(shot));
  // Shots are drawn a few behind, so that the workers have their pictures ready by then.
  DrawShots(kShotsBehind);
  return true;
}

void ScreenCapture::DrawShots(size_t keep) {
  while (shots_.size() > keep) {
    Shot& shot = *shots_.front();
    canvas_->renderer->WaitForPictures(shot.pictures);
    shot.frame.Replay();
    SDL_RenderFlush(canvas_->sdl);
    const SDL_Surface* s = canvas_->surface;
    if (!writer_->Write({static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4},
                        shot.path))
      failed_ = true;
    shots_.erase(shots_.begin());
  }
}

bool ScreenCapture::Finish() {
  DrawShots(0);
  const bool written = writer_->Finish() && !failed_;
  failed_ = false;
  return written;
}

bool CaptureScreen(World& world, int widthPx, int heightPx, const std::string& pngPath) {
  ScreenCapture capture;
  return capture.Save(world, widthPx, heightPx, pngPath) && capture.Finish();
}

bool SaveScreenshot(const std::string& path) {
  if (g_window) {
    g_window->pendingShot = path;
    return true;
  }
  World* world = World::Current();
  return world && CaptureScreen(*world, world->screenWidth(), world->screenHeight(), path);
}

}  // namespace nw
