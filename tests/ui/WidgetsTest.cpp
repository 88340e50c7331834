// The small UI widgets: colour constants, button press feedback, atlas frame animation, text
// colour, the language switch and the marker components.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/CoreTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "ui/AtlasAnimationUI.h"
#include "ui/ButtonAction.h"
#include "ui/LocalizeObject.h"
#include "ui/TextColor.h"
#include "ui/U_Color.h"

namespace {

// Checks UI widgets by loading small YAML scenes into a world, advancing it by fixed time steps
// and then reading public state such as scale, sprite names and active flags. Time moves only
// through Step, so durations become exact frame counts and nothing waits on a real clock. The
// button and atlas fixtures keep a world and the object under test between helper calls, so Build
// must run before the other helpers. The colour constants are checked directly, without a world.
constexpr float kFrame = 1.0f / 60.0f;

// Steps until the requested time is covered, rounding a partial step up. The small epsilon absorbs
// accumulated rounding, so 0.1 s at 1/60 s gives six steps and not a seventh.
void Play(nw::World& world, double seconds, float dt = kFrame) {
  for (double t = 0; t + 1e-6 < seconds; t += dt) world.Step(dt);
}

// U_Color ----------------------------------------------------------------------------------------

TEST(U_Color, PacksRedGreenBlueFromTheLowThreeBytes) {
  // For 0xFF8000 the bytes are FF, 80 and 00, giving red 1, green 128/255 and blue 0. The values
  // 255 and 256 sit on either side of the border between the blue and green bytes.
  const struct {
    uint32_t val;
    nw::Color expected;
  } cases[] = {
      {255, {0, 0, 1, 1}},
      {256, {0, 1 / 255.0f, 0, 1}},
      {0x000000, {0, 0, 0, 1}},
      {0xFF8000, {1, 128 / 255.0f, 0, 1}},
      {0x3B2A26, {0x3B / 255.0f, 0x2A / 255.0f, 0x26 / 255.0f, 1}},
      {0xAB123456, {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}},  // the top byte is ignored
  };
  for (const auto& c : cases) {
    const nw::Color got = U_Color::RGB(c.val);
    EXPECT_FLOAT_EQ(got.r, c.expected.r) << std::hex << c.val;
    EXPECT_FLOAT_EQ(got.g, c.expected.g) << std::hex << c.val;
    EXPECT_FLOAT_EQ(got.b, c.expected.b) << std::hex << c.val;
    EXPECT_FLOAT_EQ(got.a, 1) << std::hex << c.val;
  }
}

// Both constants are white and differ in alpha alone, so blending from one to the other fades
// without shifting the hue.
TEST(U_Color, ZeroIsClearWhiteAndOneIsOpaqueWhite) {
  EXPECT_EQ(U_Color::Zero(), (nw::Color{1, 1, 1, 0}));
  EXPECT_EQ(U_Color::One(), (nw::Color{1, 1, 1, 1}));
}

// ButtonAction ---------------------------------------------------------------------------------

class ButtonActionTest : public testing::Test {
 protected:
  void Build(bool interactable, bool groupInteractable = true) {
    // The old world holds a raw pointer to the old audio, so it has to go before the next line
    // destroys that audio.
    world_.reset();  // a case of a table starts afresh
    audio_ = std::make_unique<nw::NullAudio>();
    world_ = std::make_unique<nw::World>();
    world_->SetAudio(audio_.get());
    ASSERT_TRUE(
        coretest::AddFromText(*world_, R"(
objects:
  - name: Audio
    components: [{type: M_Audio}]
    children:
      - {name: BGM, components: [{type: AudioSource}]}
      - {name: SE, components: [{type: AudioSource}]}
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Group
        rect: {stretch: true}
        components: [{type: CanvasGroup, interactable: )" +
                                           std::string(groupInteractable ? "true" : "false") + R"(}]
        children:
          - name: Btn
            rect: {size: [200, 80]}
            components:
              - {type: Image}
              - {type: Button, interactable: )" +
                                           std::string(interactable ? "true" : "false") + R"(}
              - {type: ButtonAction, acPush: se_button}
)"));
    world_->Step(kFrame);
    btn_ = world_->FindByPath("Canvas/Group/Btn");
    ASSERT_NE(btn_, nullptr);
    centre_ = coretest::CanvasToScreen(*world_, {0, 0});
  }
  float Scale() const { return btn_->transform().localScale().x; }
  // Includes one frame of stepping, which callers must count when they time a tween from the
  // press.
  void Press() {
    world_->events().PointerDown(centre_);
    world_->Step(kFrame);
  }
  void Release() {
    world_->events().PointerUp(centre_);
    world_->Step(kFrame);
  }
  // The leading :: is needed because this member hides the free function of the same name.
  void Play(double seconds) { ::Play(*world_, seconds); }
  // Counts since the last Build, which installs a fresh audio object and so restarts the tally at
  // zero.
  size_t Pushes() const {
    return audio_->CallsOf(nw::AudioCall::Kind::PlayEffect, "se_button").size();
  }

  // Members are destroyed in reverse order of declaration, so this must stay declared before the
  // world.
  std::unique_ptr<nw::NullAudio> audio_;  // outlives the world that plays through it
  std::unique_ptr<nw::World> world_;
  nw::GameObject* btn_ = nullptr;
  nw::Vec2 centre_;
};

TEST_F(ButtonActionTest, AddsOneTriggerAndFindsItsButton) {
  Build(true);
  auto* action = btn_->GetComponent<ButtonAction>();
  EXPECT_EQ(action->button.get(), btn_->GetComponent<nw::Button>());
  // The scene text lists no EventTrigger, so the one found here was added by ButtonAction.
  EXPECT_EQ(btn_->GetComponents<nw::EventTrigger>().size(), 1u);
}

TEST_F(ButtonActionTest, ShrinksWhilePressedAndSpringsBackOnRelease) {
  Build(true);
  Press();
  Play(0.1);
  EXPECT_NEAR(Scale(), 0.95f, 1e-3);
  EXPECT_NEAR(btn_->transform().localScale().y, 0.95f, 1e-3);
  // The sound belongs to the release: holding the button down has played nothing yet.
  EXPECT_EQ(Pushes(), 0u);
  Release();
  EXPECT_EQ(Pushes(), 1u);
  // Release already stepped one frame, so five more make 0.1 s, the peak of the overshoot at 1.05.
  // The next 0.1 s settles back to 1.
  Play(0.1 - kFrame);
  EXPECT_NEAR(Scale(), 1.05f, 1e-3);
  Play(0.1);
  EXPECT_NEAR(Scale(), 1, 1e-3);
  EXPECT_FLOAT_EQ(btn_->transform().localScale().z, 1);
}

TEST_F(ButtonActionTest, SpringsBackWhenTheFingerSlidesOff) {
  Build(true);
  Press();
  Play(0.15);
  // No pointer-up is sent, so leaving the button is by itself enough to start the same spring
  // through 1.05 to 1.
  world_->events().PointerMove({5, 5});  // far from the button
  world_->Step(kFrame);
  Play(0.1 - kFrame);
  EXPECT_NEAR(Scale(), 1.05f, 1e-3);
  Play(0.1);
  EXPECT_NEAR(Scale(), 1, 1e-3);
}

TEST_F(ButtonActionTest, NoFeedbackWhenTheButtonCannotBePressed) {
  // Either flag alone blocks the scaling: the button's own, or that of the CanvasGroup above it.
  for (auto [interactable, group] : {std::pair{false, true}, std::pair{true, false}}) {
    SCOPED_TRACE(testing::Message() << "button " << interactable << ", group " << group);
    Build(interactable, group);
    Press();
    Play(0.2);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(Pushes(), 0u);
    Release();
    EXPECT_EQ(Pushes(), 1u);  // the sound plays all the same
    Play(0.3);
    EXPECT_FLOAT_EQ(Scale(), 1);
  }
}

TEST_F(ButtonActionTest, LeavesOtherTweensOfItsObjectAlone) {
  Build(true);
  // The press and release start scale tweens on the same transform. If they cancelled every tween
  // of the object, this move would stop short of 100.
  nw::DOLocalMoveY(btn_->transform(), 100, 1);
  Press();
  Release();
  Play(1);
  EXPECT_NEAR(btn_->transform().localPosition().y, 100, 1e-3);
}

// AtlasAnimationUI -----------------------------------------------------------------------------

class AtlasAnimationTest : public testing::Test {
 protected:
  AtlasAnimationUI* Build() {
    // A fatal ASSERT needs a function returning void, and this one returns the component, hence
    // EXPECT.
    EXPECT_TRUE(coretest::AddFromText(world_, R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Sparkle
        rect: {size: [60, 60]}
        components:
          - {type: Image}
          - {type: AtlasAnimationUI, spriteatlas: "ui/sparkle", ImageCount: 4,
             AnimationSpeed: 0.1, LoopSpeed: 1}
)"));
    go_ = world_.FindByPath("Canvas/Sparkle");
    return go_->GetComponent<AtlasAnimationUI>();
  }
  // Frames shown, each with how long it stayed, stepping in hundredths of a second.
  std::vector<std::pair<std::string, double>> Record(double seconds) {
    std::vector<std::pair<std::string, double>> out;
    auto* image = go_->GetComponent<nw::Image>();
    for (double t = 0; t + 1e-6 < seconds; t += 0.01) {
      // A reference into the live image, so it is compared and copied before Step can change the
      // sprite.
      const std::string& now = image->sprite.name;
      // Only consecutive samples are merged; a frame that comes round again gets its own entry.
      if (out.empty() || out.back().first != now)
        out.emplace_back(now, 0.01);
      else
        out.back().second += 0.01;
      world_.Step(0.01f);
    }
    return out;
  }

  nw::World world_;
  nw::GameObject* go_ = nullptr;
};

TEST_F(AtlasAnimationTest, FrameNamesFollowTheAtlasName) {
  auto* anim = Build();
  // The last path segment is repeated as the file prefix. A name without a slash serves as both
  // folder and prefix, as "flat" shows below.
  EXPECT_EQ(anim->FrameName(3), "ui/sparkle/sparkle_3");
  anim->spriteatlas = "flat";
  EXPECT_EQ(anim->FrameName(0), "flat/flat_0");
}

TEST_F(AtlasAnimationTest, CyclesWithALongRestOnFrameZero) {
  Build();
  // Sampling starts before any Step, so the first entry is the frame already showing after
  // loading, number 2.
  auto frames = Record(2.75);
  const std::vector<std::pair<std::string, double>> expected = {
      {"2", 0.1}, {"3", 0.1}, {"0", 1.0}, {"1", 0.1}, {"2", 0.1}, {"3", 0.1}, {"0", 1.0}};
  ASSERT_GE(frames.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(frames[i].first, "ui/sparkle/sparkle_" + expected[i].first) << i;
    // The last one is cut off by the end of the recording.
    if (i + 1 < expected.size()) {
      // Durations are counted in samples of 0.01 s, so this tolerance allows two samples either
      // way.
      EXPECT_NEAR(frames[i].second, expected[i].second, 0.025) << i;
    }
  }
}

TEST_F(AtlasAnimationTest, ReEnabledAnimationCarriesOnFromItsFrame) {
  auto* anim = Build();
  world_.Step(0.01f);
  Play(world_, 0.12, 0.01f);
  ASSERT_EQ(anim->imageNo, 3);
  go_->SetActive(false);
  // Two seconds is longer than a whole cycle, so a loop still running while inactive would have
  // moved the number.
  Play(world_, 2, 0.01f);
  EXPECT_EQ(anim->imageNo, 3);
  go_->SetActive(true);
  // Checked without a Step: activation itself advances at once, from 3 round to 0 with four
  // images.
  EXPECT_EQ(go_->GetComponent<nw::Image>()->sprite.name, "ui/sparkle/sparkle_0");
  // Disabling and enabling the component alone runs one loop, not two.
  anim->SetEnabled(false);
  // Enabling advances again, from 0 to 1, without waiting out the one-second rest on frame 0.
  anim->SetEnabled(true);
  auto frames = Record(1.45);
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0].first, "ui/sparkle/sparkle_1");
  // A second loop running alongside would cut this frame short of its 0.1 s.
  EXPECT_NEAR(frames[0].second, 0.1, 0.025);
  EXPECT_EQ(frames[1].first, "ui/sparkle/sparkle_2");
}

// TextColor, LocalizeObject, markers ------------------------------------------------------------

TEST(TextColor, ColoursItsTextAtTheFirstFrame) {
  nw::World world;
  ASSERT_TRUE(coretest::AddFromText(world, R"(
objects:
  - name: Label
    components:
      - {type: Text, text: "ラベル", color: "#FFFFFF"}
      - {type: TextColor, cColor: "#3B2A26"}
)"));
  auto* text = world.FindByPath("Label")->GetComponent<nw::Text>();
  // Loading leaves the Text's own colour in place; the override arrives with the first Step.
  EXPECT_EQ(text->color, nw::Color::White());
  world.Step(kFrame);
  EXPECT_EQ(text->color, nw::Color::Bytes(0x3B, 0x2A, 0x26));
}

class LocalizeObjectTest : public testing::Test {
 protected:
  // SDL hints are global to the process, so the forced locale would otherwise leak into later
  // tests.
  void TearDown() override { SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES); }
};

TEST_F(LocalizeObjectTest, JapaneseDevicesShowTheJapaneseVersion) {
  // Japanese turns EN off and JP on whatever the start state. For other languages both flags stay
  // as the scene set them, so en_US starting with only JP active keeps JP.
  const struct {
    const char* locales;
    bool enStart, jpStart;
    bool enAfter, jpAfter;
  } cases[] = {
      {"ja_JP", true, false, false, true},       {"ja", true, true, false, true},
      {"en_US", true, false, true, false},       {"en_US", false, true, false, true},
      {"fr_FR,ja_JP", true, false, true, false},  // the first preferred language decides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locales);
    // Set before the world exists, so the component meets this locale however early it asks.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, c.locales);
    nw::World world;
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    ASSERT_TRUE(coretest::AddFromText(world, R"(
objects:
  - name: Logo
    components: [{type: LocalizeObject, obj_EN: "Logo/EN", obj_JP: "Logo/JP"}]
    children:
      - {name: EN, active: )" + flag(c.enStart) + R"(}
      - {name: JP, active: )" + flag(c.jpStart) + R"(}
)"));
    world.Step(kFrame);
    EXPECT_EQ(world.FindByPath("Logo/EN")->activeSelf(), c.enAfter);
    EXPECT_EQ(world.FindByPath("Logo/JP")->activeSelf(), c.jpAfter);
  }
}

TEST(MarkerComponents, LoadFromSceneFiles) {
  nw::World world;
  ASSERT_TRUE(coretest::AddFromText(world, R"(
objects:
  - name: Clock
    components: [{type: Timer}]
  - name: Filter
    components: [{type: Game_Filter}]
)"));
  // A count of one shows that the type name was recognised and that the marker adds no companion
  // component.
  EXPECT_EQ(world.FindByPath("Clock")->components().size(), 1u);
  EXPECT_EQ(world.FindByPath("Filter")->components().size(), 1u);
}

}  // namespace
