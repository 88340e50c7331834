/*
 * Checks how many particles an emitter has alive, how they look and when it stops. The tests set
 * up an emitter, call Play and step the world at 1/60 s, then compare particleCount with the child
 * objects that draw the particles. A burst is born inside Play itself, before any step, while the
 * rate adds particles as time passes. Most emitters are built in code with play on awake off; the
 * canvas test loads one from scene text.
 */
#include "platform/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/CoreTestSupport.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace {

class ParticleSystemTest : public testing::Test {
 protected:
  // An emitter set up in code; it plays on awake only when asked.
  nw::ParticleSystem* Emitter(bool playOnAwake = false) {
    auto* go = world_.CreateObject("Fx");
    // The object is inactive while the component is added and set up. Since play on awake is the
    // default, adding it to an active object could start it before these values are in place.
    go->SetActive(false);
    auto* p = go->AddComponent<nw::ParticleSystem>();
    p->playOnAwake = playOnAwake;
    p->rate = 0;
    p->lifetime = 1;
    go->SetActive(true);
    return p;
  }
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world_.Step(1 / 60.0f);
  }
  static int ActiveChildren(const nw::ParticleSystem& p) {
    int n = 0;
    for (auto& c : p.gameObject().children()) n += c->activeSelf();
    return n;
  }

  nw::World world_;
};

TEST_F(ParticleSystemTest, BurstAndRateNeverExceedTheCap) {
  const struct {
    int burst, cap;
    int expected;
  } cases[] = {{10, 64, 10}, {200, 64, 64}, {5, 3, 3}, {5, 0, 0}, {1000, 1000, 256}};
  // The expected count is the smallest of the burst, the cap and kMaxParticlesLimit: 200 with cap
  // 64 gives 64, and 1000 with cap 1000 gives 256.
  for (const auto& c : cases) {
    auto* p = Emitter();
    p->burst = c.burst;
    p->maxParticles = c.cap;
    // Over the 0.2 s below this asks for about 100 more births, enough to press against the
    // smaller caps.
    p->rate = 500;
    p->Play();
    EXPECT_EQ(p->particleCount(), c.expected) << c.burst << "/" << c.cap;
    Play(0.2);
    EXPECT_LE(p->particleCount(), std::min(c.cap, nw::ParticleSystem::kMaxParticlesLimit));
    EXPECT_EQ(ActiveChildren(*p), p->particleCount()) << "one drawn object per live particle";
    EXPECT_LE(static_cast<int>(p->gameObject().children().size()),
              std::min(c.cap, nw::ParticleSystem::kMaxParticlesLimit))
        << "dead particles' objects are reused";
    world_.Destroy(&p->gameObject());
  }
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeAndParticlesAreDrawnSprites) {
  auto* p = Emitter();
  p->rate = 10;
  p->lifetime = 10;
  p->sprite = {"art/fx/star"};
  p->sortingOrder = 5;
  p->Play();
  Play(1);
  // Ten a second for one second is ten births, but the summed step times may fall just short of
  // the last one, so nine passes too. A lifetime of 10 s rules out deaths.
  EXPECT_GE(p->particleCount(), 9);
  EXPECT_LE(p->particleCount(), 10);
  auto* s = p->gameObject().children().front()->GetComponent<nw::SpriteRenderer>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sprite.name, "art/fx/star");
  EXPECT_EQ(s->sortingOrder, 5);
  EXPECT_FALSE(s->raycastTarget);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesDieOrClearsThem) {
  auto* p = Emitter();
  p->burst = 8;
  p->rate = 20;
  p->lifetime = 0.5f;
  p->Play();
  Play(0.2);
  int alive = p->particleCount();
  // The burst gives 8 and the rate about 4 more in 0.2 s; more than 8 shows that both sources
  // work.
  ASSERT_GT(alive, 8);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  // 0.3 s after Play the burst is still within its 0.5 s life. The longer run below reaches 0.8 s,
  // past the end of particles born as late as 0.2 s.
  Play(0.1);
  EXPECT_LE(p->particleCount(), alive) << "no births after Stop";
  EXPECT_GT(p->particleCount(), 0) << "live ones finish their lives";
  Play(0.5);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_EQ(ActiveChildren(*p), 0);

  p->Play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 8);
  // With true the live particles go at once, with no step in between.
  p->Stop(true);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_EQ(ActiveChildren(*p), 0);
}

TEST_F(ParticleSystemTest, OneCycleWithoutLoopEndsByItself) {
  auto* p = Emitter();
  p->loop = false;
  p->duration = 1;
  p->rate = 10;
  p->burst = 2;
  p->lifetime = 0.5f;
  p->Play();
  Play(0.9);
  EXPECT_TRUE(p->isEmitting());
  // 1.1 s is past the 1 s cycle, but particles born near its end live until about 1.5 s. At 1.6 s
  // they are gone and playing ends.
  Play(0.2);
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying()) << "still playing while its last particles live";
  Play(0.5);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);

  // A looping emitter bursts again at each cycle.
  auto* q = Emitter();
  q->duration = 0.5f;
  q->burst = 4;
  q->lifetime = 0.3f;
  q->Play();
  // The first burst died at 0.3 s. At 0.6 s the burst of the second cycle, born at 0.5 s, is
  // alive, so the count is 4 again.
  Play(0.4);
  EXPECT_EQ(q->particleCount(), 0);
  Play(0.2);
  EXPECT_EQ(q->particleCount(), 4);
}

TEST_F(ParticleSystemTest, MovesFadesAndFallsAndASeedReplaysExactly) {
  auto run = [](uint64_t seed) {
    nw::World w;
    // Each run has its own world, seeded before the emitter exists, so equal seeds start from
    // equal random states.
    w.random().Seed(seed);
    auto* p = w.CreateObject("Fx")->AddComponent<nw::ParticleSystem>();
    // The component was added to an active object and may already be playing with default values;
    // this clears it before the setup.
    p->Stop(true);
    p->rate = 0;
    p->burst = 5;
    p->startSpeed = {1, 3};
    p->spread = 90;
    p->gravity = 20;
    p->lifetime = 2;
    p->startColor = {1, 1, 1, 1};
    p->endColor = {1, 0, 0, 0};
    p->startSize = 0.2f;
    p->endSize = 0.6f;
    p->Play();
    std::vector<nw::Vec3> first;
    for (auto& c : p->gameObject().children()) first.push_back(c->transform().localPosition());
    // One second is half of the 2 s lifetime, so alpha is halfway from 1 to 0 and size halfway
    // from 0.2 to 0.6, which is 0.4.
    for (int i = 0; i < 60; ++i) w.Step(1 / 60.0f);
    std::vector<nw::Vec3> out;
    for (auto& c : p->gameObject().children()) {
      out.push_back(c->transform().localPosition());
      auto* s = c->GetComponent<nw::SpriteRenderer>();
      EXPECT_NEAR(s->color.a, 0.5f, 0.02f);
      EXPECT_NEAR(s->size.x, 0.4f, 0.01f);
    }
    for (const nw::Vec3& v : first) EXPECT_FLOAT_EQ(v.y, 0);
    return out;
  };
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Even a particle shot straight up at 3 ends near 3 - 0.5 * 20 = -7.
  for (const nw::Vec3& v : a) EXPECT_LT(v.y, 0) << "gravity 20 beats a start speed of 3 in 1 s";
}

TEST_F(ParticleSystemTest, UnderACanvasParticlesAreImagesThatTakeNoTaps) {
  ASSERT_TRUE(coretest::AddFromText(world_, R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Sparkle
        rect: {size: [100, 100]}
        components:
          - {type: ParticleSystem, burst: 3, rate: 0, startSize: 12, endSize: 12, startSpeed: [0, 0]}
)"));
  auto* p = world_.Find("Canvas/Sparkle")->GetComponent<nw::ParticleSystem>();
  EXPECT_TRUE(p->isPlaying()) << "plays on awake by default";
  ASSERT_EQ(p->particleCount(), 3);
  auto& child = *p->gameObject().children().front();
  auto* img = child.GetComponent<nw::Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_FALSE(img->raycastTarget);
  // Start and end size are both 12, so the expected size does not depend on the particle's age.
  EXPECT_EQ(child.transform().sizeDelta(), nw::Vec2(12, 12));

  // Deactivating the object drops the live particles at once; no step runs before the check.
  world_.Find("Canvas/Sparkle")->SetActive(false);
  EXPECT_EQ(p->particleCount(), 0);
}

}  // namespace
