/*
 * Checks music, sound effects and volume settings against an audio device that records its calls,
 * with the driver moving time forward instead of waiting. Boot builds a new driver from the scene
 * text, stores volumes if given and runs the first frame; called again within a test it acts as a
 * restart on the same save folder. Three volumes are kept apart throughout: the manager's live
 * one, the one the device is given and the one stored in M_Data. The last two tests work through
 * sliders and taps on the UI.
 */
#include "core/M_Audio.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/AudioSlider.h"
#include "core/ButtonSE.h"
#include "core/M_Data.h"
#include "platform/CoreTestSupport.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/Audio.h"
#include "platform/services/Log.h"
#include "platform/ui/Input.h"

namespace {

using Kind = nw::AudioCall::Kind;

// The persistent manager object as the first scene holds it, with the game's nine tracks.
constexpr const char* kManagers = R"(
objects:
  - name: Managers
    components:
      - {type: M_Data}
      - type: M_Audio
        BGM_0: bgm_0
        BGM_1: bgm_1
        BGM_2: bgm_2
        BGM_3: bgm_3
        BGM_4: bgm_4
        Endroll: bgm_5
        End: bgm_6
        Gacha: bgm_7
        Treasure: bgm_8
    children:
      - {name: BGM, components: [{type: AudioSource}]}
      - {name: SE, components: [{type: AudioSource}]}
  - name: Canvas
    components: [{type: Canvas}]
)";

class M_AudioTest : public testing::Test {
 protected:
  void SetUp() override { Boot(); }
  void TearDown() override { driver_.reset(); }

  // A fresh start of the app on the same save folder; the volumes stored before are stored here.
  void Boot(float storedBGM = -1, float storedSE = -1) {
    // The old driver goes before the new one is built, so two of them never use the save folder at
    // once.
    driver_.reset();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(coretest::AddFromText(world(), kManagers));
    // A negative value leaves what the folder already holds; 0 is a real volume and is stored.
    // Both must be stored before the first step, because M_Audio reads them in Start.
    if (storedBGM >= 0) M_Data::instance->Set_VolumeBGM(storedBGM);
    if (storedSE >= 0) M_Data::instance->Set_VolumeSE(storedSE);
    driver_->Step();  // first frame: M_Audio.Start
    // The device belongs to the world, so the pointer is fetched again after every boot.
    audio_ = dynamic_cast<nw::NullAudio*>(world().audio());
    ASSERT_NE(audio_, nullptr);
  }
  nw::World& world() { return driver_->world(); }
  // Looked up on each call, since Boot replaces the instance.
  M_Audio& manager() { return *M_Audio::instance; }
  // Brings in track 0 as the splash does, and lets it reach the stored volume.
  void MusicRunning() {
    manager().TitleStartBGM();
    // The title fade takes 5 s; the extra 0.1 s makes sure it has ended.
    driver_->Advance(5.1);
  }
  // Clips in the order they were started since the last ClearCalls; a clip started twice is listed
  // twice.
  std::vector<std::string> MusicStarts() const {
    std::vector<std::string> clips;
    for (auto& c : audio_->CallsOf(Kind::PlayMusic)) clips.push_back(c.clip);
    return clips;
  }

  nwtest::TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
  nw::NullAudio* audio_ = nullptr;
};

TEST_F(M_AudioTest, FirstFramePutsTrackZeroOnSilentAndTheEffectsAtTheirStoredVolume) {
  Boot(0.8f, 0.3f);
  ASSERT_NE(manager().audioSource_BGM.get(), nullptr);
  EXPECT_EQ(manager().audioSource_BGM->clip.name, "bgm_0");
  EXPECT_FALSE(manager().audioSource_BGM->isPlaying());
  // The stored 0.8 is not applied yet: the music waits at 0 for TitleStartBGM, while the effects
  // have their volume at once.
  EXPECT_FLOAT_EQ(manager().VolumeBGM(), 0);
  EXPECT_FLOAT_EQ(manager().VolumeSE(), 0.3f);
  EXPECT_EQ(manager().NowBGM, 0);

  manager().TitleStartBGM();
  EXPECT_EQ(MusicStarts(), std::vector<std::string>{"bgm_0"});
  EXPECT_TRUE(audio_->CallsOf(Kind::PlayMusic)[0].loop);
  driver_->Advance(2.5);
  // Halfway through the fade the bounds are wide, so the test does not depend on its curve.
  EXPECT_GT(manager().VolumeBGM(), 0.1f);
  EXPECT_LT(manager().VolumeBGM(), 0.8f) << "the title fade takes 5 s";
  driver_->Advance(2.6);
  EXPECT_FLOAT_EQ(manager().VolumeBGM(), 0.8f);
  EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.8f);
}

TEST_F(M_AudioTest, ChangeBGMPicksTheTrackAndCrossFades) {
  // Track 0 is already selected, so asking for it does nothing. 9 and -1 have no track of their
  // own and fall back to bgm_0, which still starts again because the number differs from the
  // selected one.
  const struct {
    int number;
    const char* clip;  // null: no change at all
  } cases[] = {{0, nullptr}, {1, "bgm_1"}, {2, "bgm_2"}, {3, "bgm_3"}, {4, "bgm_4"}, {5, "bgm_5"},
               {6, "bgm_6"}, {7, "bgm_7"}, {8, "bgm_8"}, {9, "bgm_0"}, {-1, "bgm_0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    Boot(0.7f);
    MusicRunning();
    // Drops the start of bgm_0 made by MusicRunning, so that only what the change causes is
    // counted.
    audio_->ClearCalls();
    manager().ChangeBGM(c.number);
    // The number changes at once, before any fade has run.
    EXPECT_EQ(manager().NowBGM, c.number);
    // The checks fall 0.25, 0.45, 0.55 and 1.05 s after the change: fading out, silent but still
    // on the old clip, new clip started and below half of 0.7, and back at full volume.
    driver_->Advance(0.25);
    if (!c.clip) {
      driver_->Advance(1);
      EXPECT_TRUE(audio_->calls().empty()) << "the selected track goes on untouched";
      EXPECT_FLOAT_EQ(manager().VolumeBGM(), 0.7f);
      continue;
    }
    EXPECT_GT(manager().VolumeBGM(), 0);
    EXPECT_LT(manager().VolumeBGM(), 0.7f) << "fading out";
    EXPECT_EQ(audio_->musicClip(), "bgm_0");
    driver_->Advance(0.2);
    EXPECT_TRUE(MusicStarts().empty());
    EXPECT_NEAR(manager().VolumeBGM(), 0, 0.01f);
    driver_->Advance(0.1);
    EXPECT_EQ(MusicStarts(), std::vector<std::string>{c.clip}) << "the new clip from its start";
    EXPECT_LT(manager().VolumeBGM(), 0.35f);
    driver_->Advance(0.5);
    EXPECT_FLOAT_EQ(manager().VolumeBGM(), 0.7f);
  }
}

TEST_F(M_AudioTest, AnOutOfRangeNumberIsRememberedSoZeroCrossFadesBack) {
  MusicRunning();
  manager().ChangeBGM(9);
  driver_->Advance(1.2);
  // The same number again, so it adds no start. The 0 after it differs from the remembered 9 and
  // starts bgm_0 anew, which makes three starts with the one from MusicRunning.
  manager().ChangeBGM(9);
  manager().ChangeBGM(0);
  EXPECT_EQ(manager().NowBGM, 0);
  driver_->Advance(1.2);
  EXPECT_EQ(MusicStarts(), (std::vector<std::string>{"bgm_0", "bgm_0", "bgm_0"}));
}

TEST_F(M_AudioTest, FadeInUsesTheStoredVolumeOfThatMoment) {
  Boot(0.8f);
  MusicRunning();
  manager().ChangeBGM(3);
  driver_->Advance(0.3);
  // The new setting arrives before the new track fades in, so the fade ends at 0.4 and not at the
  // 0.8 stored when the change was asked for.
  M_Data::instance->Set_VolumeBGM(0.4f);
  driver_->Advance(1.0);
  EXPECT_FLOAT_EQ(manager().VolumeBGM(), 0.4f);
}

TEST_F(M_AudioTest, SoundOneDownOnlyAboveTwoTenths) {
  // The stored volume decides, not the live one: with 0.2 stored and 0.7 live nothing moves. With
  // 0.21 stored and 0.9 live the music drops to 0.2 and then returns to the stored 0.21, not to
  // 0.9.
  const struct {
    float stored;
    float live;
    float down, up;  // live volume after SoundOneDown(true), then after SoundOneDown(false)
  } cases[] = {
      {0.5f, 0.5f, 0.2f, 0.5f},
      {0.2f, 0.7f, 0.7f, 0.7f},  // exactly 0.2: the music is left as it is
      {0.1f, 0.1f, 0.1f, 0.1f},
      {0.21f, 0.9f, 0.2f, 0.21f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Boot(c.stored);
    MusicRunning();
    // Changes the live volume only, so it can differ from the stored one.
    manager().VolumeBGM(c.live);
    manager().SoundOneDown(true);
    driver_->Advance(0.3);
    // Where nothing fades, no value lies strictly between the two. The exact comparison works
    // because both come from the same literal.
    if (c.down != c.live) {
      EXPECT_LT(manager().VolumeBGM(), c.live);
      EXPECT_GT(manager().VolumeBGM(), c.down);
    }
    // 0.65 s in all since the call, by which time the fade must be over.
    driver_->Advance(0.35);
    EXPECT_FLOAT_EQ(manager().VolumeBGM(), c.down);
    manager().SoundOneDown(false);
    driver_->Advance(0.65);
    EXPECT_FLOAT_EQ(manager().VolumeBGM(), c.up);
  }
}

TEST_F(M_AudioTest, MuteKeepsTheVolumeAndBgmAudioVolumeFades) {
  Boot(0.6f);
  MusicRunning();
  manager().SoundOneMute(true);
  // Muting silences the device only; the manager keeps its 0.6 and the track plays on, so unmuting
  // needs no stored value.
  EXPECT_FLOAT_EQ(audio_->musicVolume(), 0);
  EXPECT_FLOAT_EQ(manager().VolumeBGM(), 0.6f);
  EXPECT_TRUE(manager().audioSource_BGM->isPlaying());
  manager().SoundOneMute(false);
  EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);

  manager().BgmAudioVolume(0);
  driver_->Advance(0.3);
  EXPECT_GT(manager().VolumeBGM(), 0);
  driver_->Advance(0.35);
  EXPECT_FLOAT_EQ(manager().VolumeBGM(), 0);
  // Called without an argument, Set_VolumeBGM returns the stored volume.
  EXPECT_FLOAT_EQ(M_Data::instance->Set_VolumeBGM(), 0.6f) << "fades never save";
}

TEST_F(M_AudioTest, SoundSEOverlapsAtTheEffectsVolumeAndIgnoresAnUnsetClip) {
  Boot(-1, 0.5f);
  nw::LogCapture log;
  manager().SoundSE({"se_button"});
  manager().SoundSE({"se_coin"});
  // An unset clip is skipped without a log line, so a missing sound does not show up there.
  manager().SoundSE({});
  auto plays = audio_->CallsOf(Kind::PlayEffect);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "se_button");
  EXPECT_EQ(plays[1].clip, "se_coin");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  // The second effect must not cut off the first.
  EXPECT_TRUE(audio_->CallsOf(Kind::StopEffect).empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(M_AudioTest, VolumesAreStoredOnlyByVolumeSave) {
  Boot(0.6f, 0.6f);
  manager().VolumeBGM(0.3f);
  manager().VolumeSE(0.9f);
  EXPECT_FLOAT_EQ(M_Data::instance->Set_VolumeBGM(), 0.6f);
  // No arguments, so the restart finds only what the folder holds, and the live 0.9 is gone.
  Boot();
  EXPECT_FLOAT_EQ(manager().VolumeSE(), 0.6f) << "a restart without saving keeps the old setting";

  manager().VolumeBGM(0.3f);
  manager().VolumeSE(0.9f);
  manager().VolumeSave();
  Boot();
  // The music is checked through its stored value because its live volume is 0 after a start; the
  // effects can be checked live.
  EXPECT_FLOAT_EQ(M_Data::instance->Set_VolumeBGM(), 0.3f);
  EXPECT_FLOAT_EQ(manager().VolumeSE(), 0.9f);
}

// The settings panel as the player uses it: the sliders show the stored volumes, a move is heard
// at once, and only the close button stores them.
TEST_F(M_AudioTest, SettingsPanelSlidersAndCloseButton) {
  Boot(0.4f, 0.7f);
  MusicRunning();
  ASSERT_NE(world().Instantiate("UI/SettingsPanel", world().Find("Canvas")), nullptr);
  // Gives the new panel a frame to set its sliders from the stored volumes.
  driver_->Step();
  auto* bgm = world().Find("Canvas/SettingsPanel/Slider_BGM")->GetComponent<nw::Slider>();
  auto* se = world().Find("Canvas/SettingsPanel/Slider_SE")->GetComponent<nw::Slider>();
  EXPECT_FLOAT_EQ(bgm->value(), 0.4f);
  EXPECT_FLOAT_EQ(se->value(), 0.7f);

  bgm->SetValue(0.9f);
  se->SetValue(0.1f);
  driver_->Step();
  EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.9f);
  EXPECT_FLOAT_EQ(manager().VolumeSE(), 0.1f);
  EXPECT_FLOAT_EQ(M_Data::instance->Set_VolumeBGM(), 0.4f);

  // From here on only the sound of the close button can be recorded.
  audio_->ClearCalls();
  ASSERT_TRUE(driver_->Tap("Canvas/SettingsPanel/Close"));
  EXPECT_FLOAT_EQ(M_Data::instance->Set_VolumeBGM(), 0.9f);
  EXPECT_FLOAT_EQ(M_Data::instance->Set_VolumeSE(), 0.1f);
  auto plays = audio_->CallsOf(Kind::PlayEffect);
  ASSERT_EQ(plays.size(), 1u) << "the close button's ButtonSE";
  EXPECT_EQ(plays[0].clip, "se_popup_close");
  // The click is already heard at the effects volume just chosen.
  EXPECT_FLOAT_EQ(plays[0].volume, 0.1f);
}

TEST_F(M_AudioTest, ButtonSEPlaysItsClipOnEachClickOnly) {
  // Push has a Button and Plain has only an Image, placed apart so that each tap lands on one of
  // them. ButtonSE must follow the click of a Button, not the touch itself.
  ASSERT_TRUE(coretest::AddFromText(world(), R"(
objects:
  - name: UI
    components: [{type: Canvas}]
    children:
      - name: Push
        rect: {size: [100, 60]}
        components:
          - {type: Image}
          - {type: Button}
          - {type: ButtonSE, ac_Switch: se_switch}
      - name: Plain
        rect: {pos: [0, 200], size: [100, 60]}
        components: [{type: Image}, {type: ButtonSE, ac_Switch: se_switch}]
)"));
  driver_->Step();
  ASSERT_TRUE(driver_->Tap("UI/Push"));
  ASSERT_TRUE(driver_->Tap("UI/Push"));
  ASSERT_TRUE(driver_->Tap("UI/Plain"));
  // Two taps on Push give two sounds, the tap on Plain none.
  EXPECT_EQ(audio_->CallsOf(Kind::PlayEffect, "se_switch").size(), 2u);

  world().Find("UI/Push")->GetComponent<nw::Button>()->interactable = false;
  // The tap still finds its target, but a button that is not interactable gives no click, so the
  // count stays at 2.
  ASSERT_TRUE(driver_->Tap("UI/Push"));
  EXPECT_EQ(audio_->CallsOf(Kind::PlayEffect, "se_switch").size(), 2u);
}

}  // namespace
