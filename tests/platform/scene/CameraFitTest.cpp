// Fitting the camera so that a world rectangle shows in the band between a header and a footer.
#include <gtest/gtest.h>

#include "platform/CoreTestSupport.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CameraFit.h"
#include "platform/scene/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Where the rectangle lands on a screen seen through `view`: its edges in pixels from the top
// left, and the screen point of its centre.
struct Landing {
  float left, right, top, bottom;
  nw::Vec2 centre;
};

Landing Land(const nw::CameraView& view, int width, int height, nw::Rect keep) {
  nw::Camera cam;
  cam.SetScreen(width, height);
  cam.orthographicSize = view.orthographicSize;
  cam.position = view.position;
  const nw::Vec2 topLeft = cam.WorldToScreen({keep.xMin(), keep.yMax()});
  const nw::Vec2 bottomRight = cam.WorldToScreen({keep.xMax(), keep.yMin()});
  return {topLeft.x, bottomRight.x, topLeft.y, bottomRight.y, cam.WorldToScreen(keep.center())};
}

// Screen pixels run from the top left, y down; the world is centred on the camera, y up, with
// the screen's height spanning twice the orthographic size.
TEST(Camera, ScreenAndWorldPointsAtKnownPlaces) {
  nw::Camera cam;
  cam.SetScreen(750, 1334);
  cam.orthographicSize = 5;
  cam.position = {1, -2};
  const float unit = 1334 / 10.0f;  // pixels per world unit
  const struct {
    const char* where;
    nw::Vec2 screen, world;
  } cases[] = {
      {"centre", {375, 667}, {1, -2}},
      {"top left", {0, 0}, {1 - 375 / unit, 3}},
      {"bottom right", {750, 1334}, {1 + 375 / unit, -7}},
      {"one unit right and up", {375 + unit, 667 - unit}, {2, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const nw::Vec2 w = cam.ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    const nw::Vec2 back = cam.WorldToScreen(c.world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
  }
}

TEST(CameraFitArithmetic, TheRectangleSitsInTheBandCentredWithoutZoomingIn) {
  struct Case {
    const char* what;
    nw::Rect keep;
    float bandTop, bandBottom;
    int width, height;
    float size;  // the orthographic size expected
    // What decides the size: the band's height, the screen's width or the smallest size.
    bool fillsHeight, fillsWidth;
  };
  const Case cases[] = {
      {"a tall band keeps the designed size",
       {-2, -3, 4, 6},
       100,
       1100,
       750,
       1500,
       5,
       false,
       false},
      {"a short band widens the view to the rectangle's height",
       {-2, -3, 4, 6},
       200,
       700,
       750,
       1000,
       6,
       true,
       false},
      {"a narrow screen widens the view to the rectangle's width",
       {-3, -1, 6, 2},
       0,
       1000,
       400,
       1000,
       7.5f,
       false,
       true},
      {"a rectangle away from the origin is followed",
       {3, 10, 2, 4},
       300,
       900,
       600,
       1200,
       5,
       false,
       false},
      {"the band's top at the screen's top", {-1, -4, 2, 8}, 0, 800, 600, 1000, 5, true, false},
      {"a band with no height counts as the whole screen",
       {-2, -3, 4, 6},
       700,
       650,
       750,
       1500,
       5,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const nw::CameraView view =
        nw::FitRectInBand(c.keep, c.bandTop, c.bandBottom, c.width, c.height, 5);
    EXPECT_NEAR(view.orthographicSize, c.size, 1e-4f);
    const bool emptyBand = c.bandBottom - c.bandTop < 1;
    const float top = emptyBand ? 0 : c.bandTop;
    const float bottom = emptyBand ? static_cast<float>(c.height) : c.bandBottom;
    const Landing at = Land(view, c.width, c.height, c.keep);
    constexpr float kPx = 0.01f;
    EXPECT_NEAR(at.centre.x, c.width / 2.0f, kPx);
    EXPECT_NEAR(at.centre.y, (top + bottom) / 2, kPx);
    EXPECT_GE(at.top, top - kPx);
    EXPECT_LE(at.bottom, bottom + kPx);
    EXPECT_GE(at.left, -kPx);
    EXPECT_LE(at.right, static_cast<float>(c.width) + kPx);
    // The side that decided the size touches its limits.
    if (c.fillsHeight) {
      EXPECT_NEAR(at.bottom - at.top, bottom - top, kPx);
    }
    if (c.fillsWidth) {
      EXPECT_NEAR(at.right - at.left, static_cast<float>(c.width), kPx);
    }
  }
}

// A screen with a 100-unit header and a 200-unit footer (canvas units, 375 across), and a camera
// that keeps a 4 × 6 rectangle between them.
const char* kScreen = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Header
        rect: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], size: [0, 100]}
      - name: Footer
        rect: {anchorMin: [0, 0], anchorMax: [1, 0], pivot: [0.5, 0], size: [0, 200]}
  - name: Main Camera
    components:
      - {type: CameraFit, keepMin: [-2, -1], keepMax: [2, 5], above: Canvas/Header,
         below: Canvas/Footer}
)";

struct FitScreen {
  nw::World world;
  explicit FitScreen(int width, int height) {
    world.SetScreenSize(width, height);
    EXPECT_TRUE(coretest::AddFromText(world, kScreen));
    world.Step(kFrame);
  }
  nw::Camera& cam() { return world.camera(); }
  float HeaderTopPx() {
    auto corners = world.FindByPath("Canvas/Header")->transform().GetWorldCorners();
    return cam().WorldToScreen(corners[1].xy()).y;
  }
  // The band in pixels as the canvas places it: 100 units under the top, 200 over the bottom.
  void ExpectFitted(const char* what) {
    SCOPED_TRACE(what);
    const float unit = static_cast<float>(cam().width()) / 375.0f;
    const float top = 100 * unit, bottom = static_cast<float>(cam().height()) - 200 * unit;
    const nw::CameraView view{cam().orthographicSize, cam().position};
    const Landing at = Land(view, cam().width(), cam().height(), {-2, -1, 4, 6});
    EXPECT_NEAR(at.centre.y, (top + bottom) / 2, 0.5f);
    EXPECT_GE(at.top, top - 0.5f);
    EXPECT_LE(at.bottom, bottom + 0.5f);
    EXPECT_GE(cam().orthographicSize, 5);
  }
};

TEST(CameraFit, FitsAtOnceAndAgainWhenTheScreenChanges) {
  FitScreen s(750, 1624);
  s.ExpectFitted("a tall screen");
  EXPECT_FLOAT_EQ(s.cam().orthographicSize, 5) << "the band has room to spare";
  EXPECT_NEAR(s.HeaderTopPx(), 0, 0.5f);

  // Fitted by hand in the middle of a frame, the screen canvases follow the camera at once.
  s.world.SetScreenSize(750, 1000);
  s.world.FindByPath("Main Camera")->GetComponent<nw::CameraFit>()->Fit();
  EXPECT_GT(s.cam().orthographicSize, 5);
  EXPECT_NEAR(s.HeaderTopPx(), 0, 0.5f);
  s.world.Step(kFrame);
  s.ExpectFitted("a short screen");

  s.world.SetScreenSize(1536, 2048);
  s.world.Step(kFrame);
  s.ExpectFitted("a tablet");
}

TEST(CameraFit, GivesTheCameraBackWhenItGoes) {
  FitScreen s(750, 1000);
  ASSERT_GT(s.cam().orthographicSize, 5);
  s.world.Destroy(s.world.FindByPath("Main Camera"));
  s.world.Step(kFrame);
  EXPECT_FLOAT_EQ(s.cam().orthographicSize, 5);
  EXPECT_FLOAT_EQ(s.cam().position.x, 0);
  EXPECT_FLOAT_EQ(s.cam().position.y, 0);
}

}  // namespace
