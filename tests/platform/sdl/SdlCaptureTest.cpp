// Screen capture: the headless capture through the software renderer, the screenshot request
// the game's share feature uses, and the window loop saving its own screen.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/App.h"
#include "platform/CoreTestSupport.h"
#include "platform/content/SceneLoader.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlTestSupport.h"

using namespace sdltest;

namespace {

constexpr const char* kScene = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Red
        rect: {size: [100, 100]}
        components: [{type: Image, color: "#FF0000"}]
      - name: Pic
        rect: {pos: [0, 150], size: [200, 100]}
        components: [{type: Image, sprite: "halves"}]
      - name: Label
        rect: {pos: [0, -150], size: [300, 60]}
        components: [{type: Text, text: "<b>こんにちは</b>、<color=#FF8800>世界</color>", fontSize: 24}]
)";

constexpr const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">)"
                                R"(<rect width="10" height="10" fill="#FF0000"/>)"
                                R"(<rect x="10" width="10" height="10" fill="#0000FF"/></svg>)";

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Png {
  int w = 0, h = 0;
  uint32_t centre = 0;
};

Png Load(const fs::path& p) {
  Png out;
  SDL_Surface* raw = IMG_Load(p.string().c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  out.w = s->w;
  out.h = s->h;
  out.centre = static_cast<const uint32_t*>(s->pixels)[(s->h / 2) * s->pitch / 4 + s->w / 2];
  SDL_FreeSurface(s);
  SDL_FreeSurface(raw);
  return out;
}

bool AnyLeftover(const fs::path& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".part") return true;
  return false;
}

// The scene above in `world` on a 300 × 600 screen, its picture in `dir`.
bool ShowScene(TempDir& dir, nw::World& world) {
  dir.Write("content/art/halves.svg", kHalves);
  world.resources().SetContentDir(dir.str() + "/content");
  world.SetScreenSize(300, 600);
  if (!coretest::AddFromText(world, kScene)) return false;
  world.Step(1 / 60.0f);
  return true;
}

}  // namespace

TEST(SdlCapture, TheSameSceneGivesTheSameBytes) {
  TempDir dir("sdl-capture");
  nw::World world;
  ASSERT_TRUE(ShowScene(dir, world));

  ASSERT_TRUE(nw::CaptureScreen(world, 300, 600, (dir.path() / "a.png").string()));
  ASSERT_TRUE(nw::CaptureScreen(world, 300, 600, (dir.path() / "b.png").string()));
  std::string a = ReadBytes(dir.path() / "a.png"), b = ReadBytes(dir.path() / "b.png");
  EXPECT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == b) << "two captures of one frame differ";
  EXPECT_FALSE(AnyLeftover(dir.path()));

  Png shot = Load(dir.path() / "a.png");
  EXPECT_EQ(shot.w, 300);
  EXPECT_EQ(shot.h, 600);
  EXPECT_EQ(shot.centre & 0xFFFFFF, 0xFF0000u) << "the red square is in the middle";
}

TEST(SdlCapture, ACaptureAtAnotherSizeLeavesTheWorldAsItWas) {
  TempDir dir("sdl-capture-size");
  nw::World world;
  ASSERT_TRUE(ShowScene(dir, world));
  ASSERT_TRUE(nw::CaptureScreen(world, 150, 300, (dir.path() / "small.png").string()));
  Png shot = Load(dir.path() / "small.png");
  EXPECT_EQ(shot.w, 150);
  EXPECT_EQ(shot.h, 300);
  EXPECT_EQ(shot.centre & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(world.screenWidth(), 300);
  EXPECT_EQ(world.screenHeight(), 600);
  EXPECT_EQ(world.renderer(), nullptr);
  EXPECT_FALSE(nw::CaptureScreen(world, 0, 300, (dir.path() / "none.png").string()));
  EXPECT_FALSE(fs::exists(dir.path() / "none.png"));
}

// A script's shots are written down at once and drawn later, while the game plays on: each file
// shows the world as it was when its shot was saved (as a capture on the spot does), also across
// a change of size, and a file that cannot be made fails its shot at once, the others still
// being written.
TEST(SdlCapture, ShotsDrawnLaterShowTheWorldAsItWasWhenSaved) {
  TempDir dir("sdl-capture-later");
  nw::World world;
  ASSERT_TRUE(ShowScene(dir, world));
  struct Shot {
    float x, y;  // where the red square and the picture go
    int w, h;    // the shot's size
  };
  const Shot shots[] = {{0, 0, 300, 600},    {-80, 40, 300, 600}, {60, -120, 300, 600},
                        {30, 200, 150, 300}, {-40, 10, 300, 600}, {90, 90, 300, 600}};
  nw::ScreenCapture later;
  int n = 0;
  for (const Shot& s : shots) {
    world.FindByPath("Canvas/Red")->transform().SetAnchoredPosition({s.x, s.y});
    world.FindByPath("Canvas/Pic")->transform().SetAnchoredPosition({-s.y, 150 + s.x});
    world.Step(1 / 60.0f);
    const std::string name = std::to_string(n++);
    ASSERT_TRUE(
        nw::CaptureScreen(world, s.w, s.h, (dir.path() / ("now" + name + ".png")).string()));
    ASSERT_TRUE(later.Save(world, s.w, s.h, (dir.path() / ("later" + name + ".png")).string()));
    EXPECT_FALSE(later.Save(world, s.w, s.h, (dir.path() / "no-such-dir" / "x.png").string()));
  }
  ASSERT_TRUE(later.Finish());
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const std::string now = ReadBytes(dir.path() / ("now" + std::to_string(i) + ".png"));
    EXPECT_GT(now.size(), 500u);
    EXPECT_TRUE(ReadBytes(dir.path() / ("later" + std::to_string(i) + ".png")) == now);
    if (i > 0) {
      EXPECT_FALSE(ReadBytes(dir.path() / ("now" + std::to_string(i - 1) + ".png")) == now)
          << "the world moved between the shots";
    }
  }
  EXPECT_FALSE(AnyLeftover(dir.path()));
  EXPECT_FALSE(fs::exists(dir.path() / "no-such-dir"));
  EXPECT_EQ(world.renderer(), nullptr);
  EXPECT_EQ(world.screenWidth(), 300);
}

TEST(SdlCapture, AScreenshotWithoutAWindowIsWrittenAtOnce) {
  TempDir dir("sdl-shot");
  nw::World world;
  world.resources().SetContentDir(dir.str() + "/content");
  world.SetScreenSize(120, 260);
  ASSERT_TRUE(coretest::AddFromText(world, kScene));
  world.Step(1 / 60.0f);
  fs::path shot = dir.path() / "image.png";
  ASSERT_TRUE(nw::SaveScreenshot(shot.string()));
  Png png = Load(shot);
  EXPECT_EQ(png.w, 120);
  EXPECT_EQ(png.h, 260);
  EXPECT_FALSE(nw::SaveScreenshot((dir.path() / "no-such-dir" / "image.png").string()));
}

// The windowed game on the scene above, its files in `dir`.
nw::AppOptions WindowOn(TempDir& dir) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display here; SDL draws in memory
  dir.Write("content/art/halves.svg", kHalves);
  dir.Write("content/scenes/Shot.yaml", kScene);
  nw::AppOptions o;
  o.scene = "Shot";
  o.contentDir = dir.str() + "/content";
  o.saveDir = dir.str() + "/save";
  return o;
}

TEST(SdlCapture, TheWindowRunsTheGameAndSavesWhatItShows) {
  TempDir dir("sdl-window");
  nw::AppOptions o = WindowOn(dir);
  o.width = 200;
  o.height = 400;
  o.runSeconds = 0.05;
  o.screenshot = (dir.path() / "window.png").string();
  o.screenshotAt = 0;
  nw::App app(o);
  ASSERT_TRUE(app.Boot());
  EXPECT_EQ(nw::RunWindowed(app), 0);
  Png png = Load(dir.path() / "window.png");
  EXPECT_EQ(png.w, 200);
  EXPECT_EQ(png.h, 400);
  EXPECT_EQ(png.centre & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(app.world().screenWidth(), 200);
  EXPECT_EQ(app.world().renderer(), nullptr) << "the window's renderer is gone with it";
  EXPECT_GT(app.world().time().frameCount, 1);
}

// Closing the window ends the frame loop before the next frame and gives everything back.
TEST(SdlCapture, ClosingTheWindowEndsTheGameCleanly) {
  TempDir dir("sdl-close");
  nw::AppOptions o = WindowOn(dir);
  o.runSeconds = 30;  // far longer than the test waits: only the close can end it sooner
  nw::App app(o);
  ASSERT_TRUE(app.Boot());
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(nw::RunWindowed(app), 0);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_EQ(app.world().time().frameCount, 0);
  EXPECT_EQ(app.world().renderer(), nullptr);
}
