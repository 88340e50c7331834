// The window's frame recorder: it tells a frame that draws what the last one drew, and replays a
// frame into the renderer exactly as it was drawn.
#include "platform/ui/FrameRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Writes down every call as a line of text.
class LineRenderer : public nw::IRenderer {
 public:
  void BeginFrame(nw::Color c) override { lines.push_back("begin " + std::to_string(c.r)); }
  void DrawPicture(const std::string& p, const nw::Quad& q, nw::Color, bool flipX,
                   const nw::Rect* clip, nw::Rect) override {
    lines.push_back("picture " + p + " " + std::to_string(q[0].x) + (flipX ? " flipped" : "") +
                    (clip ? " clipped" : ""));
  }
  void DrawSolid(const nw::Quad& q, nw::Color, const nw::Rect*) override {
    lines.push_back("solid " + std::to_string(q[0].x));
  }
  void DrawText(const nw::TextDraw& t, const nw::Rect*) override {
    lines.push_back("text " + t.text + " " + std::to_string(t.visibleChars));
  }
  void EndFrame() override { lines.push_back("end"); }
  nw::Vec2 PictureSize(const std::string&) override { return {12, 34}; }
  std::vector<std::string> lines;
};

nw::Quad At(float x) {
  return {nw::Vec2{x, 0}, nw::Vec2{x, 1}, nw::Vec2{x + 1, 1}, nw::Vec2{x + 1, 0}};
}

struct Scene {
  float pictureX = 0;
  int typed = -1;
  bool flip = false;
  bool clip = false;
};

void Draw(nw::IRenderer& r, const Scene& s) {
  const nw::Rect clip{0, 0, 5, 5};
  r.BeginFrame(nw::Color::Black());
  r.DrawPicture("room", At(s.pictureX), nw::Color::White(), s.flip, s.clip ? &clip : nullptr,
                {0, 0, 1, 1});
  r.DrawSolid(At(3), nw::Color::White(), nullptr);
  nw::TextDraw text;
  text.text = "こんにちは";
  text.visibleChars = s.typed;
  r.DrawText(text, nullptr);
  r.EndFrame();
}

TEST(FrameRecorder, TellsAFrameThatLooksAsTheScreenFromOneThatChanged) {
  struct Case {
    const char* label;
    Scene next;
    bool same;
  } cases[] = {
      {"nothing moved", {}, true},
      {"a picture moved less than a quarter pixel", {.pictureX = 0.1f}, true},
      {"a picture moved", {.pictureX = 0.5f}, false},
      {"a text typed on", {.typed = 2}, false},
      {"a picture turned over", {.flip = true}, false},
      {"a clip came", {.clip = true}, false},
  };
  for (const Case& c : cases) {
    LineRenderer target;
    nw::FrameRecorder recorder(target);
    Draw(recorder, {});
    EXPECT_FALSE(recorder.LooksAsShown()) << "nothing is on the screen yet";
    EXPECT_TRUE(target.lines.empty()) << "recording draws nothing";
    recorder.Replay();
    Draw(recorder, c.next);
    EXPECT_EQ(recorder.LooksAsShown(), c.same) << c.label;
  }
}

// A slow drift is measured from what the screen shows, not from the frame before: it is drawn
// once it has added up to something visible.
TEST(FrameRecorder, ASlowDriftIsDrawnOnceItShows) {
  LineRenderer target;
  nw::FrameRecorder recorder(target);
  Draw(recorder, {});
  recorder.Replay();
  Draw(recorder, {.pictureX = 0.15f});
  EXPECT_TRUE(recorder.LooksAsShown());
  Draw(recorder, {.pictureX = 0.3f});
  EXPECT_FALSE(recorder.LooksAsShown());
}

TEST(FrameRecorder, ReplaysTheFrameAsDrawnAndAsksSizesOfItsTarget) {
  LineRenderer direct, replayed;
  const Scene scene{.pictureX = 2, .typed = 3, .flip = true, .clip = true};
  Draw(direct, scene);
  nw::FrameRecorder recorder(replayed);
  Draw(recorder, scene);
  recorder.Replay();
  EXPECT_EQ(replayed.lines, direct.lines);
  EXPECT_EQ(recorder.PictureSize("room"), (nw::Vec2{12, 34}));
}

// A renderer that keeps its last frame: a frame may then redraw only an area.
class KeepingRenderer : public LineRenderer {
 public:
  bool BeginFrameIn(nw::Color, const std::vector<nw::Rect>& areas) override {
    std::string line = "begin in";
    for (const nw::Rect& a : areas)
      line += (line.size() > 8 ? ", " : " ") + std::to_string(static_cast<int>(a.x)) + " " +
              std::to_string(static_cast<int>(a.y)) + " " +
              std::to_string(static_cast<int>(a.width)) + " " +
              std::to_string(static_cast<int>(a.height));
    lines.push_back(line);
    return keeps;
  }
  bool keeps = true;
};

// Only pictures or quads that changed: the area where they were and are (whole pixels and one
// around) is redrawn, everything in it from the frame on the screen. A changed text, a renderer
// that cannot keep its frame, or a frame that draws other things redraw the whole frame.
TEST(FrameRecorder, AFrameWhereOnlyPicturesChangedRedrawsTheirArea) {
  struct Case {
    const char* label;
    Scene next;
    bool keeps;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a picture moved",
       {.pictureX = 2},
       true,
       {"begin in -1 -1 5 3", "picture room 2.000000 clipped", "solid 3.000000",
        "text こんにちは -1", "end"}},
      {"a text typed on",
       {.typed = 2},
       true,
       {"begin 0.000000", "picture room 0.000000", "solid 3.000000", "text こんにちは 2", "end"}},
      {"a picture moved, the frame not kept",
       {.pictureX = 2},
       false,
       {"begin in -1 -1 5 3", "begin 0.000000", "picture room 2.000000", "solid 3.000000",
        "text こんにちは -1", "end"}},
  };
  for (const Case& c : cases) {
    KeepingRenderer target;
    target.keeps = c.keeps;
    nw::FrameRecorder recorder(target);
    Draw(recorder, {});
    recorder.Replay();
    target.lines.clear();
    Draw(recorder, c.next);
    recorder.ReplayChanges();
    EXPECT_EQ(target.lines, c.lines) << c.label;
    // What was redrawn is what is on the screen now.
    Draw(recorder, c.next);
    EXPECT_TRUE(recorder.LooksAsShown()) << c.label;
  }
}

// Changes far apart are redrawn as areas of their own, each drawing again only the pictures and
// quads that reach into it (a text may spill ink into any of them); near or meeting changes are
// redrawn as one, and many changes become a few areas that never overlap.
TEST(FrameRecorder, ChangesFarApartRedrawAreasOfTheirOwn) {
  struct Case {
    const char* label;
    std::vector<float> from, to;  // where each picture was and is
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"two far apart",
       {0, 600},
       {2, 603},
       {"begin in -1 -1 5 3, 599 -1 6 3", "picture p0 2.000000 clipped", "text a -1",
        "picture p1 603.000000 clipped", "text a -1", "end"}},
      {"two close by",
       {0, 20},
       {2, 21},
       {"begin in -1 -1 24 3", "picture p0 2.000000 clipped", "picture p1 21.000000 clipped",
        "text a -1", "end"}},
      {"one far, the quad in between untouched",
       {0, 100},
       {0, 101},
       {"begin in 99 -1 4 3", "picture p1 101.000000 clipped", "text a -1", "end"}},
  };
  for (const Case& c : cases) {
    auto frame = [](nw::IRenderer& r, const std::vector<float>& xs) {
      r.BeginFrame(nw::Color::Black());
      for (size_t i = 0; i < xs.size(); ++i)
        r.DrawPicture("p" + std::to_string(i), At(xs[i]), nw::Color::White(), false, nullptr,
                      {0, 0, 1, 1});
      r.DrawSolid(At(50), nw::Color::White(), nullptr);
      nw::TextDraw text;
      text.text = "a";
      r.DrawText(text, nullptr);
      r.EndFrame();
    };
    KeepingRenderer target;
    nw::FrameRecorder recorder(target);
    frame(recorder, c.from);
    recorder.Replay();
    target.lines.clear();
    frame(recorder, c.to);
    recorder.ReplayChanges();
    EXPECT_EQ(target.lines, c.lines) << c.label;
  }
  // Changes all over: a few areas, none overlapping another, covering every change.
  struct Areas : KeepingRenderer {
    bool BeginFrameIn(nw::Color, const std::vector<nw::Rect>& a) override {
      got = a;
      return true;
    }
    std::vector<nw::Rect> got;
  } spread;
  nw::FrameRecorder spreadRecorder(spread);
  auto spot = [](int i) {
    return nw::Vec2{static_cast<float>(i * 37 % 400), static_cast<float>(i * 53 % 400)};
  };
  auto many = [&](nw::IRenderer& r, float shift) {
    r.BeginFrame(nw::Color::Black());
    for (int i = 0; i < 20; ++i) {
      const nw::Vec2 p = spot(i) + nw::Vec2{shift, 0};
      r.DrawSolid({p, p + nw::Vec2{0, 1}, p + nw::Vec2{1, 1}, p + nw::Vec2{1, 0}},
                  nw::Color::White(), nullptr);
    }
    r.EndFrame();
  };
  many(spreadRecorder, 0);
  spreadRecorder.Replay();
  many(spreadRecorder, 1);
  spreadRecorder.ReplayChanges();
  ASSERT_GT(spread.got.size(), 1u);
  EXPECT_LE(spread.got.size(), 6u);
  for (size_t a = 0; a < spread.got.size(); ++a)
    for (size_t b = a + 1; b < spread.got.size(); ++b) {
      const nw::Rect &p = spread.got[a], &q = spread.got[b];
      const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                         q.y + q.height <= p.y;
      EXPECT_TRUE(apart) << "areas " << a << " and " << b << " overlap";
    }
  for (int i = 0; i < 20; ++i) {
    const nw::Vec2 p = spot(i);  // it moved from here to one pixel right
    bool covered = false;
    for (const nw::Rect& r : spread.got)
      covered = covered ||
                (r.x <= p.x && p.x + 2 <= r.x + r.width && r.y <= p.y && p.y + 1 <= r.y + r.height);
    EXPECT_TRUE(covered) << "the quad at " << p.x << ", " << p.y;
  }
}

// A renderer that makes pictures ahead: some are not ready yet.
class PreparingRenderer : public LineRenderer {
 public:
  bool PreparePicture(const std::string& p, const nw::Quad&, nw::Rect) override {
    lines.push_back("prepare " + p);
    return ready.count(p) > 0;
  }
  std::set<std::string> ready;
};

// Every picture of the recorded frame is asked for before any is drawn, the ready ones too, so
// that all of them are made side by side; the frame is ready only when all of them are. Nothing
// is drawn by asking.
TEST(FrameRecorder, AsksForEveryPictureOfTheFrameAheadOfDrawingIt) {
  struct Case {
    const char* label;
    std::set<std::string> ready;
    bool frameReady;
  } cases[] = {
      {"none ready", {}, false},
      {"one of two ready", {"sky"}, false},
      {"both ready", {"room", "sky"}, true},
  };
  for (const Case& c : cases) {
    PreparingRenderer target;
    target.ready = c.ready;
    nw::FrameRecorder recorder(target);
    recorder.BeginFrame(nw::Color::Black());
    recorder.DrawPicture("room", At(0), nw::Color::White(), false, nullptr, {0, 0, 1, 1});
    recorder.DrawSolid(At(3), nw::Color::White(), nullptr);
    recorder.DrawPicture("sky", At(1), nw::Color::White(), false, nullptr, {0, 0, 1, 1});
    recorder.EndFrame();
    EXPECT_EQ(recorder.PrepareTarget(), c.frameReady) << c.label;
    EXPECT_EQ(target.lines, (std::vector<std::string>{"prepare room", "prepare sky"})) << c.label;
  }
}

}  // namespace
