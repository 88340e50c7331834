/*
 * Drives nw::Animator through a small controller and checks the pose it writes onto real scene
 * objects. The fixture builds a dog with a sprite and a child, attaches the parsed controller and
 * advances the world in steps of 1/60 s, so the tests can read state, normalized time, transform
 * and sprite after a known stretch of game time. Two tests work without the fixture: one feeds
 * broken text to the parser and checks the messages, the other loads controllers by name from a
 * content folder and counts log lines.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/CoreTestSupport.h"
#include "platform/TempSaveDir.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/UI.h"

namespace {

// The three states animate separate properties, which the restore test relies on: Idle moves y,
// Jump drives scale and the Spark child, Turn drives sprite, rotation and alpha. They also differ
// in how they end: Idle loops, Jump holds its last pose and Turn goes on to Idle.
constexpr const char* kController = R"(
default: Idle
states:
  Idle:
    duration: 1
    loop: true
    tracks:
      - {property: positionY, keys: [[0, 0], [0.5, 1], [1, 0]]}
  Jump:
    duration: 0.5
    tracks:
      - {property: scale, keys: [[0, 1], [0.5, 2]]}
      - {path: Spark, property: active, keys: [[0, true], [0.25, false]]}
  Turn:
    duration: 0.2
    next: Idle
    tracks:
      - {property: sprite, every: 0.1, frames: [art/turn_1, art/turn_2]}
      - {property: rotation, interpolation: step, keys: [[0, 0], [0.1, 90]]}
      - {property: alpha, keys: [[0, 1], [0.2, 0.5]]}
)";

class AnimatorTest : public testing::Test {
 protected:
  // The sprite name and the inactive Spark are set before the controller is attached; they are the
  // rest values that later tests expect to get back. errors.front() is evaluated only if the check
  // fails, so an empty list is not read.
  AnimatorTest() {
    dog_ = world_.CreateObject("Dog");
    sprite_ = dog_->AddComponent<nw::SpriteRenderer>();
    sprite_->sprite = {"art/rest"};
    dog_->CreateChild("Spark")->SetActive(false);
    anim_ = dog_->AddComponent<nw::Animator>();
    std::vector<std::string> errors;
    auto c = nw::AnimatorController::Parse(kController, "dog.yaml", &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    anim_->SetController(c);
  }
  void Play(double seconds) {
    // Adding 0.5 rounds to the nearest step count, so a product such as 0.3 * 60 that lands just
    // under 18 in floating point still gives 18 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world_.Step(1 / 60.0f);
  }
  float Y() const { return dog_->transform().localPosition().y; }

  nw::World world_;
  nw::GameObject* dog_;
  nw::SpriteRenderer* sprite_;
  nw::Animator* anim_;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndInterpolatesLinearly) {
  EXPECT_TRUE(anim_->IsInState("Idle"));
  EXPECT_FLOAT_EQ(Y(), 0);
  Play(0.25);
  // 15 steps reach 0.25 s, halfway between the keys [0, 0] and [0.5, 1], hence 0.5. The tolerance
  // absorbs the error of adding up 1/60.
  EXPECT_NEAR(Y(), 0.5f, 1e-3);
  EXPECT_NEAR(anim_->normalizedTime(), 0.25f, 1e-3);
}

TEST_F(AnimatorTest, PlaySwitchesFromTheStartButTheCurrentStateGoesOn) {
  Play(0.25);
  anim_->Play("Idle");
  EXPECT_NEAR(anim_->normalizedTime(), 0.25f, 1e-3)
      << "asking for the playing state changes nothing";
  // An explicit start time forces the restart that the call without one does not make, even though
  // the state is the same.
  anim_->Play("Idle", 0, 0);
  EXPECT_FLOAT_EQ(anim_->normalizedTime(), 0) << "play from the start restarts it";
  EXPECT_FLOAT_EQ(Y(), 0);

  anim_->Play("Jump");
  EXPECT_TRUE(anim_->IsInState("Jump"));
  EXPECT_EQ(anim_->currentState(), "Jump");
  EXPECT_FLOAT_EQ(anim_->normalizedTime(), 0);
  EXPECT_TRUE(dog_->Find("Spark")->activeSelf()) << "the pose of time 0 is written at once";
  // The third argument is a fraction of the clip: 0.5 of Jump's 0.5 s is 0.25 s, halfway from
  // scale 1 to 2, so 1.5.
  anim_->Play("Jump", 0, 0.5f);
  EXPECT_NEAR(dog_->transform().localScale().x, 1.5f, 1e-4);
  EXPECT_FLOAT_EQ(dog_->transform().localScale().z, 1) << "a two-number scale leaves z";
}

TEST_F(AnimatorTest, SpeedScalesAndZeroFreezes) {
  anim_->speed = 0;
  Play(0.5);
  EXPECT_FLOAT_EQ(anim_->normalizedTime(), 0);
  EXPECT_FLOAT_EQ(Y(), 0);
  anim_->speed = 0.5f;
  // Half a second at speed 0.5 moves the clip by 0.25 s, which again gives y = 0.5.
  Play(0.5);
  EXPECT_NEAR(Y(), 0.5f, 1e-3);
  anim_->speed = 1;
  world_.SetTimeScale(0.5f);  // clips run on game time
  // Speed is back at 1 but the time scale halves it: 0.25 s is added to the 0.25 s already played,
  // so normalized time is 0.5.
  Play(0.5);
  EXPECT_NEAR(anim_->normalizedTime(), 0.5f, 1e-3);
}

TEST_F(AnimatorTest, LoopingWrapsWhileAOneShotHoldsItsEndAndReportsItOnce) {
  Play(1.25);
  // Normalized time keeps counting past 1 on a loop, while the pose is sampled at the wrapped
  // time: 1.25 reads the keys at 0.25.
  EXPECT_NEAR(anim_->normalizedTime(), 1.25f, 1e-3);
  EXPECT_NEAR(Y(), 0.5f, 1e-3);

  std::vector<std::string> ended;
  anim_->onClipEnd = [&](const std::string& s) { ended.push_back(s); };
  anim_->Play("Jump");
  // 0.3 s is past Spark's key at 0.25 s but short of the clip's end at 0.5 s, so the child is off
  // and no end has been reported yet.
  Play(0.3);
  EXPECT_FALSE(dog_->Find("Spark")->activeSelf());
  EXPECT_TRUE(ended.empty());
  // At 1.3 s the clip is long over; many steps have run since its end, yet the list must hold a
  // single entry.
  Play(1);
  EXPECT_TRUE(anim_->IsInState("Jump"));
  EXPECT_FLOAT_EQ(dog_->transform().localScale().x, 2);
  EXPECT_EQ(ended, std::vector<std::string>{"Jump"});
  EXPECT_GE(anim_->normalizedTime(), 1);
}

TEST_F(AnimatorTest, StepTracksFramesAndTheNextState) {
  anim_->Play("Turn");
  EXPECT_EQ(sprite_->sprite.name, "art/turn_1");
  Play(0.05);
  EXPECT_FLOAT_EQ(dog_->transform().localEulerZ(), 0) << "step keys hold until the next key";
  // At 0.15 s in all, the second frame (one every 0.1 s) and the rotation key at 0.1 s have been
  // reached. Alpha is three quarters of the way from 1 to 0.5: 1 - 0.75 * 0.5 = 0.625.
  Play(0.1);
  EXPECT_EQ(sprite_->sprite.name, "art/turn_2");
  EXPECT_FLOAT_EQ(dog_->transform().localEulerZ(), 90);
  EXPECT_NEAR(sprite_->color.a, 0.625f, 0.01f);
  Play(0.1);
  EXPECT_TRUE(anim_->IsInState("Idle")) << "a clip with a next state goes on to it";
}

TEST_F(AnimatorTest, EnteringAStateRestoresWhatOnlyOtherStatesAnimate) {
  anim_->Play("Turn");
  Play(0.15);
  // No step runs between this call and the checks, so Play itself must put back the sprite,
  // rotation and alpha that Turn changed.
  anim_->Play("Jump", 0, 1);
  EXPECT_EQ(sprite_->sprite.name, "art/rest");
  EXPECT_FLOAT_EQ(dog_->transform().localEulerZ(), 0);
  EXPECT_FLOAT_EQ(sprite_->color.a, 1);
  anim_->Play("Idle");
  EXPECT_FLOAT_EQ(dog_->transform().localScale().x, 1);
  EXPECT_FALSE(dog_->Find("Spark")->activeSelf());

  // What no state animates is never written, so a tween on it is safe.
  dog_->transform().SetLocalPosition({7, 0, 3});
  Play(0.25);
  EXPECT_FLOAT_EQ(dog_->transform().localPosition().x, 7);
  EXPECT_FLOAT_EQ(dog_->transform().localPosition().z, 3);
}

TEST_F(AnimatorTest, UnknownStateLogsOnceAndKeepsPlaying) {
  Play(0.25);
  nw::LogCapture log;
  anim_->Play("Fly");
  // The explicit start time must not restart Idle when the requested state does not exist; time
  // stays at 0.25 and the second request adds no log line.
  anim_->Play("Fly", 0, 0);
  EXPECT_TRUE(anim_->IsInState("Idle"));
  EXPECT_NEAR(anim_->normalizedTime(), 0.25f, 1e-3);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("'Fly'"), std::string::npos);
  EXPECT_NE(log.lines()[0].find("Dog"), std::string::npos);
  EXPECT_FALSE(anim_->HasState("Fly"));
  EXPECT_TRUE(anim_->HasState("Jump"));
}

TEST_F(AnimatorTest, InactiveAnimatorIgnoresPlayAndRestartsFromTheDefaultWhenShown) {
  anim_->Play("Jump");
  dog_->SetActive(false);
  // The call is dropped, not queued: after reactivation the animator is in Idle, neither in Turn
  // nor back in Jump.
  anim_->Play("Turn");
  EXPECT_TRUE(anim_->IsInState("Jump"));
  dog_->SetActive(true);
  EXPECT_TRUE(anim_->IsInState("Idle"));
  EXPECT_FLOAT_EQ(anim_->normalizedTime(), 0);
}

TEST(AnimatorController, ReportsEachMistakeWithItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"states: {A: {tracks: [{property: size, keys: [[0, 1]]}]}}", "unknown property 'size'"},
      {"states: {A: {tracks: [{property: alpha, keys: [[0]]}]}}", "a key is [time, value]"},
      {"states: {A: {tracks: [{property: alpha, keys: [[-1, 0]]}]}}", "cannot be negative"},
      {"states: {A: {tracks: [{property: position, keys: [[0, 1]]}]}}", "expected [x, y]"},
      {"states: {A: {tracks: [{property: position, keys: [[0, [1, 2]], [1, [1, 2, 3]]]}]}}",
       "same number of components"},
      {"states: {A: {tracks: [{property: sprite, frames: [a, b]}]}}", "needs 'every'"},
      {"states: {A: {tracks: [{property: active, keys: [[0, true]]}]}}", "own object"},
      {"states: {A: {tracks: [{property: alpha}]}}", "needs 'keys' or 'frames'"},
      {"states: {A: {tracks: [{property: alpha, interpolation: smooth, keys: [[0, 1]]}]}}",
       "linear or step"},
      {"states: {A: {next: B}}", "'B', which is not a state"},
      {"default: B\nstates: {A: {}}", "default state 'B'"},
      {"states: {A: {length: 2}}", "no setting 'length'"},
      {"states: {A: {duration: -1}}", "cannot be negative"},
      {"states: {}", "needs a map of 'states'"},
      {"states: {A: {duration: [}", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(nw::AnimatorController::Parse(c.text, "x.yaml", &errors), nullptr) << c.text;
    // An ASSERT, because the next lines read errors[0].
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.text << " gave " << errors[0];
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the file name.
    EXPECT_EQ(errors[0].rfind("x.yaml:", 0), 0u) << errors[0];
  }
  std::vector<std::string> errors;
  auto ok = nw::AnimatorController::Parse("states: {A: {}, B: {loop: true}}", "x.yaml", &errors);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->defaultState(), "A") << "without a default, the first state";
}

// An animator named in content loads content/anim/<controller>.yaml; a missing file or child is
// reported once and nothing breaks.
TEST(AnimatorContent, LoadsItsControllerFileAndReportsMissingPieces) {
  nwtest::TempSaveDir dir;
  std::filesystem::create_directories(dir.path() / "anim");
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the scene is loaded.
  std::ofstream(dir.path() / "anim" / "door.yaml") << R"(
default: Closed
states:
  Closed: {duration: 0, tracks: [{property: scaleX, keys: [[0, 1]]}]}
  Open:
    duration: 0.4
    tracks:
      - {property: scaleX, keys: [[0, 1], [0.4, 0.1]]}
      - {path: Knob, property: rotation, keys: [[0, 0], [0.4, 45]]}
)";
  nw::World world;
  // The folder is set before any object is added, so the controllers named in the scene are looked
  // up in the temporary folder.
  world.resources().SetContentDir(dir.str());
  nw::LogCapture log;
  ASSERT_TRUE(coretest::AddFromText(world, R"(
objects:
  - name: Door
    components: [{type: Animator, controller: door, speed: 0}]
  - name: Gate
    components: [{type: Animator, controller: gate}]
)"));
  auto* door = world.Find("Door")->GetComponent<nw::Animator>();
  EXPECT_TRUE(door->IsInState("Closed"));
  door->speed = 1;
  door->Play("Open", 0, 0);
  // 30 steps are 0.5 s, past Open's 0.4 s, so scaleX holds its last key, 0.1.
  for (int i = 0; i < 30; ++i) world.Step(1 / 60.0f);
  EXPECT_NEAR(world.Find("Door")->transform().localScale().x, 0.1f, 1e-4);

  auto* gate = world.Find("Gate")->GetComponent<nw::Animator>();
  // No gate.yaml was written, so this plays on an animator without its controller; it must neither
  // crash nor log the file a second time.
  gate->Play("Open");
  EXPECT_EQ(gate->currentState(), "");
  int knob = 0, gateFile = 0;
  for (const std::string& l : log.lines()) {
    // Each line adds 0 or 1, so these count lines that mention the name, not occurrences of it.
    knob += l.find("'Knob'") != std::string::npos;
    gateFile += l.find("gate.yaml") != std::string::npos;
  }
  EXPECT_EQ(knob, 1);
  EXPECT_EQ(gateFile, 1);
}

}  // namespace
