/*
 * Tests the synthesizer at two levels. The first half loads the game's own sound folder once per
 * process through Content(), renders its clips and judges the samples with the measuring helpers
 * at the top: peak, clipped runs, step size and loop seam. The second half feeds small YAML texts
 * to the parsers and checks note lengths, pitch, echo, looping, the WAV header and error messages.
 * The last tests write throwaway folders to check loading and render caching. Most limits are on
 * the 16-bit sample scale, and positions in stereo buffers count interleaved samples, two per
 * frame.
 */
#include "platform/audio/Synth.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nw::synth::Library;
using nw::synth::Pcm;

namespace {

// The macro must expand to a string literal, because it is joined to the path at compile time. The
// tests then find the folder from whatever directory they run in.
const std::string kSoundDir = NW_SOURCE_DIR "/content/sound";

// ---------------------------------------------------------------- measuring helpers

int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  // Samples are widened to int before abs, so -32768 counts as 32768 instead of overflowing. An
  // empty range, or one that starts past the end, gives 0.
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// Longest run of samples pinned at full scale: the mark of a clipped signal.
int LongestFullScaleRun(const std::vector<int16_t>& s) {
  // Samples at either extreme extend the same run, so a signal jumping from 32767 to -32767 keeps
  // counting. In an interleaved stereo buffer, one frame pinned in both channels already counts as
  // 2.
  int run = 0, longest = 0;
  for (int16_t v : s) {
    run = (v >= 32767 || v <= -32767) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// One channel of an interleaved buffer.
std::vector<int16_t> Channel(const Pcm& pcm, int channel) {
  // Starts at the channel's own offset and strides by the channel count: channel 1 of a stereo
  // buffer takes samples 1, 3, 5 and so on.
  std::vector<int16_t> out;
  for (size_t i = channel; i < pcm.samples.size(); i += pcm.channels) out.push_back(pcm.samples[i]);
  return out;
}

// Largest jump between adjacent samples in [from, to). Unlike Peak, it does not clamp the end, so
// callers must keep to within the buffer. It expects a single channel, since adjacent interleaved
// samples belong to different channels.
int LargestStep(const std::vector<int16_t>& s, size_t from, size_t to) {
  int step = 0;
  for (size_t i = from + 1; i < to; ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

// Played as a loop, the jump from the last sample to the first must look like any other step
// around it; a note cut off at the end shows as a jump far larger than its neighbours.
void ExpectSeamless(const Pcm& pcm) {
  // At 44100 Hz this is 441 samples of one channel.
  const size_t window = pcm.rate / 100;  // 10 ms each side
  for (int c = 0; c < pcm.channels; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    const std::vector<int16_t> s = Channel(pcm, c);
    // Keeps the two windows from overlapping and s.size() - window from wrapping below zero. A
    // failure leaves this helper only, and the calling test goes on.
    ASSERT_GT(s.size(), 2 * window);
    const int neighbours =
        std::max(LargestStep(s, 0, window), LargestStep(s, s.size() - window, s.size()));
    // The allowance scales with the signal: nearby steps of at most 500 permit a seam jump of
    // 1064. The fixed 64 keeps near-silent ends, where the neighbouring steps are close to 0, from
    // failing on tiny differences.
    EXPECT_LE(std::abs(s.front() - s.back()), 2 * neighbours + 64)
        << "first " << s.front() << ", last " << s.back() << ", steps nearby " << neighbours;
  }
}

// Zero crossings upwards per second over [from, to) seconds of a mono signal.
double Frequency(const Pcm& pcm, double from, double to) {
  // Seconds become sample indices directly, which is right for one channel only, and the end must
  // lie inside the buffer. Only whole crossings are counted, so the resolution is one over the
  // window: 1.25 Hz for 0.8 s, but 10 Hz for 0.1 s.
  const auto a = static_cast<size_t>(from * pcm.rate), b = static_cast<size_t>(to * pcm.rate);
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i)
    if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++crossings;
  return crossings / (to - from);
}

// The suite's own copy of the game's sound folder; every test process loads it once.
Library& Content() {
  // The static initializer runs on the first call, so a load failure is reported in whichever test
  // gets here first. Later tests still receive the library with whatever it managed to load.
  static Library* library = [] {
    auto* lib = new Library;  // lives to the end of the process, like the game's
    std::string error;
    EXPECT_TRUE(lib->LoadDirectory(kSoundDir, &error)) << error;
    return lib;
  }();
  return *library;
}

// Renders a clip of the game's folder; null, with a failure, when it is missing.
const Pcm* RenderContent(const std::string& name) {
  // These are EXPECT and not ASSERT because gtest's fatal checks need a function returning void.
  // Callers therefore have to test the pointer themselves before using it.
  EXPECT_TRUE(Content().Has(name));
  const Pcm* pcm = Content().Render(name);
  EXPECT_NE(pcm, nullptr);
  if (pcm) {
    EXPECT_EQ(pcm->rate, 44100);
  }
  return pcm;
}

// minPeak is exclusive and on the 16-bit scale: effects pass 32767 / 20 = 1638, tracks 32767 / 4 =
// 8191. A lone -32768 also fails the upper limit, as its magnitude is 32768.
void ExpectLoudButUnclipped(const std::vector<int16_t>& samples, int minPeak) {
  const int peak = Peak(samples);
  EXPECT_GT(peak, minPeak) << "barely audible";
  EXPECT_LT(peak, 32767);
  EXPECT_LE(LongestFullScaleRun(samples), 2);
}

// ---------------------------------------------------------------- the game's effects

struct EffectCase {
  // Looks the clip up in the content folder and also becomes the suffix of the generated test's
  // name.
  const char* name;
  // Both bounds are inclusive.
  double minSeconds, maxSeconds;
  int channels;
};

// Every clip role the scenes use; lengths are those the role calls for (a typing tick is far
// shorter than the logo chime).
const EffectCase kEffects[] = {
    {"se_button", 0.03, 0.15, 1},     {"se_cancel", 0.08, 0.3, 1},
    {"se_typing", 0.005, 0.04, 1},    {"se_popup_open", 0.1, 0.4, 1},
    {"se_popup_close", 0.08, 0.3, 1}, {"se_door_open", 0.3, 1.0, 1},
    {"se_door_lock", 0.15, 0.5, 1},   {"se_door_unlock", 0.4, 1.2, 1},
    {"se_get_item", 0.6, 1.6, 1},     {"se_bark", 0.08, 0.4, 1},
    {"se_whimper", 0.5, 1.5, 1},      {"se_coin", 0.2, 0.8, 1},
    {"se_capsule", 0.6, 1.5, 1},      {"se_correct", 0.8, 2.5, 1},
    {"se_wrong", 0.2, 0.6, 1},        {"se_switch", 0.03, 0.15, 1},
    {"se_zoom", 0.2, 0.6, 1},         {"se_transition", 0.4, 1.2, 1},
    {"se_star", 0.3, 1.2, 2},         {"se_logo", 1.5, 4.0, 1},
    {"se_footstep", 0.03, 0.2, 1},    {"se_wanwan", 0.15, 0.5, 1},
    {"se_drawer", 0.15, 0.5, 1},      {"se_item_select", 0.05, 0.2, 1},
    {"se_item_open", 0.1, 0.4, 1},    {"se_exclamation", 0.08, 0.3, 1},
    {"se_notify", 0.15, 0.6, 1},      {"se_record", 0.2, 0.6, 1},
    {"se_battery", 0.08, 0.3, 1},     {"se_ad_start", 0.5, 1.8, 1},
    {"se_ad_reward", 0.8, 2.5, 1},    {"se_ad_tap", 0.05, 0.3, 1},
};

// Carries one row of kEffects into each run; it needs no set-up because the clips come from the
// shared library.
class SynthEffectTest : public testing::TestWithParam<EffectCase> {};

// Starts without a click, is heard, never clips, and rings out to silence before the buffer ends.
void ExpectCleanEffect(const Pcm& pcm) {
  // The start and tail limits below are relative to the clip's own peak, so quiet and loud effects
  // are held to the same ratio: a peak of 5000 allows 50 at either end.
  ExpectLoudButUnclipped(pcm.samples, 32767 / 20);
  const int peak = Peak(pcm.samples);
  // The range covers exactly the first frame, whatever the channel count.
  EXPECT_LE(Peak(pcm.samples, 0, pcm.channels), peak / 100);
  // The integer division comes first, giving 44100 / 500 = 88 frames, and then the channel count
  // is applied. The tail thus starts on a frame boundary: 88 samples back for mono, 176 for
  // stereo.
  const size_t tail = pcm.samples.size() - pcm.rate / 500 * pcm.channels;  // last 2 ms
  EXPECT_LE(Peak(pcm.samples, tail), peak / 100);
}

// The length and channel count come from the row; the checks that apply to any effect are left to
// ExpectCleanEffect, which the loop over the whole folder uses too.
TEST_P(SynthEffectTest, RendersCleanlyAtItsLength) {
  const EffectCase& c = GetParam();
  const Pcm* pcm = RenderContent(c.name);
  ASSERT_NE(pcm, nullptr);
  EXPECT_EQ(pcm->channels, c.channels);
  EXPECT_GE(pcm->Seconds(), c.minSeconds);
  EXPECT_LE(pcm->Seconds(), c.maxSeconds);
  ExpectCleanEffect(*pcm);
}

// Effects added later without their own row above get the same checks of cleanliness.
TEST(SynthEffects, EveryEffectInContentRendersCleanly) {
  for (const std::string& name : Content().Names()) {
    // With position 0, rfind can match only at the very start, so this tests the prefix and not
    // whether the text occurs somewhere in the name.
    if (name.rfind("se_", 0) != 0) continue;
    SCOPED_TRACE(name);
    const Pcm* pcm = RenderContent(name);
    // A clip that fails to render ends the whole loop here, so the names after it go unchecked in
    // that run.
    ASSERT_NE(pcm, nullptr);
    EXPECT_GT(pcm->Seconds(), 0.004);
    EXPECT_LT(pcm->Seconds(), 8);
    ExpectCleanEffect(*pcm);
  }
}

// The lambda names each test after its clip, so a failure shows which sound is at fault. gtest
// accepts only letters, digits and underscores here and needs the names to be unique, so a clip
// may have only one row.
INSTANTIATE_TEST_SUITE_P(Content, SynthEffectTest, testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

// The tick's peak must be under half of the button's: a tick peaking at 2000 needs a button above
// 4000.
TEST(SynthEffects, TypingTickIsQuieterThanAButton) {
  // It plays for every character of every line, so it must sit well under the UI sounds.
  EXPECT_LT(Peak(Content().Render("se_typing")->samples) * 2,
            Peak(Content().Render("se_button")->samples));
}

// ---------------------------------------------------------------- the game's music

struct TrackCase {
  const char* name;
  double seconds;  // bars × beats per bar × 60 / tempo, from its file
};

// For example, bgm_1 has 32 bars of 3 beats at 150 beats a minute: 96 × 60 / 150 = 38.4 s. Writing
// 60.0 keeps the division in floating point; with integers bgm_0 would come out as 45 instead of
// about 45.71. A change to a track's tempo or bar count must be repeated here.
const TrackCase kTracks[] = {
    {"bgm_0", 16 * 4 * 60.0 / 84}, {"bgm_1", 32 * 3 * 60.0 / 150}, {"bgm_2", 16 * 4 * 60.0 / 104},
    {"bgm_3", 16 * 3 * 60.0 / 72}, {"bgm_4", 16 * 4 * 60.0 / 112}, {"bgm_5", 16 * 4 * 60.0 / 80},
    {"bgm_6", 12 * 4 * 60.0 / 70}, {"bgm_7", 16 * 4 * 60.0 / 120}, {"bgm_8", 16 * 4 * 60.0 / 108},
};

class SynthTrackTest : public testing::TestWithParam<TrackCase> {};

// Tracks are looped, so they get the seam check where effects must fade to silence. The length may
// be off by 1 ms, about 44 frames, and must also fall between 30 and 60 s whatever the row says.
TEST_P(SynthTrackTest, RendersAStereoLoopWithoutClippingOrClicks) {
  const TrackCase& c = GetParam();
  const Pcm* pcm = RenderContent(c.name);
  ASSERT_NE(pcm, nullptr);
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_NEAR(pcm->Seconds(), c.seconds, 0.001);
  EXPECT_GE(pcm->Seconds(), 30);
  EXPECT_LE(pcm->Seconds(), 60);
  ExpectLoudButUnclipped(pcm->samples, 32767 / 4);
  ExpectSeamless(*pcm);
}

INSTANTIATE_TEST_SUITE_P(Content, SynthTrackTest, testing::ValuesIn(kTracks),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the names alone and renders nothing, so a missing clip shows up here by name even without
// the slower per-clip tests.
TEST(SynthContent, LoadsEveryClipTheGameNames) {
  const std::vector<std::string> names = Content().Names();
  auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  for (const EffectCase& c : kEffects) EXPECT_TRUE(has(c.name)) << c.name;
  for (const TrackCase& c : kTracks) EXPECT_TRUE(has(c.name)) << c.name;
}

// Every track in content has its row above, so none goes unheard: effects have their own loop.
TEST(SynthContent, EveryTrackInContentIsChecked) {
  for (const std::string& name : Content().Names()) {
    // Whatever lacks the se_ prefix is taken for a track, so a clip with some other prefix fails
    // until it has a row.
    if (name.rfind("se_", 0) == 0) continue;
    EXPECT_TRUE(std::any_of(std::begin(kTracks), std::end(kTracks),
                            [&](const TrackCase& c) { return name == c.name; }))
        << name << " has no row in kTracks";
  }
}

// ---------------------------------------------------------------- note data and pitch

std::optional<nw::synth::MusicDef> Track(const std::string& voices, int tempo = 120,
                                         std::string* error = nullptr) {
  // Builds a track around one plain instrument called tone, the name that Voice() refers to. The
  // voices text goes in unchanged, so each entry must bring its own indentation and line end, as
  // Voice() does. The result is empty when parsing fails.
  const std::string yaml = "tempo: " + std::to_string(tempo) +
                           "\n"
                           "instruments:\n"
                           "  tone: { wave: sine, attack: 0.005, decay: 1, sustain: 1, "
                           "release: 0.05, volume: 0.5 }\n"
                           "voices:\n" +
                           voices;
  // Gives the parser somewhere to write its message when the caller passed no error string.
  std::string ignored;
  return nw::synth::ParseMusic(yaml, "test_track", "test_track.yaml", error ? error : &ignored);
}

// The notes are quoted because brackets and colons in them would otherwise be read as YAML. The
// extra text lands inside the braces and must begin with a comma: ", legato: 1" yields {
// instrument: tone, notes: "...", legato: 1 }.
std::string Voice(const std::string& notes, const std::string& extra = "") {
  return "  - { instrument: tone, notes: \"" + notes + "\"" + extra + " }\n";
}

// Lengths are fractions of a whole note, which is four beats: 2 s at tempo 120. In the second row
// D4 inherits 3/8, so 3/8 + 3/8 + 1/4 makes one whole note. In the last, two whole notes are 8
// beats, and 8 × 60 / 90 = 16/3 s.
TEST(SynthNotes, LengthsAddUpToTheTrack) {
  struct Case {
    const char* notes;
    int tempo;
    double seconds;
  };
  const Case cases[] = {
      {"C4:1/4 D4:1/8 r:1/8", 120, 1.0},           // quarter = 0.5 s at 120
      {"C4:3/8 D4 E4:1/4", 120, 2.0},              // a note without a length keeps the last one
      {"C4:1/6 D4:1/12 E4:1/4 F4:1/2", 120, 2.0},  // swung triplets
      {"C4+E4+G4:1", 120, 2.0},                    // a chord takes its time once
      {"[ C4:1/8 ]x8", 120, 2.0},                  // repeats
      {"[ C4:1/4 [ D4:1/8 ]x2 ]x2", 120, 2.0},     // nested repeats
      {"C4:1/4 | D4:1/4 | r:1/2", 60, 4.0},        // bar lines take no time
      {"A4:2", 90, 16.0 / 3},                      // two whole notes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    std::string error;
    const auto def = Track(Voice(c.notes), c.tempo, &error);
    ASSERT_TRUE(def) << error;
    EXPECT_NEAR(def->seconds, c.seconds, 1e-9);
    const Pcm pcm = nw::synth::RenderMusic(*def);
    // The buffer is exactly as long as the written notes, with no extra room for the last release.
    // Rounding matters because a product such as 16/3 × 44100 = 235200 may land a hair below the
    // whole number.
    EXPECT_EQ(pcm.Frames(), static_cast<size_t>(std::lround(c.seconds * 44100)));
  }
}

TEST(SynthNotes, NoteNamesGiveEqualTemperedPitches) {
  struct Case {
    const char* name;
    double hz;
  };
  // A sharp and the flat above it share a pitch, as A#3 and Bb3 show. Cb4 lies a semitone below
  // C4, so it sounds as B3 although its octave number is 4.
  const Case good[] = {{"A4", 440},       {"C4", 261.6256}, {"A#3", 233.0819}, {"Bb3", 233.0819},
                       {"Cb4", 246.9417}, {"C8", 4186.009}, {"A0", 27.5},      {"F#5", 739.9888}};
  for (const Case& c : good) {
    const auto hz = nw::synth::NoteFrequency(c.name);
    ASSERT_TRUE(hz) << c.name;
    EXPECT_NEAR(*hz, c.hz, 0.001) << c.name;
  }
  // C8 is accepted above while C9 is not. Lower-case letters, double sharps, a missing octave and
  // two-digit octaves are refused, and so is r, which means a rest in note data but has no pitch.
  for (const char* bad : {"", "H4", "C9", "C", "C#", "c4", "4C", "C10", "C##4", "r"})
    EXPECT_FALSE(nw::synth::NoteFrequency(bad)) << bad;
}

TEST(SynthNotes, RestsAreSilentAndNotesSound) {
  // C5 for a quarter (0.5 s), then rest until E5 at 2 s; the release is 50 ms.
  const auto def = Track(Voice("C5:1/4 r:3/4 E5:1/4 r:3/4", ", legato: 1"));
  ASSERT_TRUE(def);
  const Pcm pcm = nw::synth::RenderMusic(*def);
  // Converts to whole frames before doubling for stereo, so the index always falls on a left
  // sample: 0.1 s gives 4410 frames, index 8820.
  const auto at = [&](double seconds) { return static_cast<size_t>(seconds * 44100) * 2; };
  EXPECT_GT(Peak(pcm.samples, at(0.1), at(0.4)), 10000);
  // C5 ends at 0.5 s and its release at 0.55 s, so measuring from 0.6 s leaves a margin. A level
  // of 40 is about a thousandth of full scale.
  EXPECT_LE(Peak(pcm.samples, at(0.6), at(2.0)), 40) << "the rest after C5";
  EXPECT_GT(Peak(pcm.samples, at(2.1), at(2.4)), 10000);
  EXPECT_LE(Peak(pcm.samples, at(2.6), at(4.0)), 40) << "the rest after E5";
}

TEST(SynthNotes, ALoopPlayedTwiceSoundsLikeTheTrackWrittenOutTwice) {
  // The last note is held to the very end and echoes; its release and echoes must carry on
  // at the start of the buffer, exactly as if the track went round again.
  const std::string yaml =
      "tempo: 120\n"
      "echo: { delay: 0.3, feedback: 0.5, taps: 3 }\n"
      "instruments:\n"
      "  tone: { wave: sine, attack: 0.005, sustain: 1, release: 0.4 }\n"
      "voices:\n" +
      Voice("r:1/8 C5:1/8 r:1/2 E4:1/4", ", legato: 1");
  std::string error;
  const auto def = nw::synth::ParseMusic(yaml, "loop", "loop.yaml", &error);
  ASSERT_TRUE(def) << error;
  // The two-round version is made by copying the parsed definition and doubling its length to 4 s,
  // so the instruments and the echo stay identical.
  nw::synth::MusicDef twice = *def;
  twice.seconds = 2 * def->seconds;
  // Reads from def and appends to twice: pushing into the vector being iterated would invalidate
  // the loop's iterators. Each copy starts one round later, so E4 at 1.5 s is added again at 3.5
  // s.
  for (nw::synth::Note note : def->voices[0].notes) {
    note.start += def->seconds;
    twice.voices[0].notes.push_back(note);
  }

  const Pcm once = nw::synth::RenderMusic(*def);
  const Pcm both = nw::synth::RenderMusic(twice);
  // Must hold before the loop below, which wraps its index by the size of the single round.
  ASSERT_EQ(both.samples.size(), 2 * once.samples.size());
  int largest = 0;
  for (size_t i = 0; i < both.samples.size(); ++i)
    largest = std::max(largest, std::abs(both.samples[i] - once.samples[i % once.samples.size()]));
  // Allows a difference of two sample steps for rounding between the two renders.
  EXPECT_LE(largest, 2);
  // Covers the first 10 ms in stereo. The voice opens with a rest of 0.25 s, so anything heard
  // there has carried over from the end of the track.
  EXPECT_GT(Peak(once.samples, 0, 2 * 441), 5000) << "the last note does ring over the seam";
  ExpectSeamless(once);
}

// Wraps the layer in an effect named fx and parses it, so the tests exercise the same path as a
// real file. On failure it records the error and returns an empty definition, as a function
// returning a value cannot use ASSERT.
nw::synth::EffectDef OneLayer(const std::string& layer) {
  std::vector<nw::synth::EffectDef> defs;
  std::string error;
  EXPECT_TRUE(nw::synth::ParseEffects("fx: { volume: 0.5, layers: [ " + layer + " ] }", "fx.yaml",
                                      &defs, &error))
      << error;
  return defs.empty() ? nw::synth::EffectDef{} : defs[0];
}

TEST(SynthEffects, PitchAndSlideAreHeard) {
  const Pcm steady = nw::synth::RenderEffect(
      OneLayer("{ wave: sine, freq: A4, gate: 1, attack: 0.01, sustain: 1, release: 0.05 }"));
  // The window skips the attack and ends before the gate closes at 1 s.
  EXPECT_NEAR(Frequency(steady, 0.1, 0.9), 440, 3);

  // An octave up over 0.5 s, then held there.
  const Pcm slide = nw::synth::RenderEffect(OneLayer(
      "{ wave: sine, freq: A4, slide: 12, slide_time: 0.5, gate: 1, attack: 0.01, sustain: 1, "
      "release: 0.05 }"));
  EXPECT_NEAR(Frequency(slide, 0.6, 0.95), 880, 5);
  // This window is centred on 0.25 s, half way through the slide, where six semitones above A4 is
  // about 622 Hz. The bounds are wide because the pitch moves during the window and 0.1 s resolves
  // only 10 Hz.
  const double rising = Frequency(slide, 0.2, 0.3);
  EXPECT_GT(rising, 500);
  EXPECT_LT(rising, 700);
}

TEST(SynthEffects, LowPassTakesTheEdgeOffASquare) {
  // A square's harmonics make sample-to-sample steps; a low cutoff smooths them away.
  const std::string square = "wave: square, freq: 440, gate: 0.5, attack: 0.01, sustain: 1";
  const Pcm open = nw::synth::RenderEffect(OneLayer("{ " + square + " }"));
  const Pcm filtered = nw::synth::RenderEffect(OneLayer("{ " + square + ", cutoff: 600 }"));
  // From 0.1 to 0.4 s of a mono clip: after the attack, while the gate is still open, so only the
  // waveform's own edges are compared.
  const size_t from = 4410, to = 17640;
  // The filtered clip's largest step must be less than a quarter of the open one's.
  EXPECT_LT(LargestStep(filtered.samples, from, to) * 4, LargestStep(open.samples, from, to));
}

TEST(SynthEffects, EchoRepeatsTheSoundLater) {
  const std::string blip =
      "wave: sine, freq: 880, gate: 0.02, attack: 0.002, sustain: 0, "
      "decay: 0.05, release: 0.01";
  std::vector<nw::synth::EffectDef> defs;
  std::string error;
  ASSERT_TRUE(nw::synth::ParseEffects(
      "fx: { volume: 0.5, echo: { delay: 0.2, feedback: 0.5, taps: 2 }, layers: [ { " + blip +
          " } ] }",
      "fx.yaml", &defs, &error))
      << error;
  const Pcm pcm = nw::synth::RenderEffect(defs[0]);
  // Peak over the 50 ms from the given time, shorter than the 0.2 s echo delay so that each window
  // holds a single repeat.
  const auto window = [&](double at) {
    return Peak(pcm.samples, static_cast<size_t>(at * 44100),
                static_cast<size_t>((at + 0.05) * 44100));
  };
  const int dry = window(0), first = window(0.2), second = window(0.4);
  // With feedback 0.5 each repeat is half as loud as the one before. A dry peak of 12000 should
  // give about 6000 and then 3000, each within 600.
  EXPECT_NEAR(first, dry / 2, dry / 20);
  EXPECT_NEAR(second, dry / 4, dry / 20);
  EXPECT_LE(window(0.1), 40) << "silence between the repeats";
  // The second repeat starts at 0.4 s, and gate plus release of the blip take 0.03 s.
  EXPECT_GE(pcm.Seconds(), 0.4 + 0.03);  // the buffer keeps the last repeat
}

// ---------------------------------------------------------------- WAV wrapping

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  // Joins bytes with the lowest first: 0x44, 0xAC, 0, 0 becomes 0xAC44 = 44100. Each byte is
  // widened to unsigned before the shift, since moving a high byte up by 24 bits would overflow a
  // signed int. At most 4 bytes fit.
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

TEST(SynthWav, HeaderDescribesThePcmAndSdlReadsIt) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    Pcm pcm;
    pcm.channels = channels;
    // Six samples divide evenly into mono and stereo frames, and they include both extremes and
    // -1, which would expose swapped bytes or a lost sign.
    pcm.samples = {0, 1, -1, 32767, -32768, 1234};
    const std::vector<uint8_t> wav = nw::synth::ToWav(pcm);
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 44 + 12 - 8 = 48.
    EXPECT_EQ(Le(wav, 4, 4), 36u + 12u);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 16, 4), 16u);  // format block size
    EXPECT_EQ(Le(wav, 20, 2), 1u);   // integer PCM
    EXPECT_EQ(Le(wav, 22, 2), static_cast<uint32_t>(channels));
    EXPECT_EQ(Le(wav, 24, 4), 44100u);
    EXPECT_EQ(Le(wav, 28, 4), 44100u * 2 * channels);  // bytes per second
    EXPECT_EQ(Le(wav, 32, 2), 2u * channels);          // bytes per frame
    EXPECT_EQ(Le(wav, 34, 2), 16u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(Le(wav, 40, 4), 12u);
    for (size_t i = 0; i < pcm.samples.size(); ++i)
      EXPECT_EQ(static_cast<int16_t>(Le(wav, 44 + 2 * i, 2)), pcm.samples[i]);

    // SDL's own reader (what SDL_mixer uses for RW chunks) accepts it as written.
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close the stream it was given. That stream only points into wav, which
    // must stay alive during the read, while the decoded data is a separate buffer released by
    // SDL_FreeWAV below.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec,
                             &data, &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.channels, channels);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(length, 12u);
    SDL_FreeWAV(data);
  }
}

// ---------------------------------------------------------------- bad definitions

TEST(SynthErrors, BadEffectsNameTheFileEntryAndProblem) {
  struct Case {
    const char* yaml;
    const char* problem;
  };
  // Each row pairs a bad definition with a fragment of the message it must cause, so the wording
  // around the fragment may change freely. In the length row, a gate and release of 9 s each add
  // up to 18 s, over the limit of 10.
  const Case cases[] = {
      {"se_x: { layers: [ { wave: sqare, freq: 440 } ] }", "unknown wave 'sqare'"},
      {"se_x: { layers: [ { freq: H9 } ] }", "unknown note 'H9'"},
      {"se_x: { layers: [] }", "non-empty list of layers"},
      {"se_x: { volume: 3, layers: [ { freq: 440 } ] }", "volume must be between 0.01 and 0.95"},
      {"se_x: { layers: [ { freq: 440, gate: long } ] }", "gate must be a number"},
      {"se_x: { layers: [ { freq: 440, colour: red } ] }", "unknown setting 'colour'"},
      {"se_x: { layers: [ { freq: 440, notes: [A4] } ] }", "either freq or notes"},
      {"se_x: { layers: [ { wave: sine } ] }", "needs a freq"},
      {"se_x: { layers: [ { freq: 440, gate: 9, release: 9 } ] }", "longer than 10 s"},
      {"se_x: { layers: [ { freq: 440, cutoff_end: 900 } ] }", "cutoff_end needs a cutoff"},
      {"se_x: { echo: { delay: 0.1, taps: 2.5 }, layers: [ { freq: 440 } ] }",
       "taps must be a whole number"},
      {"se_x: [ { layers", "se_x.yaml"},  // not even YAML: still a message, no throw
      {"se_x: 3", "expected a map of settings"},
      {"se_x: { layers: [ { freq: 440 } ] }\nse_x: { layers: [ { freq: 220 } ] }", "defined twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    std::vector<nw::synth::EffectDef> defs;
    std::string error;
    EXPECT_FALSE(nw::synth::ParseEffects(c.yaml, "se_x.yaml", &defs, &error));
    // The colon after the file name separates the location from the rest of the message.
    EXPECT_NE(error.find("se_x.yaml:"), std::string::npos) << error;
    EXPECT_NE(error.find("se_x"), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

TEST(SynthErrors, BadTracksNameTheFileTrackAndProblem) {
  struct Case {
    // A std::string, unlike the effect cases, because the rows are put together at run time from
    // head and Voice().
    std::string yaml;
    const char* problem;
  };
  // The 3/4 meter is what makes the bar checks bite; rows about the header itself write their own
  // text instead.
  const std::string head =
      "tempo: 120\nmeter: 3/4\ninstruments:\n  tone: { wave: sine }\nvoices:\n";
  // In the first row bar 2 holds 1/2 + 1/8 = 5/8. The row with nested repeats keeps each count
  // within 64 but makes 128 bars of 1.5 s, 192 s in all, so it trips the length limit and not the
  // repeat limit.
  const Case cases[] = {
      {head + Voice("C4:1/4 D4 E4 | F4:1/2 G4:1/8"),
       "voice 1: bar 2: lasts 5/8, the meter asks for 3/4"},
      {head + "  - { instrument: flute, notes: \"C4:3/4\" }\n", "voice 1: unknown instrument"},
      {head + Voice("C4:3/4") + Voice("C4:3/4 | D4:3/4"),
       "voice 2 lasts 3/2 but voice 1 lasts 3/4"},
      {head + Voice("C4:1/2 D4:1/2"), "voice 1: lasts 1/1, not a whole number of 3/4 bars"},
      {head + Voice("C4:1/0 D4:1/2"), "bad length in 'C4:1/0'"},
      {head + Voice("C4:1/7 D4:1/2"), "bad length in 'C4:1/7'"},
      {head + Voice("[ C4:3/4"), "a '[' is never closed"},
      {head + Voice("C4:3/4 ]x2"), "without its '['"},
      {head + Voice("[ C4:3/4 ]x100"), "']x2' … ']x64'"},
      {head + Voice("X4:3/4"), "unknown note 'X4'"},
      {head + Voice(":3/4"), "no note before the length"},
      {head + Voice("C4+E4+G4+B4+D5+F5+A5+C6+E6:3/4"), "a chord holds 1 to 8 notes"},
      {head + Voice("[ [ C4:3/4 ]x64 ]x2"), "a track must last 1 to 120 s"},
      {"tempo: 120\ninstruments:\n  tone: { wave: sine }\nvoices: []\n",
       "non-empty list of voices"},
      {"tempo: 500\ninstruments:\n  tone: { wave: sine }\nvoices:\n" + Voice("C4:1"),
       "tempo must be between 20 and 300"},
      {head + "  - { instrument: tone }\n", "notes must be a text of note data"},
      {"tempo: 120\nvoices:\n" + Voice("C4:1"), "a track needs a map of instruments"},
      {"tempo: [", "test_track.yaml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    std::string error;
    EXPECT_FALSE(nw::synth::ParseMusic(c.yaml, "test_track", "test_track.yaml", &error));
    EXPECT_NE(error.find("test_track.yaml:"), std::string::npos) << error;
    // The surrounding colons and spaces tell the track's name apart from the file name, which
    // contains the same text.
    EXPECT_NE(error.find(": test_track: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

// Gives each test an empty folder laid out like the game's, with a music subfolder but no
// effects.yaml until the test writes one.
class SynthFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders. Clearing the path first removes leftovers if an earlier process had the same id.
    dir_ = fs::path(testing::TempDir()) /
           ("SynthFolderTest-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "music");
  }
  // gtest runs this even after a failed ASSERT, so the folder does not outlive the test.
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before LoadDirectory reads it. The parent folder must exist already, because the
  // stream does not create it.
  void Write(const fs::path& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
  fs::path dir_;
};

TEST_F(SynthFolderTest, ReportsEveryBrokenFileAndKeepsTheGoodEntries) {
  Write("effects.yaml",
        "se_good: { layers: [ { freq: 440, gate: 0.05 } ] }\n"
        "se_bad: { layers: [ { freq: 440, wave: buzz } ] }\n");
  const std::string track = "tempo: 120\ninstruments:\n  tone: { wave: sine }\nvoices:\n";
  Write("music/bgm_good.yaml", track + Voice("C4:1/2 E4 G4 C5"));
  Write("music/bgm_bad.yaml", track + Voice("C4:1/2 Q4:1/2"));
  // Lies beside the tracks but is not YAML; the exact list of names below shows that it does not
  // become a clip.
  Write("music/notes.txt", "not a track");

  Library library;
  std::string error;
  EXPECT_FALSE(library.LoadDirectory(dir_.string(), &error));
  // The 2 is the line of se_bad within effects.yaml, so the message must point at the entry and
  // not just the file.
  EXPECT_NE(error.find((dir_ / "effects.yaml").string() + ":2: se_bad: unknown wave 'buzz'"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find((dir_ / "music/bgm_bad.yaml").string() + ":"), std::string::npos) << error;
  EXPECT_NE(error.find("bgm_bad: voice 1: bar 1: unknown note 'Q4'"), std::string::npos) << error;

  // Compares the order as well as the content: one list for both kinds, and neither broken entry
  // leaves a trace in it.
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"bgm_good", "se_good"}));
  EXPECT_FALSE(library.Has("se_bad"));
  EXPECT_EQ(library.Render("se_bad"), nullptr);
  ASSERT_NE(library.Render("bgm_good"), nullptr);
  // E4, G4 and C5 inherit the half-note length, so four halves make two whole notes, 4 s at tempo
  // 120.
  EXPECT_NEAR(library.Render("bgm_good")->Seconds(), 4.0, 1e-9);
}

// The subfolder is never created, so the load must fail through its return value and message and
// leave the library empty.
TEST_F(SynthFolderTest, AMissingFolderIsAnErrorNotACrash) {
  Library library;
  std::string error;
  EXPECT_FALSE(library.LoadDirectory((dir_ / "nowhere").string(), &error));
  EXPECT_NE(error.find("effects.yaml: cannot be read"), std::string::npos) << error;
  EXPECT_TRUE(library.Names().empty());
}

// Effects and tracks share one set of names, since Has and Render take a name without its kind.
// Both files are valid on their own here; only the clash makes the load fail.
TEST_F(SynthFolderTest, ATrackMayNotTakeAnEffectsName) {
  Write("effects.yaml", "bgm_x: { layers: [ { freq: 440 } ] }\n");
  Write("music/bgm_x.yaml",
        "tempo: 120\ninstruments:\n  tone: { wave: sine }\nvoices:\n" + Voice("C4:1"));
  Library library;
  std::string error;
  EXPECT_FALSE(library.LoadDirectory(dir_.string(), &error));
  EXPECT_NE(error.find("bgm_x: the name is taken by an effect"), std::string::npos) << error;
}

TEST_F(SynthFolderTest, RenderIsCachedAndSafeFromSeveralThreads) {
  Write("effects.yaml", "se_a: { layers: [ { freq: 440, gate: 0.2 } ] }\n");
  Library library;
  std::string error;
  ASSERT_TRUE(library.LoadDirectory(dir_.string(), &error)) << error;
  // Sized before the threads start, so nothing is reallocated while they run. Each thread writes
  // only its own element, and the results are read after the joins.
  std::vector<const Pcm*> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = library.Render("se_a"); });
  // Joining comes before any ASSERT that could return early, because destroying a thread that is
  // still joinable terminates the process.
  for (std::thread& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  // Comparing addresses and not samples shows that all threads got the same buffer, even if they
  // asked before it was rendered. The call after the loop shows that it stays cached.
  for (const Pcm* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(library.Render("se_a"), seen[0]);
}

}  // namespace
