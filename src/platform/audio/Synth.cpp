/*
 * Turns YAML sound definitions into 16-bit samples, and samples into WAV bytes.
 * Library::LoadDirectory parses the definitions; a failed check throws DefError, which Guarded
 * turns into a line of text, so one bad entry does not hide the others. Library::Render looks a
 * name up and caches the result of RenderEffect or RenderMusic, which add notes into a float Mix,
 * apply the echo and scale the peak. Rendering relies on the ranges the parser enforces. The mutex
 * covers the cache but not the definitions, so loading must not overlap with rendering.
 */
#include "platform/audio/Synth.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <numeric>
#include <set>
#include <sstream>

namespace nw::synth {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kControlStep = 32;  // pitch and filter follow their curves at this step
constexpr double kMaxEffectSeconds = 10;
constexpr double kMaxTrackSeconds = 120;
constexpr int kTicksPerWhole = 1920;  // note lengths down to 1/128 and triplets are exact
constexpr size_t kMaxTokens = 200000;
constexpr size_t kMaxChord = 8;

// ---------------------------------------------------------------- rendering

// Oscillator phases are fixed point, 2^32 to a cycle, so they wrap for free.
constexpr double kCycle = 4294967296.0;
// Going through a signed 64-bit integer makes negative and large values wrap: 1.25 cycles becomes
// a quarter cycle and -0.25 becomes three quarters. A direct cast of a negative double to unsigned
// would be undefined.
inline uint32_t ToPhase(double cycles) {
  return static_cast<uint32_t>(static_cast<int64_t>(cycles * kCycle));
}
// The result is at least 0 and below 1.
inline double Unit(uint32_t phase) {
  return phase / kCycle;
}

constexpr int kSineBits = 12;
// The extra entry repeats the start of the cycle, so that Sine can read `i + 1` at the last step,
// 4095.
const std::array<float, (1 << kSineBits) + 1> kSineTable = [] {
  std::array<float, (1 << kSineBits) + 1> t{};
  for (size_t i = 0; i < t.size(); ++i)
    t[i] = static_cast<float>(std::sin(2 * kPi * i / (1 << kSineBits)));
  return t;
}();

// Table sine with linear interpolation.
inline float Sine(uint32_t phase) {
  constexpr int kFracBits = 32 - kSineBits;
  // The top 12 bits pick the table step and the low 20 bits the place within it. A quarter cycle,
  // 2^30, gives step 1024, where the sine is 1.
  const uint32_t i = phase >> kFracBits;
  const float frac = static_cast<float>(phase & ((1u << kFracBits) - 1)) / (1u << kFracBits);
  return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * frac;
}

// Smooths the jump of a square or saw edge so high notes do not alias into a buzz.
inline double PolyBlep(double t, double dt) {
  // `t` is the place in the cycle and `dt` the advance per sample. The correction acts within one
  // sample of the edge: with dt 0.01 it is 0.25 at t 0.995 and -0.25 at t 0.005. A dt of 0 meets
  // neither test, so nothing is divided by it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// One running phase serves each wave shape, and Next moves it on by one sample, so it must be
// called exactly once per sample. The wave is a template argument, which settles the choice of
// shape at compile time.
class Oscillator {
 public:
  // The multiplication spreads neighbouring seeds apart, since the two oscillators of a Partial
  // get seeds that differ by one. Noise needs two levels from the start to draw its first line
  // between.
  explicit Oscillator(uint32_t seed) : rng_(seed * 2654435761u + 0x9e3779b9u) {
    held_ = Random();
    next_ = Random();
  }

  // `pm` is phase modulation (sine only); `duty` is a phase too.
  template <Wave W>
  double Next(uint32_t inc, uint32_t duty, uint32_t pm) {
    const uint32_t p = phase_;
    phase_ += inc;
    if constexpr (W == Wave::Sine) {
      return Sine(p + pm);
    } else if constexpr (W == Wave::Triangle) {
      // The quarter-cycle shift makes the wave start at 0 and rise, as the sine does: phase 0
      // gives 1 - 4 * 0.25 = 0, and a quarter cycle gives 1.
      return 1 - 4 * std::abs(Unit(p + (1u << 30)) - 0.5);
    } else if constexpr (W == Wave::Saw) {
      // The saw jumps from 1 down to -1 at the wrap. Subtracting the correction brings both sides
      // of the jump to about 0.
      return 2 * Unit(p) - 1 - PolyBlep(Unit(p), Unit(inc));
    } else if constexpr (W == Wave::Square) {
      const double dt = Unit(inc);
      // The edge at phase 0 rises and the one at `duty` falls, hence the opposite signs. `p -
      // duty` wraps, so it gives the place in the cycle counted from the falling edge.
      return (p < duty ? 1 : -1) + PolyBlep(Unit(p), dt) - PolyBlep(Unit(p - duty), dt);
    } else {
      // Random levels at the note's rate, joined by straight lines: low notes rumble,
      // high ones hiss.
      if (phase_ < p) {
        // A phase smaller than before has wrapped, so the line reached its end: its target becomes
        // the new start and a fresh target is drawn.
        held_ = next_;
        next_ = Random();
      }
      return held_ + (next_ - held_) * Unit(phase_);
    }
  }

 private:
  double Random() {
    // A 32-bit xorshift generator: the same seed gives the same noise on each render. Dividing by
    // 2^31 and subtracting 1 maps it to -1 up to just below 1.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_ / 2147483648.0 - 1;
  }

  uint32_t phase_ = 0;
  uint32_t rng_;
  double held_ = 0, next_ = 0;
};

// Resonant two-pole low-pass (state-variable form, stable at any cutoff).
class LowPass {
 public:
  // Only the coefficients change here; the filter's state stays, so the cutoff can move during a
  // note without a break in the signal.
  void Set(double cutoff, double resonance) {
    // The upper limit keeps tan away from its pole at half the sample rate.
    const double g = std::tan(kPi * std::clamp(cutoff, 20.0, 0.45 * kRate) / kRate);
    // The damping runs from 2 without resonance down to 0.1 at the parser's limit of 0.95. At a
    // resonance of 1 it would be 0, and the filter would ring on.
    const double k = 2 - 2 * resonance;
    a1_ = 1 / (1 + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // ic1_ and ic2_ carry the state of the two integrators from sample to sample, so samples must
  // come in order and each note needs its own filter.
  double Run(double v0) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return v2;
  }

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Float mixing buffer, interleaved. A looping buffer wraps writes past its end to the start.
struct Mix {
  // The buffer starts silent because notes and echoes are added to it. Its size is frames times
  // channels, and `frames` counts one per moment in time.
  Mix(int ch, size_t n, bool loops) : channels(ch), frames(n), wrap(loops), data(n * ch, 0.0f) {}

  int channels;
  size_t frames;
  bool wrap;
  std::vector<float> data;
};

// Per-sample factor that falls by 60 dB over `seconds`.
double Fall60(double seconds) {
  // For 1 s the factor is about 0.99984, which takes 1 down to 0.001 after kRate samples. Zero
  // seconds gives 0, so the level reaches its target in a single sample.
  return seconds > 0 ? std::exp(std::log(1e-3) / (seconds * kRate)) : 0.0;
}

// One note or chord; the pitches of a chord share one envelope and one filter.
struct Strike {
  // Held by reference, so the vector must outlive the RenderNote call.
  const std::vector<double>& freqs;  // Hz
  // `gate` is how long the note is held, in seconds, before its release begins; `gain` is a plain
  // factor on the amplitude.
  double gate, gain;
  size_t startFrame;
  uint32_t seed;  // picks the noise pattern
};

// One pitch of a strike, with a second oscillator for detuning. It uses up two seeds, `seed` and
// `seed + 1`.
struct Partial {
  explicit Partial(double hz, uint32_t seed) : freq(hz), main(seed), second(seed + 1) {}
  double freq;
  uint32_t inc = 0, detunedInc = 0, fmInc = 0, fmPhase = 0;
  Oscillator main, second;
};

// Adds one note to the mix. Pitch and cutoff are worked out once per block of kControlStep
// samples, the envelope and the oscillators at each sample. The envelope rises in a straight line,
// falls exponentially towards the sustain level until the gate ends, then falls towards zero.
template <Wave W>
void RenderNoteAs(const Tone& t, const Strike& s, Mix& mix) {
  const size_t gateFrames = static_cast<size_t>(std::lround(s.gate * kRate));
  const size_t totalFrames = gateFrames + static_cast<size_t>(std::lround(t.env.release * kRate));
  // An attack shorter than one sample reaches full level on the first one, without a division by
  // zero.
  const double attackStep = 1.0 / std::max(1.0, t.env.attack * kRate);
  const double decayFactor = Fall60(t.env.decay);
  const double releaseFactor = Fall60(t.env.release);
  const double sustain = t.env.sustain;
  // Without a slide time of its own the slide lasts as long as the gate. The floor of 1 ms keeps
  // the divisor above zero.
  const double slideTime = std::max(t.slideTime > 0 ? t.slideTime : s.gate, 1e-3);
  // Detune is in cents, 1200 to the octave, so 100 raises the second oscillator by a semitone.
  const double detune = std::exp2(t.detune / 1200);
  const bool fm = t.fmIndex > 0, detuned = t.detune != 0, filtered = t.cutoff > 0;
  const uint32_t duty = ToPhase(t.duty);
  const bool stereo = mix.channels == 2;
  float left = static_cast<float>(s.gain), right = left;
  if (stereo) {
    // Pan -1 to 1 becomes an angle from 0 to 90 degrees. The factor sqrt 2 leaves a centred note
    // at full gain on both sides, while a note panned hard left gets 1.41 and 0.
    const double angle = (t.pan + 1) * kPi / 4;  // equal-power pan
    left *= static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
    right *= static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
  }
  if (mix.frames == 0) return;
  size_t pos = s.startFrame;
  // A note that starts past the end is dropped from an effect, but in a loop it comes round to the
  // start.
  if (pos >= mix.frames) {
    if (!mix.wrap) return;
    pos %= mix.frames;
  }

  std::vector<Partial> partials;
  // Steps of two match the two seeds each Partial takes, so no two oscillators in a chord share a
  // noise pattern.
  for (double f : s.freqs) partials.emplace_back(f, s.seed + 2 * partials.size());
  LowPass filter;
  double level = 0;
  bool rising = true;
  for (size_t block = 0; block < totalFrames; block += kControlStep) {
    const double sec = static_cast<double>(block) / kRate;
    // The slide is linear in semitones and holds its final pitch once slideTime has passed.
    double semitones = t.slide * std::min(1.0, sec / slideTime);
    if (t.vibratoDepth > 0) semitones += t.vibratoDepth * std::sin(2 * kPi * t.vibratoRate * sec);
    // Dividing by kRate here makes `p.freq * ratio` the cycles per sample.
    const double ratio = std::exp2(semitones / 12) / kRate;
    for (Partial& p : partials) {
      const double cycles = std::min(p.freq * ratio, 0.999);  // noise may change every sample
      p.inc = ToPhase(cycles);
      p.detunedInc = ToPhase(cycles * detune);
      p.fmInc = ToPhase(cycles * t.fmRatio);
    }
    if (filtered) {
      double cutoff = t.cutoff;
      // The cutoff moves by equal ratios over the gate and then stays: from 4000 to 1000 Hz it
      // passes 2000 halfway.
      if (t.cutoffEnd > 0)
        cutoff *= std::pow(t.cutoffEnd / t.cutoff, std::min(1.0, sec / std::max(s.gate, 1e-3)));
      filter.Set(cutoff, t.resonance);
    }
    const size_t end = std::min(totalFrames, block + kControlStep);
    for (size_t i = block; i < end; ++i) {
      // If the gate ends during the attack, the release starts from whatever level was reached.
      if (i < gateFrames) {
        if (rising) {
          level += attackStep;
          if (level >= 1) {
            level = 1;
            rising = false;
          }
        } else {
          level = sustain + (level - sustain) * decayFactor;
        }
      } else {
        level *= releaseFactor;
      }
      // The test on `rising` matters because a slow attack begins below this level too; without it
      // such a note would end on its first sample. A note with zero sustain can end here before
      // its gate does.
      if (!rising && level < 1e-3) return;  // rung out: 60 dB down

      double v = 0;
      for (Partial& p : partials) {
        uint32_t pm = 0;
        if (fm) {
          // The index is in radians, so dividing by 2 pi turns it into cycles. It is scaled by the
          // envelope, which makes the tone grow plainer as the note fades.
          pm = ToPhase(t.fmIndex * level * Sine(p.fmPhase) / (2 * kPi));
          p.fmPhase += p.fmInc;
        }
        double x = p.main.Next<W>(p.inc, duty, pm);
        // The mean of the two oscillators, so that detuning does not make a note louder.
        if (detuned) x = 0.5 * (x + p.second.Next<W>(p.detunedInc, duty, pm));
        v += x;
      }
      // The filter runs before the envelope, so its ringing fades with the note.
      if (filtered) v = filter.Run(v);
      const auto out = static_cast<float>(v * level);
      float* frame = &mix.data[pos * mix.channels];
      frame[0] += out * left;
      if (stereo) frame[1] += out * right;
      // In a looping mix the tail of a late note goes on at the start of the buffer, where it
      // sounds when the track repeats.
      if (++pos == mix.frames) {
        if (!mix.wrap) return;
        pos = 0;
      }
    }
  }
}

// The wave is chosen once per note, which keeps that switch out of the sample loop.
void RenderNote(const Tone& t, const Strike& s, Mix& mix) {
  switch (t.wave) {
    case Wave::Sine:
      return RenderNoteAs<Wave::Sine>(t, s, mix);
    case Wave::Square:
      return RenderNoteAs<Wave::Square>(t, s, mix);
    case Wave::Triangle:
      return RenderNoteAs<Wave::Triangle>(t, s, mix);
    case Wave::Saw:
      return RenderNoteAs<Wave::Saw>(t, s, mix);
    case Wave::Noise:
      return RenderNoteAs<Wave::Noise>(t, s, mix);
  }
}

void ApplyEcho(const Echo& echo, Mix& mix) {
  if (echo.taps <= 0 || echo.delay <= 0 || echo.feedback <= 0 || mix.data.empty()) return;
  // Each tap reads this copy, not the growing mix, so echoes are not echoed again. Feedback 0.5
  // with 3 taps gives gains of 0.5, 0.25 and 0.125.
  const std::vector<float> dry = mix.data;
  const size_t n = dry.size();
  // The offset counts interleaved samples, so multiplying by the channel count keeps left on left
  // and right on right.
  const size_t step = static_cast<size_t>(std::lround(echo.delay * kRate)) * mix.channels;
  double gain = 1;
  for (int tap = 1; tap <= echo.taps; ++tap) {
    gain *= echo.feedback;
    const size_t offset = step * tap;
    const float g = static_cast<float>(gain);
    if (!mix.wrap) {
      for (size_t i = 0; i + offset < n; ++i) mix.data[i + offset] += g * dry[i];
      continue;
    }
    // A delay longer than the loop goes round it more than once. The buffer length is a multiple
    // of the channel count, so the remainder still keeps the sides apart.
    const size_t shift = offset % n;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = i + shift;
      mix.data[j < n ? j : j - n] += g * dry[i];
    }
  }
}

// Scales the mix so its peak sits at `volume` of full scale.
Pcm Finish(const Mix& mix, double volume) {
  float peak = 0;
  for (float v : mix.data) peak = std::max(peak, std::abs(v));
  // With a peak of 2.5 and a volume of 0.5 the scale is 0.2. Silence has no peak and gets 0
  // instead of a division by zero. As the whole mix is scaled, the volumes of layers and voices
  // set their balance, not the final loudness.
  const double scale = peak > 0 ? volume / peak : 0;
  Pcm pcm;
  pcm.channels = mix.channels;
  pcm.samples.resize(mix.data.size());
  for (size_t i = 0; i < mix.data.size(); ++i)
    pcm.samples[i] =
        static_cast<int16_t>(std::lrint(std::clamp(mix.data[i] * scale, -1.0, 1.0) * 32767));
  return pcm;
}

// The list of pitches is played through `repeat` times: 3 pitches repeated twice make 6 hits. The
// parser requires at least one of each, so the count minus one below cannot wrap.
size_t HitCount(const Layer& layer) {
  return layer.freqs.size() * layer.repeat;
}

// Takes the layer that ends last, then adds the whole echo. A start of 0.1 with 3 hits every 0.2,
// a gate of 0.1 and a release of 0.3 ends at 0.9 s; 3 taps of 0.2 s make it 1.5 s.
double EffectSeconds(const EffectDef& def) {
  double end = 0;
  for (const Layer& layer : def.layers) {
    const double lastStart = layer.start + (HitCount(layer) - 1) * layer.every;
    end = std::max(end, lastStart + layer.gate + layer.tone.env.release);
  }
  if (def.echo.taps > 0) end += def.echo.delay * def.echo.taps;
  return end;
}

// ---------------------------------------------------------------- parsing

struct DefError {
  int line;
  std::string message;
};

// Never returns, so code after a failed check can rely on the value. Where a setting is missing,
// callers pass the node around it, because a missing node has no line to report.
[[noreturn]] void Fail(const YAML::Node& at, std::string message) {
  // yaml-cpp counts lines from 0, while the problem lines count from 1.
  throw DefError{at.Mark().line + 1, std::move(message)};
}

std::string Format(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

using Keys = std::vector<std::string_view>;

// Layers, instruments and voices all accept these names. A setting that ParseTone reads must be
// listed here as well, or CheckKeys refuses it.
const Keys kToneKeys = {"wave",         "duty",          "attack",   "decay",    "sustain",
                        "release",      "volume",        "pan",      "slide",    "slide_time",
                        "vibrato_rate", "vibrato_depth", "fm_ratio", "fm_index", "detune",
                        "cutoff",       "cutoff_end",    "resonance"};

// Catches misspelt settings, which would otherwise go unnoticed because the readers below use a
// fallback for a missing name. `more` holds the names one kind of entry adds to a shared list.
void CheckKeys(const YAML::Node& node, const Keys& keys, const Keys& more = {}) {
  if (!node.IsMap()) Fail(node, "expected a map of settings");
  for (const auto& kv : node) {
    const std::string key = kv.first.Scalar();
    const auto known = [&](const Keys& list) {
      return std::find(list.begin(), list.end(), key) != list.end();
    };
    if (!known(keys) && !known(more)) Fail(kv.first, "unknown setting '" + key + "'");
  }
}

double Number(const YAML::Node& map, const std::string& key, double fallback, double lo,
              double hi) {
  const YAML::Node node = map[key];
  // The fallback is returned without a range check.
  if (!node) return fallback;
  double v = 0;
  try {
    v = node.as<double>();
  } catch (const YAML::Exception&) {
    Fail(node, key + " must be a number");
  }
  // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
  if (!(v >= lo && v <= hi))
    Fail(node,
         key + " must be between " + Format(lo) + " and " + Format(hi) + ", not " + Format(v));
  return v;
}

int Integer(const YAML::Node& map, const std::string& key, int fallback, int lo, int hi) {
  const double v = Number(map, key, fallback, lo, hi);
  // 3.0 is accepted and 2.5 is not. The range was checked in Number, so the cast below fits.
  if (v != std::floor(v)) Fail(map[key], key + " must be a whole number");
  return static_cast<int>(v);
}

// A cutoff of 0 leaves the tone open; otherwise it must be audible.
double Cutoff(const YAML::Node& map, const std::string& key, double fallback) {
  const double v = Number(map, key, fallback, 0, 20000);
  if (v > 0 && v < 20) Fail(map[key], key + " must be 0 (open) or at least 20 Hz");
  return v;
}

double Frequency(const YAML::Node& node) {
  if (!node.IsScalar()) Fail(node, "a pitch must be a note name or a number of Hz");
  const std::string text = node.Scalar();
  // Text that starts with a letter is taken for a note name. The cast is needed because isalpha is
  // undefined for negative char values.
  if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))) {
    if (auto f = NoteFrequency(text)) return *f;
    Fail(node, "unknown note '" + text + "'");
  }
  double hz = 0;
  try {
    hz = node.as<double>();
  } catch (const YAML::Exception&) {
    Fail(node, "'" + text + "' is neither a note name nor a number of Hz");
  }
  if (!(hz >= 1 && hz <= kRate)) Fail(node, "pitch must be between 1 and 44100 Hz");
  return hz;
}

// Reads settings over the tone passed in, and what is not given keeps its value. A layer or an
// instrument starts from a default Tone, a voice from its instrument's tone. The caller must run
// CheckKeys itself, as the extra names differ.
Tone ParseTone(const YAML::Node& n, Tone t) {
  if (const YAML::Node w = n["wave"]) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"triangle", Wave::Triangle},
                                                       {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
    const auto it = w.IsScalar() ? kWaves.find(w.Scalar()) : kWaves.end();
    if (it == kWaves.end())
      Fail(w, "unknown wave '" + (w.IsScalar() ? w.Scalar() : std::string("?")) +
                  "' (sine, square, triangle, saw, noise)");
    t.wave = it->second;
  }
  t.duty = Number(n, "duty", t.duty, 0.05, 0.95);
  t.env.attack = Number(n, "attack", t.env.attack, 0, 5);
  t.env.decay = Number(n, "decay", t.env.decay, 0, 10);
  t.env.sustain = Number(n, "sustain", t.env.sustain, 0, 1);
  t.env.release = Number(n, "release", t.env.release, 0, 10);
  t.volume = Number(n, "volume", t.volume, 0, 4);
  t.pan = Number(n, "pan", t.pan, -1, 1);
  t.slide = Number(n, "slide", t.slide, -48, 48);
  t.slideTime = Number(n, "slide_time", t.slideTime, 0, 10);
  t.vibratoRate = Number(n, "vibrato_rate", t.vibratoRate, 0, 30);
  t.vibratoDepth = Number(n, "vibrato_depth", t.vibratoDepth, 0, 12);
  t.fmRatio = Number(n, "fm_ratio", t.fmRatio, 0, 16);
  t.fmIndex = Number(n, "fm_index", t.fmIndex, 0, 20);
  t.detune = Number(n, "detune", t.detune, -100, 100);
  t.cutoff = Cutoff(n, "cutoff", t.cutoff);
  t.cutoffEnd = Cutoff(n, "cutoff_end", t.cutoffEnd);
  t.resonance = Number(n, "resonance", t.resonance, 0, 0.95);
  // The merged tone is tested, so a voice that sets cutoff to 0 also fails if its instrument has a
  // cutoff_end.
  if (t.cutoffEnd > 0 && t.cutoff == 0) Fail(n, "cutoff_end needs a cutoff to start from");
  return t;
}

Echo ParseEcho(const YAML::Node& map) {
  Echo echo;
  const YAML::Node n = map["echo"];
  // Without an echo entry the default Echo is returned. The fallbacks below apply when the entry
  // is there but leaves a value out.
  if (!n) return echo;
  CheckKeys(n, {"delay", "feedback", "taps"});
  echo.delay = Number(n, "delay", 0.2, 0.01, 2);
  echo.feedback = Number(n, "feedback", 0.3, 0, 0.9);
  echo.taps = Integer(n, "taps", 3, 1, 16);
  return echo;
}

// `freq` gives a single pitch and `notes` a list; both end up in `freqs`, which RenderEffect steps
// through one hit at a time.
Layer ParseLayer(const YAML::Node& n) {
  CheckKeys(n, kToneKeys, {"start", "gate", "freq", "notes", "every", "repeat", "step_gain"});
  Layer layer;
  layer.tone = ParseTone(n, Tone{});
  layer.start = Number(n, "start", 0, 0, kMaxEffectSeconds);
  layer.gate = Number(n, "gate", layer.gate, 0.001, kMaxEffectSeconds);
  layer.every = Number(n, "every", 0, 0, kMaxEffectSeconds);
  layer.repeat = Integer(n, "repeat", 1, 1, 64);
  layer.stepGain = Number(n, "step_gain", 1, 0, 2);
  const YAML::Node freq = n["freq"], notes = n["notes"];
  if (freq && notes) Fail(n, "give either freq or notes, not both");
  if (freq) {
    layer.freqs.push_back(Frequency(freq));
  } else if (notes && notes.IsSequence() && notes.size() > 0) {
    for (const auto& note : notes) layer.freqs.push_back(Frequency(note));
  } else {
    Fail(notes ? notes : n, "a layer needs a freq or a non-empty list of notes");
  }
  return layer;
}

EffectDef ParseEffect(const YAML::Node& n, const std::string& name) {
  CheckKeys(n, {"volume", "echo", "layers"});
  EffectDef def;
  def.name = name;
  def.volume = Number(n, "volume", def.volume, 0.01, 0.95);
  def.echo = ParseEcho(n);
  const YAML::Node layers = n["layers"];
  if (!layers || !layers.IsSequence() || layers.size() == 0)
    Fail(layers ? layers : n, "an effect needs a non-empty list of layers");
  for (const auto& layer : layers) def.layers.push_back(ParseLayer(layer));
  // The length is checked on the finished effect, as settings within their own ranges can still
  // add up: 64 repeats every 10 s would pass one by one. This also bounds the buffer RenderEffect
  // allocates.
  if (EffectSeconds(def) > kMaxEffectSeconds)
    Fail(n, "lasts " + Format(EffectSeconds(def)) + " s, longer than " + Format(kMaxEffectSeconds) +
                " s");
  return def;
}

// "3/8" → ticks; a plain number counts whole notes. 0 when malformed or not exact.
int ParseTicks(std::string_view text) {
  int num = 0, den = 1;
  std::istringstream in{std::string(text)};
  char slash = 0;
  // The limit of 64 keeps num * kTicksPerWhole at 122880 or less, well inside an int.
  if (!(in >> num) || num <= 0 || num > 64) return 0;
  if (in >> slash) {
    if (slash != '/' || !(in >> den) || den <= 0 || den > kTicksPerWhole) return 0;
  }
  // Text left over after the number is malformed, and so is a length that falls between ticks: 3/8
  // gives 3 * 1920 / 8 = 720, but 1/7 leaves a remainder and returns 0.
  if (in.rdbuf()->in_avail() > 0 || (num * kTicksPerWhole) % den != 0) return 0;
  return num * kTicksPerWhole / den;
}

std::string TicksText(int ticks) {
  // Reduces to lowest terms: 720 ticks share the divisor 240 with 1920 and print as 3/8.
  const int g = std::gcd(ticks, kTicksPerWhole);
  return std::to_string(ticks / g) + "/" + std::to_string(kTicksPerWhole / g);
}

// Times stay in whole ticks while parsing, so bar lengths can be compared exactly; ParseTrack
// turns them into seconds.
struct TickNote {
  int start, length;
  std::vector<double> freqs;
};

// Expands "[ … ]xN" repeat groups into a flat list of tokens.
std::vector<std::string> ExpandRepeats(const YAML::Node& at, const std::string& label) {
  const std::string& text = at.Scalar();
  std::string spaced;
  for (char c : text) {
    // Spaces make '[' and '|' tokens of their own. A ']' gets one in front only, so that its count
    // stays attached, as in ']x2'.
    if (c == '[' || c == '|') {
      spaced += ' ';
      spaced += c;
      spaced += ' ';
    } else if (c == ']') {
      spaced += " ]";
    } else {
      spaced += c;
    }
  }
  // A stack of open groups: the first is the result and the last the innermost '['. Closing a
  // group appends its copies to the one around it, so '[C4 [D4]x2]x2' becomes C4 D4 D4 C4 D4 D4.
  std::vector<std::vector<std::string>> groups(1);
  std::istringstream in(spaced);
  for (std::string token; in >> token;) {
    if (token == "[") {
      groups.emplace_back();
    } else if (token[0] == ']') {
      const int count = token.size() > 2 && token[1] == 'x' ? std::atoi(token.c_str() + 2) : 0;
      if (count < 1 || count > 64)
        Fail(at, label + ": a repeat must end in ']x2' … ']x64', not '" + token + "'");
      if (groups.size() < 2) Fail(at, label + ": '" + token + "' without its '['");
      std::vector<std::string> body = std::move(groups.back());
      groups.pop_back();
      // Tested before copying, since nested repeats multiply: one note inside three nested ]x64
      // groups would make 262144 tokens.
      if (groups.back().size() + body.size() * count > kMaxTokens)
        Fail(at, label + ": too many notes");
      for (int i = 0; i < count; ++i)
        groups.back().insert(groups.back().end(), body.begin(), body.end());
    } else {
      groups.back().push_back(token);
    }
  }
  if (groups.size() != 1) Fail(at, label + ": a '[' is never closed");
  return groups[0];
}

// Note data: "C4:1/4 E4+G4:1/8 r:1/8 | …"; a note without a length keeps the one before.
std::vector<TickNote> ParseNotes(const YAML::Node& voice, const std::string& label, int barTicks,
                                 int* totalTicks) {
  const YAML::Node at = voice["notes"];
  if (!at || !at.IsScalar()) Fail(at ? at : voice, label + ": notes must be a text of note data");
  const double transpose = Number(voice, "transpose", 0, -36, 36);
  std::vector<TickNote> notes;
  // `tick` is the time reached so far. `length` starts as a quarter note, 480 ticks, and carries
  // over rests and bar lines.
  int tick = 0, barStart = 0, bar = 1, length = kTicksPerWhole / 4;
  const auto fail = [&](const std::string& message) {
    Fail(at, label + ": bar " + std::to_string(bar) + ": " + message);
  };
  // Does nothing without a meter. Bar lines inside a repeat are expanded with it, so each pass is
  // checked and counted as a bar of its own.
  const auto checkBar = [&] {
    if (barTicks > 0 && tick - barStart != barTicks)
      fail("lasts " + TicksText(tick - barStart) + ", the meter asks for " + TicksText(barTicks));
  };
  for (const std::string& token : ExpandRepeats(at, label)) {
    if (token == "|") {
      checkBar();
      barStart = tick;
      ++bar;
      continue;
    }
    const size_t colon = token.find(':');
    const std::string pitch = token.substr(0, colon);
    if (colon != std::string::npos) {
      length = ParseTicks(std::string_view(token).substr(colon + 1));
      if (length == 0) fail("bad length in '" + token + "'");
    }
    if (pitch.empty()) fail("no note before the length in '" + token + "'");
    // A rest adds no note but still moves the time on and sets the length for what follows.
    if (pitch != "r") {
      TickNote note{tick, length, {}};
      std::istringstream names(pitch);
      for (std::string name; std::getline(names, name, '+');) {
        const auto f = NoteFrequency(name);
        if (!f) fail("unknown note '" + name + "'");
        // Transpose is in semitones, so 12 doubles the frequency.
        note.freqs.push_back(*f * std::exp2(transpose / 12));
      }
      if (note.freqs.empty() || note.freqs.size() > kMaxChord)
        fail("a chord holds 1 to " + std::to_string(kMaxChord) + " notes, not '" + pitch + "'");
      notes.push_back(std::move(note));
    }
    tick += length;
  }
  // A closing '|' leaves an empty last bar, which is not checked.
  if (bar > 1 && tick > barStart) checkBar();  // the last bar needs no closing '|'
  // This also covers notes written without any bar lines, which the bar check skips.
  if (barTicks > 0 && tick % barTicks != 0)
    Fail(at, label + ": lasts " + TicksText(tick) + ", not a whole number of " +
                 TicksText(barTicks) + " bars");
  *totalTicks = tick;
  return notes;
}

// Instruments are read before the voices, which look them up by name. Each voice's notes then go
// from ticks to seconds at the track's tempo.
MusicDef ParseTrack(const YAML::Node& n, const std::string& name) {
  CheckKeys(n, {"tempo", "meter", "volume", "echo", "instruments", "voices"});
  MusicDef def;
  def.name = name;
  const double tempo = Number(n, "tempo", 100, 20, 300);
  def.volume = Number(n, "volume", def.volume, 0.01, 0.95);
  def.echo = ParseEcho(n);
  // Stays 0 without a meter, which turns the bar checks off.
  int barTicks = 0;
  if (const YAML::Node meter = n["meter"]) {
    barTicks = meter.IsScalar() ? ParseTicks(meter.Scalar()) : 0;
    if (barTicks == 0) Fail(meter, "meter must look like 3/4");
  }
  std::map<std::string, Tone> instruments;
  if (const YAML::Node list = n["instruments"]; list && list.IsMap()) {
    for (const auto& kv : list) {
      CheckKeys(kv.second, kToneKeys);
      instruments[kv.first.Scalar()] = ParseTone(kv.second, Tone{});
    }
  } else {
    Fail(list ? list : n, "a track needs a map of instruments");
  }
  const YAML::Node voices = n["voices"];
  if (!voices || !voices.IsSequence() || voices.size() == 0)
    Fail(voices ? voices : n, "a track needs a non-empty list of voices");
  // A whole note is four beats, so it lasts 240 / tempo seconds: 2 s at tempo 120.
  const double secondsPerTick = 240.0 / tempo / kTicksPerWhole;
  int trackTicks = -1;
  for (size_t i = 0; i < voices.size(); ++i) {
    const YAML::Node v = voices[i];
    CheckKeys(v, kToneKeys, {"instrument", "notes", "legato", "transpose"});
    const std::string label = "voice " + std::to_string(i + 1);
    const YAML::Node instrument = v["instrument"];
    const auto it = instrument ? instruments.find(instrument.Scalar()) : instruments.end();
    if (it == instruments.end()) Fail(instrument ? instrument : v, label + ": unknown instrument");
    Voice voice;
    voice.tone = ParseTone(v, it->second);
    voice.legato = Number(v, "legato", voice.legato, 0.05, 1);
    int ticks = 0;
    const auto notes = ParseNotes(v, label, barTicks, &ticks);
    // All voices must be equally long because the track loops as one buffer of `def.seconds`. The
    // -1 marks that no voice has been read yet.
    if (trackTicks >= 0 && ticks != trackTicks)
      Fail(v, label + " lasts " + TicksText(ticks) + " but voice 1 lasts " + TicksText(trackTicks));
    trackTicks = ticks;
    for (const TickNote& note : notes)
      voice.notes.push_back(
          {note.start * secondsPerTick, note.length * secondsPerTick, note.freqs});
    def.voices.push_back(std::move(voice));
  }
  def.seconds = trackTicks * secondsPerTick;
  // The lower limit also refuses a track whose voices hold no time at all.
  if (def.seconds < 1 || def.seconds > kMaxTrackSeconds)
    Fail(n, "lasts " + Format(def.seconds) + " s; a track must last 1 to " +
                Format(kMaxTrackSeconds) + " s");
  return def;
}

std::string Problem(const std::string& file, int line, const std::string& entry,
                    const std::string& message) {
  return file + ":" + std::to_string(line) + ": " + entry + ": " + message;
}

// Runs `parse`, turning any failure into a problem line.
template <typename F>
bool Guarded(const std::string& file, const std::string& entry, std::string* problem, F&& parse) {
  try {
    parse();
    return true;
  } catch (const DefError& e) {
    *problem = Problem(file, e.line, entry, e.message);
  } catch (const YAML::Exception& e) {
    *problem = Problem(file, e.mark.line + 1, entry, e.msg);
  } catch (const std::exception& e) {
    *problem = Problem(file, 0, entry, e.what());
  }
  return false;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  // Lowest byte first whatever the machine's own order: 0x0102 in two bytes is written as 02 01.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::optional<double> NoteFrequency(std::string_view name) {
  static constexpr std::string_view kLetters = "CDEFGAB";
  static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
  // Accepts a capital letter, at most one '#' or 'b', and an octave from 0 to 8; anything else
  // gives nullopt.
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  const size_t letter = kLetters.find(name[0]);
  if (letter == std::string_view::npos) return std::nullopt;
  int semitone = kSemitones[letter];
  size_t pos = 1;
  if (name[pos] == '#' || name[pos] == 'b') semitone += name[pos++] == '#' ? 1 : -1;
  // The length is compared first, so for 'C#' the missing octave is never read.
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return std::nullopt;
  // A4 gives (4 + 1) * 12 + 9 = 69, which is 440 Hz, and Bb3 gives 58. Cb4 steps below its octave
  // to 59, the same pitch as B3.
  const int midi = (name[pos] - '0' + 1) * 12 + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

// Good effects are appended to `out` even when others fail, so a false result does not mean `out`
// is empty.
bool ParseEffects(const std::string& yaml, const std::string& file, std::vector<EffectDef>* out,
                  std::string* error) {
  std::vector<std::string> problems;
  std::string problem;
  YAML::Node root;
  if (!Guarded(file, "(file)", &problem, [&] { root = YAML::Load(yaml); })) {
    problems.push_back(problem);
  } else if (!root.IsMap()) {
    problems.push_back(file + ": expected a map of named effects");
  } else {
    std::set<std::string> seen;
    for (const auto& kv : root) {
      const std::string name = kv.first.Scalar();
      // The name is noted before its entry is parsed, so a repeat is reported even if the first
      // one was faulty. The first definition is the one that counts.
      if (!seen.insert(name).second) {
        problems.push_back(Problem(file, kv.first.Mark().line + 1, name, "defined twice"));
        continue;
      }
      EffectDef def;
      if (Guarded(file, name, &problem, [&] { def = ParseEffect(kv.second, name); }))
        out->push_back(std::move(def));
      else
        problems.push_back(problem);
    }
  }
  if (error) *error = Join(problems);
  return problems.empty();
}

std::optional<MusicDef> ParseMusic(const std::string& yaml, const std::string& name,
                                   const std::string& file, std::string* error) {
  MusicDef def;
  std::string problem;
  // The text holds a single track, so its first problem ends the parse. Loading the YAML happens
  // inside the guard, which turns syntax errors into a problem line too.
  if (Guarded(file, name, &problem, [&] { def = ParseTrack(YAML::Load(yaml), name); })) return def;
  if (error) *error = problem;
  return std::nullopt;
}

Pcm RenderEffect(const EffectDef& def) {
  // One channel is enough unless some layer is panned.
  const bool stereo = std::any_of(def.layers.begin(), def.layers.end(),
                                  [](const Layer& l) { return l.tone.pan != 0; });
  // The extra frame leaves room for rounding. This mix does not wrap, so whatever runs past the
  // end is cut.
  Mix mix(stereo ? 2 : 1, static_cast<size_t>(std::ceil(EffectSeconds(def) * kRate)) + 1, false);
  for (size_t i = 0; i < def.layers.size(); ++i) {
    const Layer& layer = def.layers[i];
    double gain = layer.tone.volume;
    for (size_t hit = 0; hit < HitCount(layer); ++hit) {
      const auto start =
          static_cast<size_t>(std::lround((layer.start + hit * layer.every) * kRate));
      // Each hit plays one pitch, going round the list. The vector is a local because Strike keeps
      // just a reference to it.
      const std::vector<double> freq = {layer.freqs[hit % layer.freqs.size()]};
      // The seed depends only on the layer and the hit, so hits differ in their noise yet each
      // render comes out the same.
      RenderNote(layer.tone, {freq, layer.gate, gain, start, static_cast<uint32_t>(i * 1000 + hit)},
                 mix);
      // With a volume of 1 and a step_gain of 0.5 the hits sound at 1, 0.5 and 0.25.
      gain *= layer.stepGain;
    }
  }
  ApplyEcho(def.echo, mix);
  return Finish(mix, def.volume);
}

Pcm RenderMusic(const MusicDef& def) {
  // The buffer is exactly one pass of the track and wraps, so releases and echoes from the end are
  // heard at the start of the next pass.
  Mix mix(2, static_cast<size_t>(std::lround(def.seconds * kRate)), true);
  for (size_t v = 0; v < def.voices.size(); ++v) {
    const Voice& voice = def.voices[v];
    for (size_t i = 0; i < voice.notes.size(); ++i) {
      const Note& note = voice.notes[i];
      // Legato is the share of a note's length that it is held: a 0.5 s note at 0.9 has a gate of
      // 0.45 s, and its release may run into the next note.
      RenderNote(voice.tone,
                 {note.freqs, note.length * voice.legato, voice.tone.volume,
                  static_cast<size_t>(std::lround(note.start * kRate)),
                  static_cast<uint32_t>(v * 100003 + i)},
                 mix);
    }
  }
  ApplyEcho(def.echo, mix);
  return Finish(mix, def.volume);
}

// Writes the fixed 44-byte header, 12 bytes of RIFF, 24 of format and 8 of data heading, followed
// by the samples as little-endian 16-bit values.
std::vector<uint8_t> ToWav(const Pcm& pcm) {
  const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  const auto blockAlign = static_cast<uint32_t>(pcm.channels * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  const auto tag = [&](std::string_view four) {
    for (char c : four) out.push_back(static_cast<uint8_t>(c));
  };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
  PutLe(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(out, 16, 4);  // size of the format block
  PutLe(out, 1, 2);   // integer PCM
  PutLe(out, pcm.channels, 2);
  PutLe(out, pcm.rate, 4);
  // Bytes per second: a stereo frame takes 4 bytes, so the figure is four times the sample rate.
  PutLe(out, pcm.rate * blockAlign, 4);
  PutLe(out, blockAlign, 2);
  PutLe(out, 16, 2);
  tag("data");
  PutLe(out, dataBytes, 4);
  out.resize(44 + dataBytes);
  uint8_t* data = out.data() + 44;
  for (int16_t s : pcm.samples) {
    *data++ = static_cast<uint8_t>(s & 0xff);
    *data++ = static_cast<uint8_t>((static_cast<uint16_t>(s) >> 8) & 0xff);
  }
  return out;
}

bool Library::LoadDirectory(const std::string& contentSoundDir, std::string* error) {
  namespace fs = std::filesystem;
  // The old content goes first, whatever the outcome, and samples handed out by Render are freed
  // with it. Entries that load are kept even when the result is false.
  effects_.clear();
  music_.clear();
  ClearCache();
  std::vector<std::string> problems;
  const auto read = [&](const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      problems.push_back(path.string() + ": cannot be read");
      return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
  };
  try {
    std::string text, problem;
    const fs::path effectsFile = fs::path(contentSoundDir) / "effects.yaml";
    if (read(effectsFile, &text)) {
      std::vector<EffectDef> defs;
      if (!ParseEffects(text, effectsFile.string(), &defs, &problem)) problems.push_back(problem);
      for (EffectDef& def : defs) effects_[def.name] = std::move(def);
    }
    const fs::path musicDir = fs::path(contentSoundDir) / "music";
    std::vector<fs::path> files;
    // Throws when the folder cannot be opened. The handler below reports that, and the effects
    // read before it stay loaded.
    for (const auto& entry : fs::directory_iterator(musicDir))
      if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    // Directory order is unspecified; sorting gives problems the same order on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      const std::string name = path.stem().string();
      if (!read(path, &text)) continue;
      auto def = ParseMusic(text, name, path.string(), &problem);
      if (!def)
        problems.push_back(problem);
      else if (effects_.count(name))
        problems.push_back(path.string() + ": " + name + ": the name is taken by an effect");
      else
        music_[name] = std::move(*def);
    }
  } catch (const std::exception& e) {
    problems.push_back(contentSoundDir + ": " + e.what());
  }
  if (error) *error = Join(problems);
  return problems.empty();
}

bool Library::Has(const std::string& name) const {
  return effects_.count(name) > 0 || music_.count(name) > 0;
}

std::vector<std::string> Library::Names() const {
  std::vector<std::string> names;
  for (const auto& kv : effects_) names.push_back(kv.first);
  for (const auto& kv : music_) names.push_back(kv.first);
  // Joins two lists that are each in order already. LoadDirectory refuses clashes, so no name
  // appears twice.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns null for an unknown name. The pointer stays valid as the cache grows, because each Pcm
// has its own allocation, but not past ClearCache or LoadDirectory.
const Pcm* Library::Render(const std::string& name) {
  {
    std::lock_guard lock(cacheMutex_);
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second.get();
  }
  // Rendering runs without the lock, so a long track does not hold up another thread that wants a
  // cached clip. Two threads may therefore render the same clip at once.
  std::unique_ptr<Pcm> pcm;
  if (const auto e = effects_.find(name); e != effects_.end())
    pcm = std::make_unique<Pcm>(RenderEffect(e->second));
  else if (const auto m = music_.find(name); m != music_.end())
    pcm = std::make_unique<Pcm>(RenderMusic(m->second));
  else
    return nullptr;
  std::lock_guard lock(cacheMutex_);
  return cache_.emplace(name, std::move(pcm))
      .first->second.get();  // a racing render keeps the first
}

void Library::ClearCache() {
  // Must not be called while samples returned by Render are still in use.
  std::lock_guard lock(cacheMutex_);
  cache_.clear();
}

}  // namespace nw::synth
