// A play script in the window: its taps are window mouse events, read back through the window's
// own letterbox mapping, and its shots are the pixels the window shows.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/App.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

using namespace sdltest;

namespace {

// A button off the middle, so a tap mapped without the bars beside the game would miss it.
constexpr const char* kScene = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Back
        rect: {stretch: true}
        components: [{type: Image, color: "#203040", raycastTarget: false}]
      - name: Corner
        rect: {pos: [120, 250], size: [100, 100]}
        components: [{type: Image, color: "#FF0000"}, {type: Button}]
)";

struct WindowRun {
  TempDir dir{"sdl-script"};
  nw::AppOptions options;
  // `script` may name the run's folder as DIR.
  WindowRun(int width, int height, std::string script) {
    for (size_t at; (at = script.find("DIR")) != std::string::npos;)
      script.replace(at, 3, dir.str());
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display here; SDL draws in memory
    dir.Write("content/scenes/Play.yaml", kScene);
    dir.Write("play.txt", script);
    options.scene = "Play";
    options.contentDir = dir.str() + "/content";
    options.saveDir = dir.str() + "/save";
    options.width = width;
    options.height = height;
    options.runSeconds = 20;  // a guard: the scripts below end well before
    options.script = dir.str() + "/play.txt";
  }
};

SDL_Point SizeOf(const fs::path& png) {
  SDL_Surface* s = IMG_Load(png.string().c_str());
  if (!s) return {0, 0};
  SDL_Point size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

TEST(SdlScript, TapsGoThroughTheWindowsEventsInAWideWindowToo) {
  struct Case {
    int width, height;
    SDL_Point shot;  // the game's column
  } cases[] = {
      {200, 400, {200, 400}}, {600, 300, {138, 300}},  // bars left and right of a 138-pixel column
  };
  for (const auto& c : cases) {
    WindowRun run(c.width, c.height,
                  "wait 0.1\ntap Canvas/Corner\nwait 0.1\ntap Canvas/Corner\n"
                  "shot DIR/window.png\nquit\n");
    nw::App app(run.options);
    ASSERT_TRUE(app.Boot());
    int clicks = 0;
    app.world().FindByPath("Canvas/Corner")->GetComponent<nw::Button>()->onClick.AddListener([&] {
      ++clicks;
    });
    EXPECT_EQ(app.Run(), 0) << c.width << "x" << c.height;
    EXPECT_EQ(clicks, 2) << c.width << "x" << c.height;
    SDL_Point size = SizeOf(run.dir.path() / "window.png");
    EXPECT_EQ(size.x, c.shot.x) << c.width << "x" << c.height;
    EXPECT_EQ(size.y, c.shot.y) << c.width << "x" << c.height;
    EXPECT_LT(app.world().time().unscaledTime, 1) << "the quit ended the window";
    // While the script plays every frame is 1/60 s, however long it took to draw.
    EXPECT_NEAR(app.world().time().unscaledTime, app.world().time().frameCount / 60.0, 1e-4);
  }
}

TEST(SdlScript, ABadScriptIsNotPlayedAndTheGameRunsOn) {
  WindowRun run(200, 400, "wait 0.1\ntap\nquit\n");
  run.options.runSeconds = 0.3;
  nw::LogCapture log;
  nw::App app(run.options);
  ASSERT_TRUE(app.Boot());
  EXPECT_EQ(app.Run(), 1);
  EXPECT_TRUE(log.Contains("script not played: " + run.options.script + ":2: usage: tap PATH"));
  EXPECT_GE(app.world().time().unscaledTime, 0.3) << "no quit: the window ran to its time";
}

}  // namespace
