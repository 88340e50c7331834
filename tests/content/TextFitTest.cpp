// Every text the game shows fits its rectangle at its font size on the 375-unit canvas: laid out
// with the game's own line breaking and font (wrapping where the text wraps), its ink stays inside
// the box, so nothing is cut. Checked for the texts of every scene and prefab, and for the hint
// and answer texts that the game writes into the hint popup and the hint book.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/Pop_Diary.h"
#include "hints/Game_HintText.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdl/SdlPictures.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/UI.h"

namespace {

// Pixels a canvas unit: a 375-unit canvas on phone screens 750, 828 and 1125 pixels wide. Fonts
// come in whole pixels, so a text that fits one may not fit another.
constexpr float kUnitPxs[] = {2, 828.0f / 375, 3};
// A pixel of slack for rounding at the edges of the ink.
constexpr int kSlackPx = 1;

// A software renderer and the game's text painter over it.
class Fitter {
 public:
  Fitter()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        painter_(renderer_, stats_) {}
  ~Fitter() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Fitter(const Fitter&) = delete;
  Fitter& operator=(const Fitter&) = delete;

  // "" when `text` fits a box of `box` units as `style` lays it out; otherwise what overflows.
  std::string Misfit(const std::string& text, const nw::Text& style, nw::Vec2 box) {
    for (const float unitPx : kUnitPxs) {
      std::string why = MisfitAt(text, style, box, unitPx);
      if (!why.empty()) return why;
    }
    return "";
  }

 private:
  std::string MisfitAt(const std::string& text, const nw::Text& style, nw::Vec2 box, float unitPx) {
    nw::TextDraw t;
    t.text = text;
    t.fontPx = style.fontSize * unitPx;
    t.alignment = style.alignment;
    t.rich = style.richText;
    t.bold = style.bold;
    t.lineSpacing = style.lineSpacing;
    t.wrap = style.wrap;
    const float w = box.x * unitPx, h = box.y * unitPx;
    const nw::TextPlacement p = painter_.Place(t, w, h, unitPx);
    if (p.glyphs.empty()) return "";
    const bool fits = p.x0 >= -kSlackPx && p.y0 >= -kSlackPx &&
                      p.x1 <= static_cast<int>(std::ceil(w)) + kSlackPx &&
                      p.y1 <= static_cast<int>(std::ceil(h)) + kSlackPx;
    if (fits) return "";
    std::ostringstream out;
    out << "\"" << text << "\" at font size " << style.fontSize << " needs "
        << (std::max(p.x1, static_cast<int>(w)) - std::min(p.x0, 0)) / unitPx << " x "
        << (std::max(p.y1, static_cast<int>(h)) - std::min(p.y0, 0)) / unitPx
        << " units, its rectangle is " << box.x << " x " << box.y << " (ink from (" << p.x0 / unitPx
        << ", " << p.y0 / unitPx << ") to (" << p.x1 / unitPx << ", " << p.y1 / unitPx << "), "
        << unitPx << " pixels a unit)";
    return out.str();
  }

  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  nw::RenderStats stats_;
  nw::TextPainter painter_;
};

nw::Vec2 BoxOf(const nw::Text& text) {
  const nw::Rect r = text.LocalRect();
  return {r.width, r.height};
}

// A prefab built on its own has no parent to stretch over: its stretched texts are checked where
// a scene places it.
void CheckTree(Fitter& fitter, const std::string& file, nw::GameObject* go,
               std::vector<std::string>& problems, bool alone = false) {
  auto* text = go->GetComponent<nw::Text>();
  const nw::Vec2 box = text ? BoxOf(*text) : nw::Vec2{};
  if (text && !text->text.empty() && !(alone && (box.x <= 0 || box.y <= 0))) {
    const std::string misfit = fitter.Misfit(text->text, *text, box);
    if (!misfit.empty()) problems.push_back(file + ": " + go->Path() + ": " + misfit);
  }
  for (auto& child : go->children()) CheckTree(fitter, file, child.get(), problems, alone);
}

TEST(TextFit, EveryTextOfTheContentFitsItsRectangle) {
  nwtest::TempSaveDir dir;
  nw::Driver d({.saveDir = dir.str()});
  nw::Resources& res = d.world().resources();
  Fitter fitter;
  std::vector<std::string> problems;
  for (const std::string& scene : res.SceneNames()) {
    if (!d.world().LoadSceneNow(scene)) continue;  // the content test reports a scene that fails
    d.Step();
    for (auto& root : d.world().roots()) CheckTree(fitter, "scene " + scene, root.get(), problems);
  }
  if (res.HasScene("Game")) d.world().LoadSceneNow("Game");
  for (const std::string& prefab : res.PrefabPaths()) {
    auto built = res.BuildPrefab(prefab, nullptr, nullptr);
    if (built) CheckTree(fitter, "prefab " + prefab, built.get(), problems, true);
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The hints and answers go into the hint popup's text and into the pages of the hint book.
TEST(TextFit, EveryHintAndAnswerFitsWhereItIsShown) {
  nwtest::TempSaveDir dir;
  nw::Driver d({.saveDir = dir.str()});
  ASSERT_TRUE(d.world().LoadSceneNow("Game"));
  d.Step();
  nw::GameObject* event = d.Find("Event");
  ASSERT_NE(event, nullptr);
  auto* hints = event->GetComponent<Game_HintText>();
  ASSERT_NE(hints, nullptr);
  Fitter fitter;
  struct Place {
    const char* path;
    bool answers;
  } places[] = {
      {"Pop_Hint/PopHintView/HintText", false},
  };
  // The diary's pages, each at the height it is given when opened.
  if (auto* diary =
          d.Find("Pop/Pop_diary") ? d.Find("Pop/Pop_diary")->GetComponent<Pop_Diary>() : nullptr) {
    for (int i = 1; i <= 3; ++i) {
      diary->OpenPopDairy(i);
      d.Step();
      const std::string page =
          std::string("Pop/Pop_diary/Scroll/Content/Diary_") + static_cast<char>('a' + i - 1);
      auto* text = d.Find(page)->GetComponent<nw::Text>();
      EXPECT_EQ(fitter.Misfit(text->text, *text, BoxOf(*text)), "") << "scene Game: " << page;
    }
  }
  for (const Place& place : places) {
    nw::GameObject* go = d.Find(place.path);
    ASSERT_NE(go, nullptr) << place.path;
    auto* text = go->GetComponent<nw::Text>();
    ASSERT_NE(text, nullptr) << place.path;
    for (int i = 1; i <= Game_HintText::kGimmicks; ++i) {
      const std::string shown = place.answers ? hints->GimmickAnswer(i) : hints->GimmickHint(i);
      const std::string misfit = fitter.Misfit(shown, *text, BoxOf(*text));
      EXPECT_EQ(misfit, "") << "scene Game: " << place.path << ", gimmick " << i;
    }
  }
  // Each answer has its own panel in the answer popup, which has no scroll: the whole
  // walkthrough must show at once.
  for (int i = 1; i <= Game_HintText::kGimmicks; ++i) {
    const std::string path = "Pop_Hint/PopAnswer/Panel/" + std::to_string(i) + "/txt_Answer";
    nw::GameObject* go = d.Find(path);
    ASSERT_NE(go, nullptr) << path;
    auto* text = go->GetComponent<nw::Text>();
    ASSERT_NE(text, nullptr) << path;
    EXPECT_EQ(fitter.Misfit(hints->GimmickAnswer(i), *text, BoxOf(*text)), "")
        << "scene Game: " << path;
  }
}

}  // namespace
