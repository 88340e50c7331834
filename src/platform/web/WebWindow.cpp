// The game in a browser page: the canvas is the window, the browser calls each frame, a hidden
// tab pauses the game and its sound, and every save reaches the browser's persistent storage.
// The page (web/shell.html) sizes the canvas; the game follows its size at the screen's pixel
// ratio, so the vector art is drawn for the real pixels.
#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/App.h"
#include "platform/scene/World.h"
#include "platform/sdl/WindowLoop.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "platform/web/WebOutside.h"

namespace nw {

namespace {

constexpr const char* kCanvas = "#canvas";

struct Page {
  App* app = nullptr;
  SDL_Window* window = nullptr;
  WindowLoop* loop = nullptr;
  bool hidden = false;
  std::string reply;  // the last answer handed to the page's script
};
Page g_page;

// The page's glue (web/pre.js) copies what changed in the save folder to persistent storage;
// it looks after every frame, so a save is written through within the frame that made it.
EM_JS(void, PersistSaves, (), {
  if (Module.nwPersistSaves) Module.nwPersistSaves();
});
EM_JS(void, SetSoundRunning, (int on), {
  var sdl = Module.SDL2;
  if (sdl && sdl.audioContext) {
    if (on)
      sdl.audioContext.resume();
    else
      sdl.audioContext.suspend();
  }
});
EM_JS(void, TellPageStarted, (), {
  if (Module.nwStarted) Module.nwStarted();
});

// The canvas's size in CSS pixels, which the game takes as its window points.
void FollowCanvasSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const int w = static_cast<int>(cssW), h = static_cast<int>(cssH);
  int winW = 0, winH = 0;
  SDL_GetWindowSize(g_page.window, &winW, &winH);
  if (w > 0 && h > 0 && (w != winW || h != winH)) SDL_SetWindowSize(g_page.window, w, h);
}

// The program has stopped: the page says so instead of showing a frozen frame.
EM_JS(void, TellPageStopped, (const char* why), {
  if (Module.onAbort) Module.onAbort(UTF8ToString(why));
});

void OneFrame() {
  if (g_page.hidden) return;
  FollowCanvasSize();
  static bool first = true;
  bool going = false;
  try {
    going = g_page.loop->Frame();
  } catch (const std::exception& e) {
    // On the desktop this would end the program; here the page must not freeze without a word.
    LogError(std::string("the game stopped: ") + e.what());
    TellPageStopped(e.what());
  }
  if (!going) {
    emscripten_cancel_main_loop();
    return;
  }
  PersistSaves();
  if (first && g_page.loop->drew()) {
    first = false;
    TellPageStarted();
  }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  g_page.hidden = e->hidden;
  SetSoundRunning(!e->hidden);
  if (e->hidden) {
    emscripten_pause_main_loop();
    PersistSaves();
  } else {
    g_page.loop->RestartClock();
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

// One stored value as JSON: times as seconds since 1970, maps as objects.
template <class T>
nlohmann::json ToJson(const T& v) {
  if constexpr (std::is_same_v<T, DateTime>) {
    return std::chrono::duration_cast<std::chrono::seconds>(v.time_since_epoch()).count();
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> ||
                       std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, StringList>) {
    return v;
  } else {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, item] : v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(key)>, int>)
        out[std::to_string(key)] = ToJson(item);
      else
        out[key] = ToJson(item);
    }
    return out;
  }
}

const char* Reply(const nlohmann::json& j) {
  g_page.reply = j.dump();
  return g_page.reply.c_str();
}

}  // namespace

int RunWindowed(App& app) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot use the page's canvas: ") + SDL_GetError());
    return 1;
  }
  // Made 1×1 so that SDL sees the canvas sized by the page and leaves its CSS size alone; the
  // first frame takes the page's size.
  SDL_Window* window =
      SDL_CreateWindow("Nookwell", 0, 0, 1, 1, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* sdl = window ? CreateWindowRenderer(window) : nullptr;
  if (!sdl) {
    LogError(std::string("cannot draw on the page's canvas: ") + SDL_GetError());
    return 1;
  }
  static WebOutside outside;
  SetOutside(&outside);
  g_page.app = &app;
  g_page.window = window;
  // The page lives until the tab closes: the loop, the window and the app are never torn down.
  g_page.loop = new WindowLoop(app, window, sdl, true);
  FollowCanvasSize();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_main_loop(OneFrame, 0, EM_TRUE);
  return 0;
}

}  // namespace nw

// For the page's script and the browser test: where an object is, what the store holds, the
// game's clock.
extern "C" {

// {"found", "ready", "x", "y"}: x and y in CSS pixels of the canvas; ready as a script's
// `waitfor` means it (on screen and, for a button, taking taps).
EMSCRIPTEN_KEEPALIVE const char* nw_web_locate(const char* path) {
  using namespace nw;
  World& world = g_page.app->world();
  GameObject* go = FindTapTarget(world, path);
  Vec2 px;
  const bool onScreen = ScreenCenter(world, go, px);
  auto* button = go ? go->GetComponent<Selectable>() : nullptr;
  const Vec2 at = g_page.loop->pointer().ToWindow(px);
  return Reply({{"found", go != nullptr},
                {"ready", onScreen && (!button || button->IsInteractable())},
                {"x", at.x},
                {"y", at.y}});
}

// The value stored under `key` as JSON, or null.
EMSCRIPTEN_KEEPALIVE const char* nw_web_saved(const char* key) {
  using namespace nw;
  auto value = g_page.app->store().Load(key);
  return Reply(value ? std::visit([](const auto& v) { return ToJson(v); }, *value)
                     : nlohmann::json());
}

// {"rasterised", "textRenders", "pictureMB"}: what the renderer has made since the page started,
// and what its picture textures hold now.
EMSCRIPTEN_KEEPALIVE const char* nw_web_render_stats() {
  using namespace nw;
  const RenderStats& s = g_page.loop->stats();
  return Reply({{"rasterised", s.rasterised},
                {"textRenders", s.textRenders},
                {"pictureMB", static_cast<double>(g_page.loop->pictureBytes()) / (1 << 20)}});
}

EMSCRIPTEN_KEEPALIVE double nw_web_time() {
  return nw::g_page.app->world().time().unscaledTime;
}

}  // extern "C"
