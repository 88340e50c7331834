/*
 * Checks AudioSource and the devices beneath it. The fixture gives the world a NullAudio, which
 * records the calls it receives, and the tests act on a source and then read that record. Music
 * sources share one stream, held by the last one to play, while effects sound side by side. The
 * later tests work on the devices themselves: the silent one, the fallback to it when no sound
 * card opens, and the SDL mixer on its dummy driver. Those choose the driver, and in one case the
 * folder of rendered clips, through environment variables.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/CoreTestSupport.h"
#include "platform/Driver.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/OpeningAudio.h"
#include "platform/audio/SdlAudio.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace {

using Kind = nw::AudioCall::Kind;

class AudioSourceTest : public testing::Test {
 protected:
  // The world gets a plain pointer to the fixture's device, so the device has to outlive it.
  AudioSourceTest() : audio_(sounds_.str()) { world_.SetAudio(&audio_); }

  nw::AudioSource* Source(const std::string& name, const std::string& clip, bool music) {
    auto* s = world_.CreateObject(name)->AddComponent<nw::AudioSource>();
    s->clip = {clip};
    s->music = music;
    return s;
  }
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world_.Step(1 / 60.0f);
  }

  // Declared first because the device is constructed with this folder's path.
  audiotest::SoundDir sounds_;
  nw::NullAudio audio_;  // declared before the world: sources stop their sounds while torn down
  nw::World world_;
};

TEST_F(AudioSourceTest, MusicSourcePlaysOnTheStreamAndVolumeAndMuteApplyAtOnce) {
  auto* bgm = Source("BGM", "tune", true);
  bgm->loop = true;
  bgm->SetVolume(0.5f);
  bgm->Play();

  auto plays = audio_.CallsOf(Kind::PlayMusic);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "tune");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_TRUE(bgm->isPlaying());
  EXPECT_EQ(audio_.musicClip(), "tune");

  bgm->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.25f);
  bgm->SetMute(true);
  // Muting sends volume 0 to the device while the source keeps its own 0.25, which is what
  // unmuting sends again.
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(bgm->volume(), 0.25f) << "muting keeps the volume";
  bgm->SetMute(false);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.25f);
  // Volumes above 1 are clamped, so 3 is stored as 1.
  bgm->SetVolume(3.0f);
  EXPECT_FLOAT_EQ(bgm->volume(), 1.0f);

  bgm->Pause();
  EXPECT_FALSE(bgm->isPlaying());
  EXPECT_TRUE(audio_.IsMusicPaused());
  bgm->UnPause();
  EXPECT_TRUE(bgm->isPlaying());

  bgm->Stop();
  EXPECT_FALSE(bgm->isPlaying());
  EXPECT_EQ(audio_.CallsOf(Kind::StopMusic).size(), 1u);
  // Id 0 means that no music is loaded on the stream.
  EXPECT_EQ(audio_.musicId(), 0u);

  // Playing with the clip taken away falls silent.
  bgm->Play();
  // The clip is removed while the tune plays. The next Play has nothing to start but still has to
  // stop the old tune, which is the second StopMusic counted below.
  bgm->clip = {};
  bgm->Play();
  EXPECT_FALSE(bgm->isPlaying());
  EXPECT_EQ(audio_.CallsOf(Kind::StopMusic).size(), 2u);
}

TEST_F(AudioSourceTest, ASourceThatLostTheStreamLeavesTheNewMusicAlone) {
  auto* first = Source("A", "tune", true);
  auto* second = Source("B", "se_a", true);
  first->Play();
  // Taking over the stream is enough to make the first source report that it is not playing,
  // though nobody called Stop on it.
  second->Play();
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());

  // The first source no longer owns the stream, so neither its volume nor its Stop may reach the
  // device: volume stays at the second source's 1 and no StopMusic is recorded.
  first->SetVolume(0.1f);
  first->Stop();
  EXPECT_EQ(audio_.musicClip(), "se_a");
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
  EXPECT_TRUE(audio_.CallsOf(Kind::StopMusic).empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAtVolumeTimesScale) {
  auto* se = Source("SE", "", false);
  se->SetVolume(0.8f);
  se->PlayOneShot({"se_a"});
  se->PlayOneShot({"se_b"}, 0.5f);
  se->PlayOneShot({"se_a"}, 0.25f);

  auto plays = audio_.CallsOf(Kind::PlayEffect);
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].clip, "se_a");
  // The recorded volume is the source's volume times the scale of the call: 0.8 * 1, then 0.8 *
  // 0.5 = 0.4 and 0.8 * 0.25 = 0.2.
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_EQ(plays[1].clip, "se_b");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(plays[2].volume, 0.2f);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_TRUE(audio_.CallsOf(Kind::StopEffect).empty()) << "a one-shot never cuts another";

  se->SetMute(true);
  // A muted source still plays the one-shot, at volume 0, so the call appears in the record.
  se->PlayOneShot({"se_b"});
  EXPECT_FLOAT_EQ(audio_.CallsOf(Kind::PlayEffect).back().volume, 0.0f);
}

TEST_F(AudioSourceTest, LoopingEffectFollowsVolumeAndStopsWithItsSourceOrObject) {
  auto* hum = Source("Hum", "se_b", false);
  hum->loop = true;
  hum->Play();
  ASSERT_TRUE(hum->isPlaying());
  // The fade takes 0.5 s. After 0.25 s the last volume sent must lie strictly between 0 and 1;
  // after 0.75 s the fade is over and it must be 0.
  nw::DOFade(*hum, 0.0f, 0.5f);
  Play(0.25);
  auto changes = audio_.CallsOf(Kind::EffectVolume);
  ASSERT_FALSE(changes.empty());
  EXPECT_GT(changes.back().volume, 0.0f);
  EXPECT_LT(changes.back().volume, 1.0f);
  Play(0.5);
  EXPECT_FLOAT_EQ(audio_.CallsOf(Kind::EffectVolume).back().volume, 0.0f);

  hum->Play();  // a restart replaces the sound it played
  EXPECT_EQ(audio_.CallsOf(Kind::StopEffect).size(), 1u);
  // Deactivating the object stops the looping sound without a call to Stop, which makes the second
  // StopEffect.
  hum->gameObject().SetActive(false);
  EXPECT_FALSE(hum->isPlaying());
  EXPECT_EQ(audio_.CallsOf(Kind::StopEffect).size(), 2u);
}

TEST_F(AudioSourceTest, MissingClipIsLoggedOnceAndPlaysNothing) {
  nw::LogCapture log;
  auto* se = Source("SE", "se_nothing", false);
  auto* bgm = Source("BGM", "bgm_nothing", true);
  // Six requests name the missing effect, half through Play and half through PlayOneShot, and
  // together they may write one line.
  for (int i = 0; i < 3; ++i) {
    se->Play();
    se->PlayOneShot({"se_nothing"});
    bgm->Play();
  }
  EXPECT_FALSE(se->isPlaying());
  EXPECT_FALSE(bgm->isPlaying());
  // The missing clips are caught before the device is asked to play, so nothing is recorded.
  EXPECT_TRUE(audio_.calls().empty());
  int lines = 0;
  for (const std::string& l : log.lines()) lines += l.find("se_nothing") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Contains("bgm_nothing"));

  // An unassigned clip plays nothing, silently.
  nw::LogCapture quiet;
  Source("Empty", "", false)->Play();
  Source("Empty2", "", true)->Play();
  EXPECT_TRUE(quiet.lines().empty());
  EXPECT_TRUE(audio_.calls().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeFromContentAndEachActivation) {
  ASSERT_TRUE(coretest::AddFromText(world_, R"(
objects:
  - name: Radio
    components:
      - {type: AudioSource, clip: tune, music: true, loop: true, volume: 0.3, playOnAwake: true}
)"));
  // The sound starts while the scene text is being added; no step has run yet.
  auto plays = audio_.CallsOf(Kind::PlayMusic, "tune");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
  auto* radio = world_.Find("Radio");
  radio->SetActive(false);
  EXPECT_EQ(audio_.CallsOf(Kind::StopMusic).size(), 1u);
  // Play on awake applies to each activation, not just the first, so a second PlayMusic is
  // recorded.
  radio->SetActive(true);
  EXPECT_EQ(audio_.CallsOf(Kind::PlayMusic, "tune").size(), 2u);
}

// Plays a tune and an effect when switched off, as a scene that hands its music over does.
class PlaysWhenSwitchedOff : public nw::Component {
  NW_COMPONENT_BODY(PlaysWhenSwitchedOff)

 public:
  // Not owned, and used without a null check in OnDisable, so it must be set before the object is
  // switched off or destroyed.
  nw::AudioSource* music = nullptr;
  void OnDisable() override {
    music->Play();
    music->PlayOneShot({"se_a"});
  }
};

// Leaving a scene may start music (the splash hands over to the title's); the app quitting, which
// tears the world down with the same callbacks, must not start or load anything.
TEST(AudioSourceTeardown, AWorldTornDownStartsNoSound) {
  // The folder and the device live outside the inner block, so the record can still be read after
  // the world's destructor has run.
  audiotest::SoundDir sounds;
  nw::NullAudio audio(sounds.str());
  {
    nw::World world;
    world.SetAudio(&audio);
    auto scene = [&](const std::string& name) {
      nw::GameObject* go = world.CreateObject(name);
      auto* music = go->AddComponent<nw::AudioSource>();
      music->clip = {"tune"};
      music->music = true;
      // The source sits on the same object, so OnDisable calls Play on a source that is itself
      // being switched off.
      go->AddComponent<PlaysWhenSwitchedOff>()->music = music;
      return go;
    };
    nw::GameObject* leaving = scene("Leaving");
    scene("Staying");
    // Only this object is switched off while the world lives on, so the one tune and the one
    // effect counted below come from its OnDisable.
    world.Destroy(leaving);
    world.Step(1 / 60.0f);
    EXPECT_EQ(audio.CallsOf(Kind::PlayMusic, "tune").size(), 1u);
    EXPECT_EQ(audio.CallsOf(Kind::PlayEffect, "se_a").size(), 1u);
    // Clears the record of the legitimate handover, so what is counted after the block can come
    // only from tearing down the world with Staying still in it.
    audio.ClearCalls();
  }
  EXPECT_TRUE(audio.CallsOf(Kind::PlayMusic).empty());
  EXPECT_TRUE(audio.CallsOf(Kind::PlayEffect).empty());
}

TEST(AudioSourceNoDevice, EverythingIsANoOp) {
  // No SetAudio call follows, so the sources here work without a device. Calls must do nothing,
  // yet the volume set on the source is kept.
  nw::World world;
  auto* s = world.CreateObject("S")->AddComponent<nw::AudioSource>();
  s->clip = {"se_a"};
  s->Play();
  s->PlayOneShot({"se_a"});
  s->SetVolume(0.5f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
}

TEST(AudioDevice, HeadlessAppHasASilentDeviceThatKnowsTheGameClips) {
  // Declared before the driver, so the folder is removed only after the driver that uses it is
  // gone.
  nwtest::TempSaveDir dir;
  nw::Driver d({.saveDir = dir.str()});
  auto* audio = dynamic_cast<nw::NullAudio*>(d.world().audio());
  // The cast gives null for a different kind of device; the ASSERT ends the test before the
  // pointer is used.
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->HasClip("se_button"));
  EXPECT_FALSE(audio->HasClip("no_such_clip"));
}

TEST(AudioDevice, NullDeviceKeepsLoopingEffectsUntilStopped) {
  nw::NullAudio audio;  // no folder: every name is a clip
  nw::SoundId once = audio.PlayEffect("x", 1);
  nw::SoundId looped = audio.PlayEffect("y", 1, true);
  EXPECT_NE(once, 0u);
  // The silent device has no playback to wait for, so a one-shot gets a valid id but already
  // counts as finished. A looped effect counts as playing until it is paused or stopped.
  EXPECT_FALSE(audio.IsEffectPlaying(once));
  EXPECT_TRUE(audio.IsEffectPlaying(looped));
  audio.PauseEffect(looped, true);
  EXPECT_FALSE(audio.IsEffectPlaying(looped));
  audio.StopAllEffects();
  // Resuming an id after StopAllEffects must not bring the stopped sound back.
  audio.PauseEffect(looped, false);
  EXPECT_FALSE(audio.IsEffectPlaying(looped));
  // Goes ten past the limit: the record stops growing at kMaxCalls, so a long silent run does not
  // use ever more memory.
  for (size_t i = 0; i < nw::NullAudio::kMaxCalls + 10; ++i) audio.PlayEffect("z", 1);
  EXPECT_EQ(audio.calls().size(), nw::NullAudio::kMaxCalls);
}

// The real mixer on SDL's silent driver: clips render, play and stop.
// A machine without a sound card (CI) plays the windowed game silent: one plain log line and the
// silent device, which still knows the game's clips.
TEST(AudioDevice, WithoutASoundCardTheWindowedGameRunsSilent) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer only
  // tells whether the variable was set.
  const std::string saved = before ? before : "";
  // SDL has no driver of this name, so opening the device fails even on a machine with a sound
  // card.
  setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
  audiotest::SoundDir sounds;
  nw::LogCapture log;
  auto audio = nw::CreateAudio(false, sounds.str());
  auto* silent = dynamic_cast<nw::NullAudio*>(audio.get());
  ASSERT_NE(silent, nullptr);
  // Counted before the unknown clip is played below, so the only line is the one about running
  // silent.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("the game runs silent"));
  EXPECT_NE(silent->PlayEffect("se_a", 1), 0u);
  EXPECT_EQ(silent->PlayEffect("nope", 1), 0u);
  // A variable that was unset before is removed again rather than left as an empty one.
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

// The window opens its device on a worker; whether or not the worker was started, the first use
// waits for it, and without a card the game gets the silent device and the one log line (written
// on the calling thread).
TEST(AudioDevice, TheWindowsDeviceOpensOnAWorkerAndFallsBackToSilence) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
  audiotest::SoundDir sounds;
  // The same checks run for both ways of opening; each pass has its own device and log, so the
  // line counts do not add up across passes.
  for (bool started : {true, false}) {
    SCOPED_TRACE(started ? "started on a worker" : "opened by its first use");
    nw::LogCapture log;
    nw::OpeningAudio audio(sounds.str());
    if (started) audio.StartOpening();
    // This first use waits for the opening to finish, so the fallback is settled and its line
    // written before the log is read.
    nw::SoundId music = audio.PlayMusic("tune", true, 0.5f);
    EXPECT_NE(music, 0u);
    EXPECT_EQ(audio.musicId(), music);
    EXPECT_EQ(audio.musicClip(), "tune");
    // An unknown clip gives id 0 and writes the second of the two lines expected below.
    EXPECT_EQ(audio.PlayEffect("nope", 1), 0u);
    EXPECT_NE(dynamic_cast<nw::NullAudio*>(&audio.device()), nullptr);
    EXPECT_EQ(log.lines().size(), 2u) << "the silent device and the unknown clip";
    EXPECT_TRUE(log.Contains("the game runs silent"));
  }
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

TEST(AudioDevice, SdlMixerPlaysRenderedClips) {
  // The dummy driver accepts audio without playing it, so the real mixer code runs without sound
  // hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audiotest::SoundDir sounds;
  std::string why;
  auto audio = nw::SdlAudio::Open(sounds.str(), &why);
  // Open returns null and fills in the reason when it fails; the test is then skipped, not failed.
  if (!audio) GTEST_SKIP() << "no SDL audio here: " << why;

  nw::SoundId loop = audio->PlayEffect("se_a", 0.5f, true);
  ASSERT_NE(loop, 0u);
  EXPECT_TRUE(audio->IsEffectPlaying(loop));
  // A paused effect reports that it is not playing, while music has a separate query for being
  // paused.
  audio->PauseEffect(loop, true);
  EXPECT_FALSE(audio->IsEffectPlaying(loop));
  audio->StopEffect(loop);
  EXPECT_FALSE(audio->IsEffectPlaying(loop));

  nw::SoundId music = audio->PlayMusic("tune", true, 0.7f);
  ASSERT_NE(music, 0u);
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_EQ(audio->musicClip(), "tune");
  audio->PauseMusic(true);
  EXPECT_TRUE(audio->IsMusicPaused());
  audio->PauseMusic(false);
  audio->StopMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());

  nw::LogCapture log;
  EXPECT_EQ(audio->PlayEffect("nope", 1), 0u);
  EXPECT_EQ(audio->PlayMusic("nope", false, 1), 0u);
  // The clip failed once as an effect and once as music, but it is reported a single time.
  EXPECT_EQ(log.lines().size(), 1u);
}

// The build renders every clip into a WAV file; the device plays the file while it is as new as
// the definitions, and synthesises the clip itself when there is none or it is out of date.
TEST(AudioDevice, SdlMixerPlaysTheBuildsRenderedFilesWhileTheyAreCurrent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audiotest::SoundDir sounds;
  // Beside the sound folder (a second folder of this test would be the same one).
  struct Rendered {
    std::filesystem::path dir;
    // Runs however the test ends, including the early returns of GTEST_SKIP and a failed ASSERT,
    // so the folder and the variable do not leak into later tests.
    ~Rendered() {
      std::filesystem::remove_all(dir);
      unsetenv("NW_SOUND_DIR");
    }
  } rendered{sounds.str() + "-rendered"};
  std::filesystem::create_directories(rendered.dir);
  // Set before either device is opened, so that both look for rendered clips in this folder.
  setenv("NW_SOUND_DIR", rendered.dir.c_str(), 1);
  const std::filesystem::path tune = rendered.dir / "tune.wav";
  nw::synth::Library library;
  std::string problems;
  ASSERT_TRUE(library.LoadDirectory(sounds.str(), &problems)) << problems;
  const std::vector<uint8_t> wav = nw::synth::ToWav(*library.Render("tune"));
  // The temporary stream closes at the end of the statement, so the whole WAV is on disk before
  // the device opens.
  std::ofstream(tune, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  const auto now = std::filesystem::file_time_type::clock::now();
  // Dates the definitions an hour before the WAV just written. So wide a gap keeps the comparison
  // independent of the file system's time resolution and the speed of the test.
  std::filesystem::last_write_time(sounds.str() + "/effects.yaml", now - std::chrono::hours(1));
  std::string why;
  {
    auto audio = nw::SdlAudio::Open(sounds.str(), &why);
    if (!audio) GTEST_SKIP() << "no SDL audio here: " << why;
    // Only tune was rendered to a file, so it has a path.
    EXPECT_EQ(audio->RenderedFile("tune"), tune.string());
    EXPECT_EQ(audio->RenderedFile("se_a"), "") << "no file";
    EXPECT_NE(audio->PlayMusic("tune", true, 0.5f), 0u) << "streamed from its file";
    EXPECT_NE(audio->PlayEffect("tune", 0.5f), 0u) << "read from its file";
    audio->StopMusic();
  }
  // The definitions changed after the build rendered them: the file is out of date.
  std::filesystem::last_write_time(sounds.str() + "/effects.yaml", now + std::chrono::hours(1));
  // Opens a new device after the times have changed, the first one having been destroyed with its
  // block. The WAV is still there, but the definitions are now an hour newer, so the file must be
  // passed over and the clip still play.
  auto audio = nw::SdlAudio::Open(sounds.str(), &why);
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->RenderedFile("tune"), "");
  EXPECT_NE(audio->PlayMusic("tune", true, 0.5f), 0u) << "synthesised instead";
}

}  // namespace
