#pragma once

// The game's own synthesiser: every sound effect and music track is rendered from the
// definitions under content/sound/ (effects.yaml and music/*.yaml); no audio file ships.
// Pure C++: the audio player wraps the result with ToWav and hands it to SDL_mixer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::synth {

inline constexpr int kRate = 44100;

// 16-bit PCM, interleaved when stereo.
struct Pcm {
  int rate = kRate;
  int channels = 1;
  std::vector<int16_t> samples;
  size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack is a linear rise; decay and release are the times to fall by 60 dB, so plucks and
// bells ring out naturally. The gate (how long a note is held) ends the sustain.
struct Envelope {
  double attack = 0.005;
  double decay = 0.2;
  double sustain = 1.0;
  double release = 0.05;
};

// Repeats of the whole signal, each `feedback` times the one before, `delay` seconds apart.
struct Echo {
  double delay = 0;
  double feedback = 0;
  int taps = 0;
};

// How one note sounds; shared by effect layers and music instruments.
struct Tone {
  Wave wave = Wave::Sine;
  double duty = 0.5;  // square waves only
  Envelope env;
  double volume = 0.5;  // relative level within the effect or track
  double pan = 0;       // -1 left … 1 right; a panned effect renders in stereo
  double slide = 0;     // pitch slide in semitones, over slideTime (0: over the gate)
  double slideTime = 0;
  double vibratoRate = 0;   // Hz
  double vibratoDepth = 0;  // semitones
  double fmRatio = 0;       // sine only: a modulator at fmRatio × pitch, fading with the note
  double fmIndex = 0;
  double detune = 0;     // cents: adds a second, detuned oscillator
  double cutoff = 0;     // resonant low-pass in Hz; 0 leaves the tone open
  double cutoffEnd = 0;  // the cutoff glides to this over the gate (0: fixed)
  double resonance = 0;  // 0 … 0.95
};

// One layer of an effect: the tone struck once, or as a run of hits `every` seconds apart
// walking through `freqs` (repeated `repeat` times), each hit `stepGain` times the last.
struct Layer {
  Tone tone;
  double start = 0;
  double gate = 0.05;
  std::vector<double> freqs;  // Hz
  double every = 0;
  int repeat = 1;
  double stepGain = 1;
};

struct EffectDef {
  std::string name;
  double volume = 0.5;  // peak level of the rendered effect, 0 … 0.95
  Echo echo;
  std::vector<Layer> layers;
};

// A note, or a chord when it has several pitches.
struct Note {
  double start = 0;  // seconds
  double length = 0;
  std::vector<double> freqs;  // Hz
};

struct Voice {
  Tone tone;
  double legato = 0.9;  // held fraction of each note's length
  std::vector<Note> notes;
};

// A track loops at its end: note tails and echoes running past the end wrap to the start.
struct MusicDef {
  std::string name;
  double seconds = 0;
  double volume = 0.5;  // peak level, 0 … 0.95
  Echo echo;
  std::vector<Voice> voices;
};

// "A4" → 440; accepts C…B with # or b and octaves 0…8.
std::optional<double> NoteFrequency(std::string_view name);

// Parse definition text. `file` names the source in error messages. On failure `error`
// gets one line per bad entry ("<file>:<line>: <entry>: <problem>"); valid entries are kept.
bool ParseEffects(const std::string& yaml, const std::string& file, std::vector<EffectDef>* out,
                  std::string* error);
std::optional<MusicDef> ParseMusic(const std::string& yaml, const std::string& name,
                                   const std::string& file, std::string* error);

Pcm RenderEffect(const EffectDef& def);  // mono, or stereo when a layer is panned
Pcm RenderMusic(const MusicDef& def);    // stereo
std::vector<uint8_t> ToWav(const Pcm& pcm);

// Every effect and track of a content/sound folder, rendered on first use and kept.
class Library {
 public:
  // Reads <dir>/effects.yaml and <dir>/music/*.yaml (a track is named by its file). Returns
  // false with every problem in `error`; the valid definitions stay usable.
  bool LoadDirectory(const std::string& contentSoundDir, std::string* error);
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;  // sorted
  // Null for an unknown name. Safe to call from several threads; the Pcm lives until
  // ClearCache or the next LoadDirectory.
  const Pcm* Render(const std::string& name);
  void ClearCache();

 private:
  std::map<std::string, EffectDef> effects_;
  std::map<std::string, MusicDef> music_;
  std::mutex cacheMutex_;
  std::map<std::string, std::unique_ptr<Pcm>> cache_;
};

}  // namespace nw::synth
