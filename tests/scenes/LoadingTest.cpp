// The treasure hunt's loading panel and its running dog, on a bare world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "scenes/Loading_Event.h"
#include "scenes/LodingAni.h"

namespace {

// Steps two components through simulated time at this fixed frame length, so waits are exact frame
// counts and no real time passes. Each test builds its objects switched off, sets their fields,
// then wakes them and compares pictures, bar, position and active state after a given number of
// frames. Calls out of the loading panel are counted by a probe component in the same world.
constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest whole frame: 0.32 s is 19.2, so 19 steps, and 4.05 s is 243.
void Play(nw::World& world, double seconds) {
  for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.Step(kFrame);
}

TEST(LodingAniTest, RunsOneElevenTenDownToTwoAtTenFramesASecondAndResumesWhereItStopped) {
  nw::World world;
  nw::GameObject* dog = world.CreateObject("Dog");
  dog->SetActive(false);  // fields as the scene sets them, before it wakes
  auto* image = dog->AddComponent<nw::Image>();
  auto* ani = dog->AddComponent<LodingAni>();
  ani->spriteatlas = "loading";
  std::vector<std::string> seen;
  // Keeps a name only when it differs from the last one, so the list holds picture changes, not
  // frames.
  auto record = [&] {
    if (seen.empty() || seen.back() != image->sprite.name) seen.push_back(image->sprite.name);
  };
  dog->SetActive(true);
  record();
  // At ten pictures a second each lasts 6 steps, so 66 steps give 11 changes after the first
  // picture: 12 names, ending on 1 again.
  for (int i = 0; i < 66; ++i) {  // 1.1 s
    world.Step(kFrame);
    record();
  }
  const std::vector<std::string> expected = {
      "loading/Loding_inu_1", "loading/Loding_inu_11", "loading/Loding_inu_10",
      "loading/Loding_inu_9", "loading/Loding_inu_8",  "loading/Loding_inu_7",
      "loading/Loding_inu_6", "loading/Loding_inu_5",  "loading/Loding_inu_4",
      "loading/Loding_inu_3", "loading/Loding_inu_2",  "loading/Loding_inu_1"};
  EXPECT_EQ(seen, expected);

  // Switched off and on again, it goes on with the next frame, not from 1.
  dog->SetActive(false);
  Play(world, 1);
  // Read while the dog is off: imageNo already holds the picture due next, which waking must show
  // without a step.
  const int next = ani->imageNo;
  dog->SetActive(true);
  EXPECT_EQ(image->sprite.name, "loading/Loding_inu_" + std::to_string(next));
}

// Stands in for the treasure hunt's controller on the object "Event".
class RetryProbe : public nw::Component {
  NW_COMPONENT_BODY(RetryProbe)
 public:
  int retries = 0;
  void Reflect(nw::Reflector& r) override {
    // Registered under its name, since the panel is never handed a pointer to the probe.
    r.Method("RetryGame", [this] { ++retries; });
  }
};

class LoadingEventTest : public testing::Test {
 protected:
  void SetUp() override {
    panel_ = world_.CreateObject("Loading");
    slider_ = panel_->CreateChild("Slider")->AddComponent<nw::Slider>();
    for (const char* name : {"Box1", "Box2", "Box3"}) boxes_.push_back(panel_->CreateChild(name));
    probe_ = world_.CreateObject("Event")->AddComponent<RetryProbe>();
    // Fields as the scene sets them, before the panel wakes.
    panel_->SetActive(false);
    loading_ = panel_->AddComponent<Loading_Event>();
    loading_->slider = slider_;
    loading_->Box1 = boxes_[0];
    loading_->Box2 = boxes_[1];
    loading_->Box3 = boxes_[2];
    // A leftover value, so that the bar reading 0 later proves waking resets it.
    slider_->SetValue(0.7f);
    panel_->SetActive(true);
  }

  nw::World world_;
  nw::GameObject* panel_ = nullptr;
  nw::Slider* slider_ = nullptr;
  std::vector<nw::GameObject*> boxes_;
  RetryProbe* probe_ = nullptr;
  Loading_Event* loading_ = nullptr;
};

TEST_F(LoadingEventTest, BarFillsOverEightSecondsThenThePanelGoes) {
  EXPECT_FLOAT_EQ(slider_->value(), 0);
  // Halfway through the time the bar is already past half, so the fill is not linear.
  Play(world_, 4);
  EXPECT_GT(slider_->value(), 0.5f);
  EXPECT_LT(slider_->value(), 1);
  EXPECT_TRUE(panel_->activeSelf());
  // Makes 8.05 s in all; the extra 3 frames leave room for the fill to end and the panel to switch
  // off.
  Play(world_, 4.05);
  EXPECT_FLOAT_EQ(slider_->value(), 1);
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(LoadingEventTest, RetrySlidesThePanelInEmptyAndAsksTheHuntToStartAgain) {
  // Lets the first fill finish and switch the panel off before it is reused.
  Play(world_, 8.1);
  panel_->SetActive(true);
  panel_->transform().SetLocalPosition({-200, 0, 0});
  loading_->FilterPanel(true);
  for (nw::GameObject* box : boxes_) EXPECT_FALSE(box->activeSelf());
  EXPECT_FLOAT_EQ(slider_->value(), 0);
  EXPECT_EQ(probe_->retries, 0);
  // The slide must end within 19 frames; the retry is counted only after it, not at the call.
  Play(world_, 0.32);
  EXPECT_FLOAT_EQ(panel_->transform().localPosition().x, 0);
  EXPECT_EQ(probe_->retries, 1);

  loading_->FilterPanel(false);
  Play(world_, 0.32);
  EXPECT_FLOAT_EQ(panel_->transform().localPosition().x, -200);
  EXPECT_FALSE(panel_->activeSelf());
  // Sliding out must not ask for another retry.
  EXPECT_EQ(probe_->retries, 1);
}

}  // namespace

NW_REGISTER_COMPONENT(RetryProbe)
