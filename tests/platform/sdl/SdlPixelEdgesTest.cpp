// Where pictures and plain quads land on whole pixels: each edge at a fraction of a pixel falls on
// the pixel boundary nearest to it. So a picture over the screen's edge covers the screen's last
// row or column (the credits' near bank over the bottom of a 360x800 screen), and two things that
// meet leave neither a gap nor a doubled row between them, in a capture and in the window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl/SdlTestSupport.h"

using namespace sdltest;

namespace {

constexpr const char* kWhite = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">)"
                               R"(<rect width="40" height="40" fill="#FFFFFF"/></svg>)";

// How the renderer is used: a capture draws one frame straight into its surface; the window
// keeps its frames in a texture, and on a wide screen draws the game in a column between bars.
enum class Mode { Capture, Window, WindowColumn };

const char* Name(Mode m) {
  switch (m) {
    case Mode::Capture:
      return "capture";
    case Mode::Window:
      return "window";
    case Mode::WindowColumn:
      return "window column";
  }
  return "";
}

enum class Edge { Left, Right, Top, Bottom };
constexpr Edge kEdges[] = {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom};

const char* Name(Edge e) {
  switch (e) {
    case Edge::Left:
      return "left";
    case Edge::Right:
      return "right";
    case Edge::Top:
      return "top";
    case Edge::Bottom:
      return "bottom";
  }
  return "";
}

constexpr int kBar = 77;  // the bars beside a window column, in pixels
const nw::Color kBars = nw::Color::Bytes(40, 80, 120);
const nw::Color kHalfWhite{1, 1, 1, 0.5f};

class SdlPixelEdgesTest : public ::testing::Test {
 protected:
  SdlPixelEdgesTest() : dir_("sdl-pixel-edges") { dir_.Write("content/art/white.svg", kWhite); }
  std::string content() const { return dir_.str() + "/content"; }

  TempDir dir_;
};

}  // namespace

// Two half-white things meet at a fraction of a pixel beside one edge: the inner one lies on the
// screen, the outer one runs from it past the edge. Along a line across them every pixel from the
// inner one's far side to the edge is covered once: black is a gap, three quarters white a row
// drawn twice.
TEST_F(SdlPixelEdgesTest, ThingsOverTheEdgeCoverItsLastRowAndThingsThatMeetLeaveNoGap) {
  struct Screen {
    const char* name;
    int w, h;  // pixels
  };
  const Screen screens[] = {
      {"360x800 at 2", 720, 1600},  {"360x800 at 3", 1080, 2400}, {"375x667 at 2", 750, 1334},
      {"375x812 at 3", 1125, 2436}, {"414x896 at 2", 828, 1792},
  };
  struct Kinds {
    const char* name;
    bool innerPicture, outerPicture;
  };
  const Kinds kinds[] = {
      {"pictures", true, true},
      {"plain quads", false, false},
      {"a plain quad beside a picture", false, true},
  };
  // The fraction of a pixel the edges fall on (never a half: which way a half goes is not ours).
  const float fractions[] = {0.15f, 0.35f, 0.6f, 0.85f};

  for (const Screen& s : screens) {
    for (Mode mode : {Mode::Capture, Mode::Window, Mode::WindowColumn}) {
      const int bar = mode == Mode::WindowColumn ? kBar : 0;
      SoftCanvas canvas(s.w + 2 * bar, s.h, content());
      nw::SdlRenderer& r = canvas.renderer();
      if (mode == Mode::Capture) r.DrawOneFrame(canvas.surface());
      if (mode != Mode::Capture) {
        r.KeepFrames(false);
        r.SetViewport({bar, 0, s.w, s.h}, kBars);
      }
      for (const Kinds& k : kinds) {
        for (float f : fractions) {
          const std::string what =
              std::string(s.name) + ", " + Name(mode) + ", " + k.name + ", at " + std::to_string(f);
          // Along the edge's axis: the inner thing spans [innerFrom, meet] away from the edge,
          // the outer one [meet, past the edge]. Across it, a band of its own for each edge.
          const float innerFrom = 150 + f, meet = 61 + f, past = 40.3f;
          auto draw = [&](bool picture, nw::Quad q) {
            if (picture)
              r.DrawPicture("white", q, kHalfWhite, false, nullptr, {0, 0, 1, 1});
            else
              r.DrawSolid(q, kHalfWhite, nullptr);
          };
          const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
          const float rowL = H * 0.3f + f, rowR = H * 0.6f + f;  // bands for left and right
          const float colT = W * 0.3f + f, colB = W * 0.6f + f;  // bands for top and bottom
          const float band = 40.7f;
          r.BeginFrame(nw::Color::Black());
          draw(k.innerPicture, Box(meet, rowL, innerFrom - meet, band));
          draw(k.outerPicture, Box(-past, rowL, meet + past, band));
          draw(k.innerPicture, Box(W - innerFrom, rowR, innerFrom - meet, band));
          draw(k.outerPicture, Box(W - meet, rowR, meet + past, band));
          draw(k.innerPicture, Box(colT, meet, band, innerFrom - meet));
          draw(k.outerPicture, Box(colT, -past, band, meet + past));
          draw(k.innerPicture, Box(colB, H - innerFrom, band, innerFrom - meet));
          draw(k.outerPicture, Box(colB, H - meet, band, meet + past));
          r.EndFrame();
          const std::vector<uint32_t> px = canvas.Pixels();

          for (Edge e : kEdges) {
            // The line across the band: `at(i)` is the pixel i pixels in from the edge.
            const bool vertical = e == Edge::Top || e == Edge::Bottom;
            const int length = vertical ? s.h : s.w;
            const int across = static_cast<int>(e == Edge::Left    ? rowL + band / 2
                                                : e == Edge::Right ? rowR + band / 2
                                                : e == Edge::Top   ? colT + band / 2
                                                                   : colB + band / 2);
            const bool far = e == Edge::Right || e == Edge::Bottom;
            auto at = [&](int i) {
              const int along = far ? length - 1 - i : i;
              const int x = vertical ? across : along, y = vertical ? along : across;
              return px[static_cast<size_t>(y) * canvas.width() + x + bar];
            };
            const int covered = static_cast<int>(std::lround(innerFrom));
            int wrong = -1;
            for (int i = 0; i < covered && wrong < 0; ++i)
              if (std::abs(Red(at(i)) - 128) > 3) wrong = i;
            EXPECT_EQ(wrong, -1) << what << ", " << Name(e) << " edge: the pixel " << wrong
                                 << " in from it has red " << Red(at(std::max(wrong, 0)))
                                 << " where both meet once (128)";
            EXPECT_LE(Red(at(covered)), 3) << what << ", " << Name(e) << " edge: beyond the inner";
          }
          if (bar > 0) {
            auto row = [&](float y) { return static_cast<size_t>(y + band / 2) * canvas.width(); };
            const uint32_t left = px[row(rowL) + bar - 1], right = px[row(rowR) + bar + s.w];
            EXPECT_EQ(Red(left), 40) << what << ": the left bar stays";
            EXPECT_EQ(Red(right), 40) << what << ": the right bar stays";
          }
        }
      }
    }
  }
}
