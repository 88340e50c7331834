// Pictures through the SDL renderer: natural sizes, drawing (flip, part, tint, rotation, clip),
// the texture cache and missing pictures.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/CoreTestSupport.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/services/Log.h"
#include "platform/ui/FrameRecorder.h"
#include "platform/ui/UI.h"

using namespace sdltest;

namespace {

// Left half red, right half blue.
constexpr const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">)"
                                R"(<rect width="10" height="10" fill="#FF0000"/>)"
                                R"(<rect x="10" width="10" height="10" fill="#0000FF"/></svg>)";

std::string Svg(const std::string& attributes) {
  return "<?xml version=\"1.0\"?>\n<!-- a comment before <svg> -->\n<svg "
         "xmlns=\"http://www.w3.org/2000/svg\" " +
         attributes + "><rect width=\"10\" height=\"10\" fill=\"#00FF00\"/></svg>";
}

class SdlPictureTest : public ::testing::Test {
 protected:
  SdlPictureTest() : dir_("sdl-pictures") {
    dir_.Write("content/art/halves.svg", kHalves);
    dir_.Write("content/art/sized.svg", Svg("width=\"64\" height=\"32px\""));
    dir_.Write("content/art/rooms/viewbox.svg", Svg("viewBox=\"0 0 50 80\""));
    dir_.Write("content/art/widthonly.svg", Svg("width='100' viewBox='0,0,50,25'"));
    dir_.Write("content/art/percent.svg",
               Svg("width=\"100%\" height=\"100%\" viewBox=\"0 0 30 40\""));
    dir_.Write("content/art/nosize.svg", Svg(""));
    dir_.Write("content/outside.svg", kHalves);
    dir_.Write("icons/star.svg", Svg("width=\"32\" height=\"32\" viewBox=\"0 0 32 32\""));
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(png, nullptr, 0xFF00FF00);
    IMG_SavePNG(png, (dir_.str() + "/content/art/dot.png").c_str());
    SDL_FreeSurface(png);
  }
  std::string content() const { return dir_.str() + "/content"; }
  std::string icons() const { return dir_.str() + "/icons"; }

  TempDir dir_;
};

void ExpectColour(uint32_t pixel, int r, int g, int b, const std::string& where) {
  EXPECT_NEAR(Red(pixel), r, 3) << where;
  EXPECT_NEAR(Green(pixel), g, 3) << where;
  EXPECT_NEAR(Blue(pixel), b, 3) << where;
}

// One frame of "halves" drawn `width` wide; returns the pictures rasterised so far.
long DrawHalves(SoftCanvas& canvas, float width) {
  canvas.renderer().BeginFrame(nw::Color::Black());
  canvas.renderer().DrawPicture("halves", Box(0, 0, width, width / 2), nw::Color::White(), false,
                                nullptr, {0, 0, 1, 1});
  canvas.renderer().EndFrame();
  return canvas.stats().rasterised;
}

}  // namespace

TEST_F(SdlPictureTest, NaturalSizesComeFromTheFiles) {
  SoftCanvas canvas(8, 8, content(), icons());
  struct Case {
    const char* name;
    nw::Vec2 size;
  } cases[] = {
      {"sized", {64, 32}},           {"rooms/viewbox", {50, 80}}, {"widthonly", {100, 50}},
      {"percent", {30, 40}},         {"halves.svg", {20, 10}},    {"dot", {7, 5}},
      {"icon:star", {32, 32}},       {"nosize", {0, 0}},          {"no/such/picture", {0, 0}},
      {"icon:no-such-icon", {0, 0}},
  };
  nw::LogCapture log;
  for (const auto& c : cases) {
    nw::Vec2 s = canvas.renderer().PictureSize(c.name);
    EXPECT_FLOAT_EQ(s.x, c.size.x) << c.name;
    EXPECT_FLOAT_EQ(s.y, c.size.y) << c.name;
  }
}

TEST(SdlPictureMath, RasterBucketsRoundUpByAnEighthOfAnOctaveOrEightPixels) {
  const std::pair<float, int> table[] = {{0.2f, 8},    {8, 8},      {9, 16},    {31, 32},
                                         {81, 88},     {100, 104},  {828, 832}, {1000, 1024},
                                         {1024, 1024}, {1025, 1152}};
  for (auto [px, bucket] : table) EXPECT_EQ(nw::RasterBucket(px), bucket) << px;
  int previous = 0;
  for (int px = 1; px <= 3000; ++px) {
    int b = nw::RasterBucket(static_cast<float>(px));
    ASSERT_GE(b, px);
    ASSERT_LE(b, std::max((px + 7) / 8 * 8, px + px / 8 + 1)) << px;
    ASSERT_GE(b, previous);
    previous = b;
  }
}

TEST_F(SdlPictureTest, DrawsPicturesFlippedPartlyTintedTurnedAndClipped) {
  const nw::Quad upright = Box(10, 10, 100, 50);
  // The same box turned half way round: its bottom-left corner is now at the top right.
  const nw::Quad turned = {nw::Vec2{110, 10}, nw::Vec2{110, 60}, nw::Vec2{10, 60},
                           nw::Vec2{10, 10}};
  // Mirrored by a negative scale: its left corners are on the right.
  const nw::Quad mirrored = {nw::Vec2{110, 60}, nw::Vec2{110, 10}, nw::Vec2{10, 10},
                             nw::Vec2{10, 60}};
  const nw::Rect leftOnly{10, 10, 50, 50};
  struct Case {
    const char* label;
    nw::Quad quad;
    bool flipX;
    nw::Rect uv;
    nw::Color tint;
    const nw::Rect* clip;
    int left[3], right[3];
  } cases[] = {
      {"plain",
       upright,
       false,
       {0, 0, 1, 1},
       nw::Color::White(),
       nullptr,
       {255, 0, 0},
       {0, 0, 255}},
      {"flipX", upright, true, {0, 0, 1, 1}, nw::Color::White(), nullptr, {0, 0, 255}, {255, 0, 0}},
      {"mirrored",
       mirrored,
       false,
       {0, 0, 1, 1},
       nw::Color::White(),
       nullptr,
       {0, 0, 255},
       {255, 0, 0}},
      {"right half",
       upright,
       false,
       {0.5f, 0, 0.5f, 1},
       nw::Color::White(),
       nullptr,
       {0, 0, 255},
       {0, 0, 255}},
      {"turned",
       turned,
       false,
       {0, 0, 1, 1},
       nw::Color::White(),
       nullptr,
       {0, 0, 255},
       {255, 0, 0}},
      {"half alpha",
       upright,
       false,
       {0, 0, 1, 1},
       {1, 1, 1, 0.5f},
       nullptr,
       {128, 0, 0},
       {0, 0, 128}},
      {"no red", upright, false, {0, 0, 1, 1}, {0, 1, 1, 1}, nullptr, {0, 0, 0}, {0, 0, 255}},
      {"clipped",
       upright,
       false,
       {0, 0, 1, 1},
       nw::Color::White(),
       &leftOnly,
       {255, 0, 0},
       {0, 0, 0}},
  };
  SoftCanvas canvas(120, 70, content(), icons());
  for (const auto& c : cases) {
    canvas.renderer().BeginFrame(nw::Color::Black());
    canvas.renderer().DrawPicture("halves", c.quad, c.tint, c.flipX, c.clip, c.uv);
    canvas.renderer().EndFrame();
    ExpectColour(canvas.Pixel(30, 35), c.left[0], c.left[1], c.left[2],
                 c.label + std::string(" left"));
    ExpectColour(canvas.Pixel(90, 35), c.right[0], c.right[1], c.right[2],
                 c.label + std::string(" right"));
    ExpectColour(canvas.Pixel(5, 5), 0, 0, 0, c.label + std::string(" outside"));
  }
}

// A backdrop wider than the screen, drawn past both edges (SDL's software geometry used to crash
// on such a large texture drawn this large).
TEST_F(SdlPictureTest, APictureFarLargerThanTheCanvasDrawsAcrossIt) {
  SoftCanvas canvas(828, 120, content());
  canvas.renderer().BeginFrame(nw::Color::Black());
  canvas.renderer().DrawPicture("halves", Box(-300, -200, 1428, 500), nw::Color::White(), false,
                                nullptr, {0, 0, 1, 1});
  canvas.renderer().EndFrame();
  ExpectColour(canvas.Pixel(10, 60), 255, 0, 0, "left");
  ExpectColour(canvas.Pixel(810, 60), 0, 0, 255, "right");
}

// A picture reaching past the canvas or its clip (a zoomed room) is cut to the part that shows
// before SDL scales it; every part stays where the whole picture puts it.
TEST_F(SdlPictureTest, APictureReachingPastTheCanvasOrItsClipKeepsItsPlace) {
  struct Case {
    const char* name;
    float left, top, width;  // of the whole picture, twice as wide as high
    bool clipped;            // to the middle of the canvas
  };
  const Case cases[] = {
      {"past the left edge", -500, -100, 1200, false},
      {"past the right edge", 60, -50, 300, false},
      {"past every edge", -333.3f, -275.5f, 1000, false},
      {"past its clip", -120.4f, 0, 480, true},
  };
  for (const Case& c : cases) {
    SoftCanvas canvas(300, 120, content());
    canvas.renderer().DrawOneFrame();
    const nw::Rect clip{50, 20, 200, 80};
    canvas.renderer().BeginFrame(nw::Color::Black());
    canvas.renderer().DrawPicture("halves", Box(c.left, c.top, c.width, c.width / 2),
                                  nw::Color::White(), false, c.clipped ? &clip : nullptr,
                                  {0, 0, 1, 1});
    canvas.renderer().EndFrame();
    const int boundary = static_cast<int>(std::lround(c.left + c.width / 2));
    ExpectColour(canvas.Pixel(boundary - 3, 60), 255, 0, 0, std::string(c.name) + ": red side");
    ExpectColour(canvas.Pixel(boundary + 3, 60), 0, 0, 255, std::string(c.name) + ": blue side");
    if (c.clipped) {
      ExpectColour(canvas.Pixel(45, 60), 0, 0, 0, std::string(c.name) + ": left of the clip");
      ExpectColour(canvas.Pixel(150, 10), 0, 0, 0, std::string(c.name) + ": above the clip");
    }
  }
}

// A capture rasterises nothing it does not show; the window draws pictures just off the screen
// too, so that a drag or a zoom finds them ready.
TEST_F(SdlPictureTest, OnlyTheWindowRasterisesPicturesOffTheScreen) {
  for (bool oneFrame : {false, true}) {
    SoftCanvas canvas(300, 120, content());
    if (oneFrame) canvas.renderer().DrawOneFrame();
    const nw::Rect clip{0, 0, 100, 100};
    canvas.renderer().BeginFrame(nw::Color::Black());
    canvas.renderer().DrawPicture("halves", Box(310, 0, 100, 50), nw::Color::White(), false,
                                  nullptr, {0, 0, 1, 1});
    canvas.renderer().DrawPicture("sized", Box(150, 0, 100, 50), nw::Color::White(), false, &clip,
                                  {0, 0, 1, 1});
    canvas.renderer().EndFrame();
    EXPECT_EQ(canvas.stats().rasterised, oneFrame ? 0 : 2) << (oneFrame ? "one frame" : "window");
  }
}

// The window keeps its frame: a frame where a picture moved over others, and a small quad far
// from it, redraws their areas only, and the screen then holds what a whole frame draws: the same
// pixels where pictures sit on whole pixels at their raster's size; where one is scaled across
// an area's edge, resampling its part may move an edge pixel a little, but no pixel of the area
// is left with the clear colour or stale (the frame must look the same). So it does when the
// first frame went straight onto the screen and no frame was kept yet.
TEST_F(SdlPictureTest, AFrameRedrawnInPartLooksAsTheWholeFrame) {
  struct Case {
    const char* label;
    nw::Rect sized;  // where a half-transparent picture lies under the moving ones
    int tolerance;   // in any channel of any pixel
  } cases[] = {
      {"on whole pixels", {100, 20, 120, 60}, 0},
      {"scaled, between pixels", {100.4f, 20.6f, 117.3f, 61.7f}, 48},
  };
  for (const Case& c : cases)
    for (bool firstStraight : {false, true}) {
      auto scene = [&](nw::IRenderer& r, float x, float y) {
        r.BeginFrame(nw::Color::Bytes(20, 30, 40));
        r.DrawSolid(Box(0, 0, 300, 120), nw::Color::Bytes(200, 180, 90), nullptr);
        r.DrawPicture("sized", Box(c.sized.x, c.sized.y, c.sized.width, c.sized.height),
                      nw::Color{1, 1, 1, 0.5f}, false, nullptr, {0, 0, 1, 1});
        r.DrawPicture("halves", Box(x, 30.5f, 80, 40), nw::Color::White(), false, nullptr,
                      {0, 0, 1, 1});
        r.DrawSolid(Box(150, 0, 20, 120), nw::Color{0, 0, 1, 0.25f}, nullptr);
        r.DrawSolid(Box(280, y, 12, 12), nw::Color{1, 0, 0, 0.5f}, nullptr);
        r.EndFrame();
      };
      SoftCanvas kept(300, 120, content()), whole(300, 120, content());
      kept.renderer().KeepFrames(firstStraight);
      kept.renderer().SetViewport({0, 0, 300, 120}, nw::Color::Black());
      whole.renderer().SetViewport({0, 0, 300, 120}, nw::Color::Black());
      nw::FrameRecorder recorder(kept.renderer());
      const struct {
        float x, y;
      } moves[] = {{40, 2}, {40, 2}, {95.3f, 2}, {95.3f, 60.5f}, {150, 100}, {20, 100}};
      for (const auto& m : moves) {
        scene(recorder, m.x, m.y);
        if (recorder.LooksAsShown()) continue;
        recorder.ReplayChanges();
        scene(whole.renderer(), m.x, m.y);
        const std::vector<uint32_t> got = kept.Pixels(), want = whole.Pixels();
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < got.size(); ++i)
          for (int shift = 0; shift < 32; shift += 8) {
            const int d = std::abs(static_cast<int>((got[i] >> shift) & 255) -
                                   static_cast<int>((want[i] >> shift) & 255));
            if (d > worst) worst = d, at = i;
          }
        EXPECT_LE(worst, c.tolerance)
            << c.label << (firstStraight ? ", the first frame straight" : "") << ": the picture at "
            << m.x << ", the quad at " << m.y << ", worst at " << at % 300 << ", " << at / 300;
      }
    }
}

// An opaque solid over the whole output is drawn as a clear. Every other solid is drawn over
// what is there: a see-through one, one that leaves some of the output, one under a clip, and one
// over a game area with bars beside it.
TEST_F(SdlPictureTest, ASolidOverTheWholeOutputCoversWhatAFillCovers) {
  struct Case {
    const char* name;
    SDL_Rect area;  // of the 40x40 output; the bars are white
    nw::Quad quad;
    nw::Color color;
    std::optional<nw::Rect> clip;
    struct Expect {
      int x, r, g, b;
    } left, right;  // output pixels at (x, 20)
  };
  const nw::Color red = nw::Color::Bytes(255, 0, 0), half{1, 0, 0, 0.5f};
  const SDL_Rect all{0, 0, 40, 40}, bars{10, 0, 20, 40};
  const nw::Rect right{20, 0, 20, 40};
  const Case cases[] = {
      {"opaque over all", all, Box(0, 0, 40, 40), red, {}, {5, 255, 0, 0}, {35, 255, 0, 0}},
      {"beyond the edges", all, Box(-5, -5, 50, 50), red, {}, {5, 255, 0, 0}, {35, 255, 0, 0}},
      {"see-through", all, Box(0, 0, 40, 40), half, {}, {5, 128, 0, 128}, {35, 128, 128, 0}},
      {"right half only", all, Box(20, 0, 20, 40), red, {}, {5, 0, 0, 255}, {35, 255, 0, 0}},
      {"clipped to a half", all, Box(0, 0, 40, 40), red, right, {5, 0, 0, 255}, {35, 255, 0, 0}},
      {"bars beside it", bars, Box(0, 0, 20, 40), red, {}, {5, 255, 255, 255}, {25, 255, 0, 0}},
  };
  for (const Case& c : cases) {
    SoftCanvas canvas(40, 40, content());
    canvas.renderer().SetViewport(c.area, nw::Color::White());
    canvas.renderer().BeginFrame(nw::Color::Bytes(0, 255, 0));
    // The game area's left half blue, its right half the green of the clear.
    canvas.renderer().DrawSolid(Box(0, 0, c.area.w / 2.0f, 40), nw::Color::Bytes(0, 0, 255),
                                nullptr);
    canvas.renderer().DrawSolid(c.quad, c.color, c.clip ? &*c.clip : nullptr);
    canvas.renderer().EndFrame();
    for (const auto& e : {c.left, c.right})
      ExpectColour(canvas.Pixel(e.x, 20), e.r, e.g, e.b, c.name + (" at x " + std::to_string(e.x)));
  }
}

TEST_F(SdlPictureTest, SolidQuadsBlendAndAnEmptyClipDrawsNothing) {
  SoftCanvas canvas(40, 40, content());
  const nw::Rect nothing{10, 10, 0, 20};
  canvas.renderer().BeginFrame(nw::Color::Black());
  canvas.renderer().DrawSolid(Box(0, 0, 20, 40), {1, 1, 1, 0.5f}, nullptr);
  canvas.renderer().DrawSolid(Box(20, 0, 20, 40), nw::Color::White(), &nothing);
  canvas.renderer().EndFrame();
  ExpectColour(canvas.Pixel(10, 20), 128, 128, 128, "half white");
  ExpectColour(canvas.Pixel(30, 20), 0, 0, 0, "clipped away");
}

TEST_F(SdlPictureTest, ASceneDrawnAgainMakesNoNewTextures) {
  nw::World world;
  world.resources().SetContentDir(content());
  world.SetScreenSize(375, 667);
  ASSERT_TRUE(coretest::AddFromText(world, R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Pic
        rect: {size: [100, 50]}
        components: [{type: Image, sprite: "halves"}]
      - name: Icon
        rect: {pos: [0, 100], size: [40, 40]}
        components: [{type: Image, sprite: "icon:star"}]
      - name: Dot
        rect: {pos: [0, 200], size: [70, 50]}
        components: [{type: Image, sprite: "dot"}]
      - name: Label
        rect: {pos: [0, -100], size: [300, 60]}
        components: [{type: Text, text: "<b>こんにちは</b>、世界", fontSize: 20}]
)"));
  SoftCanvas canvas(375, 667, content(), icons());
  world.SetRenderer(&canvas.renderer());
  world.Step(1 / 60.0f);
  nw::RenderWorld(world, canvas.renderer());
  const nw::RenderStats first = canvas.stats();
  EXPECT_EQ(first.rasterised, 3);
  EXPECT_EQ(first.textRenders, 1);
  EXPECT_GT(first.glyphRenders, 0);
  for (int frame = 0; frame < 3; ++frame) {
    world.Step(1 / 60.0f);
    nw::RenderWorld(world, canvas.renderer());
  }
  EXPECT_EQ(canvas.stats().rasterised, first.rasterised);
  EXPECT_EQ(canvas.stats().textRenders, first.textRenders);
  EXPECT_EQ(canvas.stats().glyphRenders, first.glyphRenders);
  world.SetRenderer(nullptr);
}

TEST_F(SdlPictureTest, ScalingUsesNearbyTexturesUntilTheSizeSettles) {
  SoftCanvas canvas(300, 120, content());
  auto frame = [&](float width) { return DrawHalves(canvas, width); };
  EXPECT_EQ(frame(81), 1);
  EXPECT_EQ(frame(85), 1) << "same size step";
  // A growing tween: each frame a new size, shown with the texture there is.
  for (float w : {100.0f, 130.0f, 160.0f}) {
    EXPECT_EQ(frame(w), 1) << w;
    ExpectColour(canvas.Pixel(static_cast<int>(w / 4), 10), 255, 0, 0, "stand-in drawn");
  }
  EXPECT_EQ(frame(190), 1);
  EXPECT_EQ(frame(190), 1);
  EXPECT_EQ(frame(190), 2) << "rasterised once the size stayed";
  EXPECT_EQ(frame(190), 2);
  EXPECT_EQ(frame(85), 2) << "the first texture is still there";
}

// A capture draws one frame: a picture shown small and large in it (a bag icon and its close-up)
// is rasterised for both sizes there and then, not drawn large from the small texture.
TEST_F(SdlPictureTest, AOneFrameRendererRasterisesEachSizeAtOnce) {
  for (bool oneFrame : {false, true}) {
    SoftCanvas canvas(300, 120, content());
    if (oneFrame) canvas.renderer().DrawOneFrame();
    canvas.renderer().BeginFrame(nw::Color::Black());
    for (float width : {40.0f, 190.0f})
      canvas.renderer().DrawPicture("halves", Box(0, 0, width, width / 2), nw::Color::White(),
                                    false, nullptr, {0, 0, 1, 1});
    canvas.renderer().EndFrame();
    EXPECT_EQ(canvas.stats().rasterised, oneFrame ? 2 : 1) << (oneFrame ? "one frame" : "window");
  }
}

// A capture writes down what its frame shows first and rasterises all of it side by side: the
// frame then drawn rasterises nothing more and looks as if it had been drawn straight away, and
// the next shot of it rasterises nothing at all.
TEST_F(SdlPictureTest, ACaptureRasterisesItsFrameAheadAndDrawsItTheSame) {
  const nw::Color clear = nw::Color::Bytes(20, 30, 40);
  auto scene = [&](nw::IRenderer& r) {
    const nw::Rect all{0, 0, 1, 1};
    r.BeginFrame(clear);
    r.DrawPicture("halves", Box(10, 10, 80, 40), nw::Color::White(), false, nullptr, all);
    r.DrawPicture("halves", Box(100, 10, 190, 95), nw::Color::White(), true, nullptr, all);
    r.DrawPicture("sized", Box(20, 60, 64, 32), nw::Color{1, 1, 1, 0.5f}, false, nullptr, all);
    r.DrawPicture("rooms/viewbox", Box(250, 40, 25, 40), nw::Color::White(), false, nullptr, all);
    r.DrawPicture("dot", Box(0, 100, 14, 10), nw::Color::White(), false, nullptr, all);
    r.DrawPicture("widthonly", Box(400, 0, 50, 25), nw::Color::White(), false, nullptr, all);
    r.DrawSolid(Box(150, 0, 20, 120), nw::Color{0, 0, 1, 0.25f}, nullptr);
    r.EndFrame();
  };
  SoftCanvas ahead(300, 120, content()), straight(300, 120, content());
  ahead.renderer().DrawOneFrame();
  straight.renderer().DrawOneFrame();
  scene(straight.renderer());
  for (int shot = 0; shot < 2; ++shot) {
    SCOPED_TRACE(shot);
    const long before = ahead.stats().rasterised;
    ahead.renderer().CollectPictures();
    scene(ahead.renderer());
    const std::vector<uint32_t> collected = ahead.Pixels();
    EXPECT_TRUE(std::all_of(collected.begin(), collected.end(), [&](uint32_t p) {
      return p == collected.front();
    })) << "writing the frame down draws nothing";
    ahead.renderer().RasteriseCollected();
    const long made = ahead.stats().rasterised;
    EXPECT_EQ(made - before, shot == 0 ? straight.stats().rasterised : 0);
    scene(ahead.renderer());
    EXPECT_EQ(ahead.stats().rasterised, made) << "nothing was left to rasterise while drawing";
    EXPECT_EQ(ahead.Pixels(), straight.Pixels());
  }
}

TEST_F(SdlPictureTest, MissingPicturesLogOnceAndDrawNothing) {
  SoftCanvas canvas(120, 70, content(), icons());
  const char* names[] = {"no/such", "icon:nope", "../outside", "/etc/hostname",
                         "icon:../icons/star"};
  nw::LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    canvas.renderer().BeginFrame(nw::Color::Black());
    for (const char* n : names) {
      canvas.renderer().DrawPicture(n, Box(10, 10, 100, 50), nw::Color::White(), false, nullptr,
                                    {0, 0, 1, 1});
      EXPECT_EQ(canvas.renderer().PictureSize(n), nw::Vec2{}) << n;
    }
    canvas.renderer().EndFrame();
  }
  for (const char* n : names) {
    long lines = std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& l) {
      return l.find(std::string("\"") + n + "\"") != std::string::npos;
    });
    EXPECT_EQ(lines, 1) << n;
  }
  EXPECT_EQ(canvas.stats().missing, 5);
  EXPECT_EQ(canvas.stats().rasterised, 0);
  ExpectColour(canvas.Pixel(30, 35), 0, 0, 0, "nothing drawn");
}

TEST(SdlPictureDirs, IconFolderFromTheEnvironmentOrTheBuildTree) {
  const char* before = std::getenv("NW_ICON_DIR");
  std::string saved = before ? before : "";
  setenv("NW_ICON_DIR", "/tmp/some-icons", 1);
  EXPECT_EQ(nw::DefaultIconDir(), "/tmp/some-icons");
  unsetenv("NW_ICON_DIR");
  std::string fallback = nw::DefaultIconDir();
  EXPECT_TRUE(fallback.size() >= 6 && fallback.substr(fallback.size() - 6) == "/icons") << fallback;
  if (before) setenv("NW_ICON_DIR", saved.c_str(), 1);
}

// In the window a new size is made on the workers: until it is there, the frame draws what there
// is (a quick small raster the first time), and no frame waits for the sharp one.
TEST_F(SdlPictureTest, TheWindowRasterisesSharpSizesInTheBackground) {
  SoftCanvas canvas(300, 200, content());
  canvas.renderer().RasteriseInBackground();
  nw::PictureCache& cache = canvas.renderer().pictures();
  auto frame = [&](float width) { return DrawHalves(canvas, width); };
  EXPECT_EQ(frame(280), 1) << "a quick raster at first sight";
  ExpectColour(canvas.Pixel(20, 20), 255, 0, 0, "drawn at once");
  ExpectColour(canvas.Pixel(260, 20), 0, 0, 255, "drawn at once");
  cache.Settle(0);
  EXPECT_EQ(frame(280), 2) << "the sharp raster taken up";
  EXPECT_EQ(frame(280), 2) << "and kept";
  // A small picture seen for the first time is made on the spot: it costs nothing worth waiting
  // for.
  canvas.renderer().DrawPicture("sized", Box(0, 0, 40, 20), nw::Color::White(), false, nullptr,
                                {0, 0, 1, 1});
  EXPECT_EQ(canvas.stats().rasterised, 3);
}

// In the window, the pictures a frame shows for the first time are asked for before it is drawn:
// each gets a quick small raster on the workers, ahead of their other work, so the frame can wait
// for them instead of rasterising on the spot. A picture with a texture, a PNG (read at once) and
// a missing picture are ready straight away.
TEST_F(SdlPictureTest, AFrameAsksTheWorkersForItsNewPicturesAhead) {
  SoftCanvas canvas(300, 200, content());
  nw::SdlRenderer& renderer = canvas.renderer();
  renderer.RasteriseInBackground();
  nw::PictureCache& cache = renderer.pictures();
  auto ready = [&](const char* name) {
    return renderer.PreparePicture(name, Box(0, 0, 280, 140), {0, 0, 1, 1});
  };
  nw::LogCapture log;
  EXPECT_FALSE(ready("halves"));
  EXPECT_FALSE(ready("halves")) << "still on the workers";
  EXPECT_TRUE(ready("dot"));
  EXPECT_TRUE(ready("no/such"));
  cache.Settle(0);
  EXPECT_EQ(canvas.stats().rasterised, 2) << "the PNG, and the quick raster asked for once";
  EXPECT_TRUE(ready("halves"));
  EXPECT_EQ(DrawHalves(canvas, 280), 2) << "drawn with the quick raster, nothing made here";
  ExpectColour(canvas.Pixel(20, 20), 255, 0, 0, "the quick raster drawn");
  ExpectColour(canvas.Pixel(260, 20), 0, 0, 255, "the quick raster drawn");

  // A frame that could not wait makes the quick raster on the spot: the one the workers bring
  // later is not kept a second time.
  SoftCanvas other(300, 200, content());
  other.renderer().RasteriseInBackground();
  EXPECT_FALSE(other.renderer().PreparePicture("halves", Box(0, 0, 280, 140), {0, 0, 1, 1}));
  EXPECT_EQ(DrawHalves(other, 280), 1) << "made on the spot";
  const size_t quickBytes = other.renderer().pictures().TextureBytes();
  other.renderer().pictures().Settle(0);
  EXPECT_EQ(other.stats().rasterised, 2) << "the sharp one came, the second quick one did not";
  EXPECT_EQ(other.renderer().pictures().TextureBytes(), quickBytes + 288 * 144 * 4);
}

namespace {
// Frames of the window with the two-colour picture at height y, each settled as a frame ends.
void DrawHalvesAt(nw::SdlRenderer& renderer, float y, int count) {
  for (int i = 0; i < count; ++i) {
    renderer.BeginFrame(nw::Color::Black());
    renderer.DrawPicture("halves", Box(0, y, 280, 140), nw::Color::White(), false, nullptr,
                         {0, 0, 1, 1});
    renderer.EndFrame();
    renderer.pictures().Settle(0);
  }
}
}  // namespace

// The window keeps a picture far off the screen (more than half a screen) as a quick small raster
// only: made on the workers, it stands in at once when the picture comes on, and a sharp raster
// made while it was on ages out once it has gone far again.
TEST_F(SdlPictureTest, APictureFarOffTheScreenKeepsOnlyASmallRaster) {
  SoftCanvas canvas(300, 200, content());
  nw::SdlRenderer& renderer = canvas.renderer();
  renderer.RasteriseInBackground();
  nw::PictureCache& cache = renderer.pictures();
  auto frames = [&](float y, int count) { DrawHalvesAt(renderer, y, count); };
  const size_t quick = 128 * 64 * 4, sharp = 288 * 144 * 4;
  frames(1000, 5);
  EXPECT_EQ(canvas.stats().rasterised, 1) << "only the quick raster, once";
  EXPECT_EQ(cache.TextureBytes(), quick);
  ExpectColour(canvas.Pixel(20, 20), 0, 0, 0, "nothing drawn");
  frames(0, 1);
  ExpectColour(canvas.Pixel(20, 20), 255, 0, 0, "the quick raster stands in");
  frames(0, 5);
  EXPECT_EQ(canvas.stats().rasterised, 2) << "the sharp one, made once the size settled";
  EXPECT_EQ(cache.TextureBytes(), quick + sharp);
  frames(1000, 700);
  EXPECT_EQ(cache.TextureBytes(), quick) << "the sharp one went, the quick one stays";
  EXPECT_EQ(canvas.stats().rasterised, 2);
}

// Near the screen (less than half a screen off it) the window keeps a picture at half the
// sharpness it would be drawn at: it stands in at once when the picture comes on, the sharp one
// follows once the size has settled, and the sharp one ages out when the picture goes off again.
// Nothing of it is drawn while it is off the screen.
TEST_F(SdlPictureTest, APictureNearTheScreenIsKeptAtHalfItsSharpness) {
  SoftCanvas canvas(300, 200, content());
  nw::SdlRenderer& renderer = canvas.renderer();
  renderer.RasteriseInBackground();
  nw::PictureCache& cache = renderer.pictures();
  auto frames = [&](float y, int count) { DrawHalvesAt(renderer, y, count); };
  const size_t quick = 128 * 64 * 4, half = 144 * 72 * 4, sharp = 288 * 144 * 4;
  frames(250, 5);
  EXPECT_EQ(canvas.stats().rasterised, 2) << "a quick raster, then the half-sharp one";
  EXPECT_EQ(cache.TextureBytes(), quick + half);
  for (int y : {10, 150, 199}) ExpectColour(canvas.Pixel(20, y), 0, 0, 0, "nothing drawn");
  frames(0, 1);
  ExpectColour(canvas.Pixel(20, 20), 255, 0, 0, "the half-sharp raster stands in");
  ExpectColour(canvas.Pixel(260, 20), 0, 0, 255, "the half-sharp raster stands in");
  frames(0, 5);
  EXPECT_EQ(canvas.stats().rasterised, 3) << "the sharp one, made once the size settled";
  EXPECT_EQ(cache.TextureBytes(), quick + half + sharp);
  frames(250, 700);
  EXPECT_EQ(cache.TextureBytes(), half) << "the sharp one went, and the quick one unused";
  EXPECT_EQ(canvas.stats().rasterised, 3);
}

// Textures are kept within the budget: the least recently drawn go first, never one drawn in
// the frame being drawn.
TEST_F(SdlPictureTest, TexturesStayWithinTheBudget) {
  for (int i = 0; i < 6; ++i) dir_.Write("content/art/p" + std::to_string(i) + ".svg", kHalves);
  SoftCanvas canvas(300, 200, content());
  nw::PictureCache& cache = canvas.renderer().pictures();
  const size_t one = 208 * 104 * 4;  // "halves" drawn 200 wide, in the 208-pixel size step
  cache.SetTextureBudget(3 * one);
  auto draw = [&](std::initializer_list<int> pictures) {
    canvas.renderer().BeginFrame(nw::Color::Black());
    for (int i : pictures)
      canvas.renderer().DrawPicture("p" + std::to_string(i), Box(0, 0, 200, 100),
                                    nw::Color::White(), false, nullptr, {0, 0, 1, 1});
    canvas.renderer().EndFrame();
  };
  draw({0});
  draw({1});
  draw({2});
  EXPECT_EQ(cache.TextureBytes(), 3 * one);
  draw({3});
  EXPECT_EQ(cache.TextureBytes(), 3 * one);
  const long before = canvas.stats().rasterised;
  draw({1, 2, 3});
  EXPECT_EQ(canvas.stats().rasterised, before) << "the recently drawn are still there";
  draw({0});
  EXPECT_EQ(canvas.stats().rasterised, before + 1) << "the oldest went first";
  EXPECT_EQ(cache.TextureBytes(), 3 * one);
  // Whatever one frame needs stays while it is drawn, and the budget holds again after it.
  draw({0, 1, 2, 3, 4, 5});
  EXPECT_EQ(cache.TextureBytes(), 6 * one);
  draw({});
  EXPECT_EQ(cache.TextureBytes(), 3 * one);
}

// A window's budget holds a few screens of pictures: a phone's screen at three pixels a point
// gets far more than the default, which one room of the house already fills there; a small or
// empty screen keeps the default.
TEST_F(SdlPictureTest, TheBudgetFollowsTheScreen) {
  SoftCanvas canvas(300, 200, content());
  nw::PictureCache& cache = canvas.renderer().pictures();
  const size_t kDefault = 32u << 20;
  struct Case {
    int w, h;
    size_t budget;
  } cases[] = {
      {0, 0, kDefault},
      {-5, 100, kDefault},
      {300, 200, kDefault},
      {1170, 2532, size_t{22} * 1170 * 2532 * 4},
      {828, 1792, size_t{22} * 828 * 1792 * 4},
      {414, 896, kDefault},
  };
  for (const Case& c : cases) {
    cache.FitBudgetToScreen(c.w, c.h);
    EXPECT_EQ(cache.TextureBudget(), c.budget) << c.w << "x" << c.h;
  }
}
