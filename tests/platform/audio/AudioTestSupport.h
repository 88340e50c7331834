// A small content/sound folder for the audio tests: three short effects, no music files (the
// devices take any defined clip on either stream).
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TempSaveDir.h"

namespace audiotest {

inline constexpr const char* kEffects = R"(
se_a:
  volume: 0.4
  layers:
    - { wave: sine, freq: A5, gate: 0.02, decay: 0.05, sustain: 0, release: 0.02 }
se_b:
  volume: 0.4
  layers:
    - { wave: triangle, freq: C5, gate: 0.03, decay: 0.05, sustain: 0, release: 0.02 }
tune:
  volume: 0.3
  layers:
    - { wave: sine, notes: [C5, E5, G5], every: 0.2, gate: 0.15, decay: 0.3, sustain: 0.5, release: 0.05 }
)";

// The folder lives as long as the object.
class SoundDir {
 public:
  SoundDir() {
    std::filesystem::create_directories(dir_.path() / "music");
    std::ofstream(dir_.path() / "effects.yaml") << kEffects;
  }
  std::string str() const { return dir_.str(); }

 private:
  nwtest::TempSaveDir dir_;
};

}  // namespace audiotest
