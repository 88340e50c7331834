// One frame of a busy scene (2,000 objects, 500 running tweens, 200 timed sequences: the
// world's step and a draw through the null renderer), and loading a 2,000-object scene file.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/time/Coroutine.h"
#include "platform/time/Tween.h"
#include "platform/ui/UI.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kRows = 40;  // the canvas holds rows, the rows hold the cells
constexpr int kTweens = 500;
constexpr int kSequences = 200;
constexpr float kFrame = 1.0f / 60.0f;

// A scene of exactly kObjects objects: a canvas, its rows, and cells that are coloured images,
// with a short label every 20th cell.
std::string BigScene() {
  std::ostringstream y;
  y << "objects:\n  - name: Canvas\n    components: [{type: Canvas}]\n    children:\n";
  const int cells = kObjects - 1 - kRows;
  for (int r = 0, placed = 0; r < kRows; ++r) {
    y << "      - name: Row" << r << "\n        rect: {pos: [0, " << 300 - r * 15
      << "], size: [375, 14]}\n        children:\n";
    const int inRow = cells / kRows + (r < cells % kRows ? 1 : 0);
    for (int c = 0; c < inRow; ++c, ++placed) {
      y << "          - name: Cell" << c << "\n            rect: {pos: [" << -180 + c * 7.5
        << ", 0], size: [7, 12]}\n";
      if (placed % 20 == 19)
        y << "            components: [{type: Text, text: \"札" << placed
          << "\", fontSize: 10, alignment: MiddleCenter}]\n";
      else
        y << "            components: [{type: Image, color: \"#" << std::hex
          << (0x204060 + placed * 97) << std::dec << "\"}]\n";
    }
  }
  return y.str();
}

// A component with one timed sequence: every frame, or every tenth of a second.
class BenchPulse : public nw::Component {
  NW_COMPONENT_BODY(BenchPulse)
 public:
  bool everyFrame = false;
  long beats = 0;
  void Start() override { StartCoroutine(Beat()); }

 private:
  nw::Co Beat() {
    for (;;) {
      ++beats;
      if (everyFrame)
        co_await nw::NextFrame();
      else
        co_await nw::Wait(0.1);
    }
  }
};

std::vector<nw::GameObject*> Cells(nw::World& world) {
  std::vector<nw::GameObject*> cells;
  for (auto& row : world.roots().front()->children())
    for (auto& cell : row->children()) cells.push_back(cell.get());
  return cells;
}

long CountObjects(const nw::GameObject& g) {
  long n = 1;
  for (auto& c : g.children()) n += CountObjects(*c);
  return n;
}

void BM_WorldFrame(benchmark::State& state) {
  bench::TempDir dir("frame");
  dir.Write("content/scenes/Big.yaml", BigScene());
  nw::World world;
  world.resources().SetContentDir((dir.path() / "content").string());
  world.SetScreenSize(750, 1624);
  nw::NullRenderer null;
  world.SetRenderer(&null);
  if (!world.LoadSceneNow("Big")) {
    state.SkipWithError("the scene did not load");
    return;
  }
  std::vector<nw::GameObject*> cells = Cells(world);
  // Tweens that never end: moves, scales and fades, on different cells.
  for (int i = 0; i < kTweens; ++i) {
    nw::GameObject* cell = cells[static_cast<size_t>(i) * 3 % cells.size()];
    nw::Tween t;
    if (auto* image = cell->GetComponent<nw::Image>(); image && i % 5 == 0)
      t = nw::DOFade(*image, 0.2f, 0.7f);
    else if (i % 5 == 1)
      t = nw::DOScale(cell->transform(), 1.3f, 0.5f);
    else
      t = nw::DOAnchorPosY(cell->transform(), 4, 0.4f + (i % 7) * 0.1f);
    t.SetLoops(-1, nw::LoopType::Yoyo).SetEase(nw::Ease::InOutSine);
  }
  for (int i = 0; i < kSequences; ++i) {
    auto* pulse = cells[static_cast<size_t>(i) * 7 % cells.size()]->AddComponent<BenchPulse>();
    pulse->everyFrame = i % 2 == 0;
  }
  world.Step(kFrame);  // Start runs, the sequences begin
  nw::RenderWorld(world, null);

  const long drawsBefore = null.pictures + null.solids + null.texts;
  for (auto _ : state) {
    world.Step(kFrame);
    nw::RenderWorld(world, null);
  }
  state.counters["objects"] = static_cast<double>(CountObjects(*world.roots().front()));
  state.counters["tweens"] = world.tweens().ActiveCount();
  state.counters["draws_per_frame"] =
      static_cast<double>(null.pictures + null.solids + null.texts - drawsBefore) /
      static_cast<double>(state.iterations());
  world.SetRenderer(nullptr);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

// A first load: the file is read and parsed, the objects built and woken.
void BM_LoadSceneFile(benchmark::State& state) {
  bench::TempDir dir("load");
  dir.Write("content/scenes/Big.yaml", BigScene());
  const std::string content = (dir.path() / "content").string();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<nw::World>();
    world->resources().SetContentDir(content);
    state.ResumeTiming();
    benchmark::DoNotOptimize(world->LoadSceneNow("Big"));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

// The same scene loaded again over itself: the parsed file is reused, the old objects go.
void BM_ReloadScene(benchmark::State& state) {
  bench::TempDir dir("reload");
  dir.Write("content/scenes/Big.yaml", BigScene());
  nw::World world;
  world.resources().SetContentDir((dir.path() / "content").string());
  world.LoadSceneNow("Big");
  for (auto _ : state) benchmark::DoNotOptimize(world.LoadSceneNow("Big"));
}
BENCHMARK(BM_ReloadScene)->Unit(benchmark::kMillisecond);

}  // namespace
