// Screen PNGs: what is written reads back as the very pixels, on the caller's thread and on the
// writer's, and a file that cannot be written is reported, never left half there.
#include "platform/sdl/PngWriter.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/SdlTestSupport.h"

using namespace sdltest;

namespace {

// A picture whose every pixel differs from its neighbours, in rows `pitch` pixels apart; the
// alpha bytes hold junk, as a screen's may.
struct Picture {
  int w, h, pitch;
  std::vector<uint32_t> px;
  Picture(int width, int height, int extra, uint32_t seed)
      : w(width), h(height), pitch(width + extra) {
    px.resize(static_cast<size_t>(pitch) * h);
    uint32_t v = seed;
    for (auto& p : px) p = v = v * 1664525u + 1013904223u;
  }
  nw::ArgbImage image() const { return {px.data(), w, h, pitch}; }
};

// The file's pixels as 0xRRGGBB; empty when it cannot be read.
std::vector<uint32_t> ReadRgb(const fs::path& file, int& w, int& h) {
  std::vector<uint32_t> out;
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  w = s->w;
  h = s->h;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
      EXPECT_EQ(p >> 24, 0xFFu) << "a screen is opaque";
      out.push_back(p & 0xFFFFFF);
    }
  SDL_FreeSurface(s);
  SDL_FreeSurface(raw);
  return out;
}

void ExpectFileShows(const fs::path& file, const Picture& pic) {
  int w = 0, h = 0;
  std::vector<uint32_t> got = ReadRgb(file, w, h);
  ASSERT_EQ(w, pic.w) << file;
  ASSERT_EQ(h, pic.h) << file;
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x)
      ASSERT_EQ(got[y * pic.w + x], pic.px[y * pic.pitch + x] & 0xFFFFFF)
          << file << " at " << x << "," << y;
}

bool AnyPart(const fs::path& dir) {
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".part") return true;
  return false;
}

}  // namespace

TEST(PngWriter, WhatIsWrittenReadsBackAsThePixels) {
  struct Case {
    int w, h, extra;  // extra: pixels past each row's end
  } cases[] = {{1, 1, 0}, {3, 2, 0}, {5, 7, 3}, {64, 33, 0}, {333, 20, 11}};
  TempDir dir("png-round");
  nw::PngWriterThread behind;
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const Picture pic(c.w, c.h, c.extra, seed++);
    const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
    ASSERT_TRUE(nw::WritePng(pic.image(), (dir.path() / (name + ".png")).string()));
    ExpectFileShows(dir.path() / (name + ".png"), pic);
    ASSERT_TRUE(behind.Write(pic.image(), (dir.path() / (name + "-behind.png")).string()));
    ASSERT_TRUE(behind.Finish());
    ExpectFileShows(dir.path() / (name + "-behind.png"), pic);
  }
  EXPECT_FALSE(AnyPart(dir.path()));
}

TEST(PngWriter, TheWriterThreadWritesEveryQueuedPictureAlsoWhenItGoes) {
  TempDir dir("png-queue");
  std::vector<Picture> pics;
  for (uint32_t i = 0; i < 6; ++i) pics.emplace_back(200 + static_cast<int>(i), 120, 0, i + 7);
  auto file = [&](size_t i) { return dir.path() / ("shot" + std::to_string(i) + ".png"); };
  {
    nw::PngWriterThread behind;
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(behind.Write(pics[i].image(), file(i).string()));
    ASSERT_TRUE(behind.Finish());
    // The caller's picture is copied: changing it after the call changes no file.
    Picture changing = pics[3];
    ASSERT_TRUE(behind.Write(changing.image(), file(3).string()));
    changing.px.assign(changing.px.size(), 0);
    for (size_t i = 4; i < pics.size(); ++i)
      ASSERT_TRUE(behind.Write(pics[i].image(), file(i).string()));
  }  // gone without Finish: what was queued is still written
  for (size_t i = 0; i < pics.size(); ++i) ExpectFileShows(file(i), pics[i]);
  EXPECT_FALSE(AnyPart(dir.path()));
}

TEST(PngWriter, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  TempDir dir("png-fail");
  const Picture pic(10, 10, 0, 3);
  const std::string nowhere = (dir.path() / "no-such-dir" / "a.png").string();
  EXPECT_FALSE(nw::WritePng(pic.image(), nowhere));
  nw::PngWriterThread behind;
  EXPECT_FALSE(behind.Write(pic.image(), nowhere)) << "a folder that is not there fails at once";
  // A name taken by a folder fails only when the file is put in its place, on the worker: the
  // next Finish says so, once.
  fs::create_directories(dir.path() / "taken.png" / "inside");
  ASSERT_TRUE(behind.Write(pic.image(), (dir.path() / "taken.png").string()));
  ASSERT_TRUE(behind.Write(pic.image(), (dir.path() / "fine.png").string()));
  EXPECT_FALSE(behind.Finish());
  EXPECT_TRUE(behind.Finish()) << "a failure is reported once";
  ExpectFileShows(dir.path() / "fine.png", pic);
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken.png" / "inside"));
  EXPECT_FALSE(AnyPart(dir.path()));
  EXPECT_FALSE(nw::WritePng(pic.image(), (dir.path() / "taken.png").string()));
  EXPECT_FALSE(AnyPart(dir.path()));
}
