// Helpers shared by the benchmarks: a throw-away folder (the tests' ScratchDir), and paired timing
// that runs two ways of doing the same work in turn within one run, so both see the same machine
// and their ratio can be read off one report.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/ScratchDir.h"

namespace bench {

using TempDir = nwtest::ScratchDir;

template <class F>
double SecondsOf(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

// Samples of the engine's way and of the baseline, taken in turn. The benchmark's own time is
// the engine's (use ->UseManualTime()); the counters give both medians and their ratio.
class Paired {
 public:
  template <class Engine, class Baseline>
  void Iteration(benchmark::State& state, Engine&& engine, Baseline&& baseline) {
    // Turn about, so neither always runs on the caches the other left.
    double e = 0, b = 0;
    if (engine_.size() % 2 == 0) {
      e = SecondsOf(engine);
      b = SecondsOf(baseline);
    } else {
      b = SecondsOf(baseline);
      e = SecondsOf(engine);
    }
    engine_.push_back(e);
    base_.push_back(b);
    state.SetIterationTime(e);
  }
  void Report(benchmark::State& state, const std::string& engineName,
              const std::string& baselineName) const {
    const double e = Median(engine_), b = Median(base_);
    state.counters[engineName + "_us"] = e * 1e6;
    state.counters[baselineName + "_us"] = b * 1e6;
    state.counters["ratio"] = b > 0 ? e / b : 0;
  }

 private:
  std::vector<double> engine_, base_;
};

}  // namespace bench
