// Timed sequences and delayed calls: clocks, nesting, and how long they live.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CoreTestSupport.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Coroutine.h"

namespace {

using coretest::LifeRecorder;
using Lines = std::vector<std::string>;

constexpr float kQuarter = 0.25f;  // exact in binary, so deadlines fall on frames exactly

// The parameters are copied into the coroutine's frame, so the wait may come from a temporary.
// `done` is only a pointer and must outlive the sequence.
nw::Co WaitThen(nw::WaitAwaiter wait, int* done) {
  co_await wait;
  ++*done;
}

// framesToFinish counts steps of kQuarter: the sequence must be unfinished one step earlier and
// finished on that step.
struct ClockCase {
  const char* name;
  float timeScale;
  nw::WaitAwaiter wait;
  int framesToFinish;
};

// At half speed a frame adds only 0.125 of game time, so a wait of 1.0 takes 8 frames instead of
// 4. Real-time waits ignore the scale and end even at scale 0.
TEST(Coroutine, WaitsFollowTheirClock) {
  const ClockCase cases[] = {
      {"game-time wait", 1, nw::Wait(1.0), 4},
      {"game-time wait at half speed", 0.5f, nw::Wait(1.0), 8},
      {"real-time wait at half speed", 0.5f, nw::WaitRealtime(1.0), 4},
      {"real-time wait while paused", 0, nw::WaitRealtime(0.5), 2},
      {"zero wait is one frame", 1, nw::Wait(0), 1},
      {"next frame", 1, nw::NextFrame(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nw::World w;
    w.SetTimeScale(c.timeScale);
    auto* host = w.CreateObject("Host")->AddComponent<LifeRecorder>();
    int done = 0;
    host->StartCoroutine(WaitThen(c.wait, &done));
    // Stops one step short. For the one-frame cases it runs no step at all, which checks that
    // StartCoroutine alone does not finish the sequence.
    for (int f = 1; f < c.framesToFinish; ++f) w.Step(kQuarter);
    EXPECT_EQ(done, 0);
    w.Step(kQuarter);
    EXPECT_EQ(done, 1);
  }
  // The journal lives outside the World, so its entries would otherwise carry over into the next
  // test.
  coretest::Journal().clear();
}

// A sequence started during a frame (from Start, Update or a tap) waits at least until the next
// frame, even when its wait is already over.
TEST(Coroutine, StartedDuringAFrameResumesNoSoonerThanTheNext) {
  const struct {
    const char* name;
    nw::WaitAwaiter wait;
  } cases[] = {
      {"next frame", nw::NextFrame()},
      {"zero wait", nw::Wait(0)},
      {"condition already true", nw::WaitUntil([] { return true; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nw::World w;
    auto* host = w.CreateObject("Host")->AddComponent<LifeRecorder>();
    int done = 0;
    long startedIn = -1, doneIn = -1;
    host->hook = [&](const std::string& event) {
      // Only the first Update starts a sequence; without the check on startedIn the later frame
      // would start another and spoil the count.
      if (event != "Update" || startedIn >= 0) return;
      startedIn = w.time().frameCount;
      // The lambda captures nothing and takes what it needs as parameters. The closure is a
      // temporary that is gone after this statement, so captures would dangle once the sequence
      // resumed, while parameters are kept in its frame.
      host->StartCoroutine([](nw::WaitAwaiter wait, int* d, long* at, nw::World* world) -> nw::Co {
        co_await wait;
        ++*d;
        *at = world->time().frameCount;
      }(c.wait, &done, &doneIn, &w));
    };
    w.Step(kQuarter);
    EXPECT_EQ(done, 0);
    w.Step(kQuarter);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneIn, startedIn + 1);
  }
  coretest::Journal().clear();
}

TEST(Coroutine, WaitUntilChecksOncePerFrame) {
  nw::World w;
  auto* host = w.CreateObject("Host")->AddComponent<LifeRecorder>();
  bool open = false;
  int done = 0;
  // The predicate refers to `open` itself, not to a copy, so the change made below is seen at the
  // next check.
  host->StartCoroutine(WaitThen(nw::WaitUntil([&] { return open; }), &done));
  w.Step(kQuarter);
  w.Step(kQuarter);
  EXPECT_EQ(done, 0);
  open = true;
  EXPECT_EQ(done, 0);  // not inside the assignment: at the next frame
  w.Step(kQuarter);
  EXPECT_EQ(done, 1);
  coretest::Journal().clear();
}

nw::Co Inner(Lines* log, nw::World* w) {
  log->push_back("inner start " + std::to_string(w->time().time));
  co_await nw::Wait(0.5);
  log->push_back("inner end " + std::to_string(w->time().time));
}

nw::Co Outer(Lines* log, nw::World* w) {
  log->push_back("outer start");
  // Awaiting another sequence runs it up to its end and then goes on in the same frame, so "inner
  // end" and "outer after inner" carry the same time.
  co_await Inner(log, w);
  log->push_back("outer after inner " + std::to_string(w->time().time));
  co_await nw::Wait(0.25);
  log->push_back("outer end " + std::to_string(w->time().time));
}

// The body runs up to its first wait inside StartCoroutine, hence the start at time 0. The inner
// wait ends on the second step at 0.5 and the outer one on the third at 0.75; the fourth step must
// add nothing.
TEST(Coroutine, NestedSequenceRunsInsideItsCaller) {
  nw::World w;
  auto* host = w.CreateObject("Host")->AddComponent<LifeRecorder>();
  Lines log;
  host->StartCoroutine(Outer(&log, &w));
  for (int i = 0; i < 4; ++i) w.Step(kQuarter);
  EXPECT_EQ(log, (Lines{"outer start", "inner start 0.000000", "inner end 0.500000",
                        "outer after inner 0.500000", "outer end 0.750000"}));
  coretest::Journal().clear();
}

// Something whose destruction shows that a sequence's frame was freed.
struct FrameGuard {
  int* freed;
  ~FrameGuard() { ++*freed; }
};

// Never returns, so its guard can only be destroyed by ending the sequence from outside. `steps`
// is 1 right after the start and grows by one with each 0.25 of game time.
nw::Co GuardedWait(int* freed, int* steps) {
  FrameGuard g{freed};
  while (true) {
    ++*steps;
    co_await nw::Wait(0.25);
  }
}

nw::Co Nesting(int* freed, int* steps) {
  FrameGuard g{freed};
  co_await GuardedWait(freed, steps);
}

// One step at the start and one after the first frame make 2. Activating the object again must not
// revive the sequence, so the count stays there, and `freed` reaches 2 because the outer and the
// inner frame hold a guard each.
TEST(Coroutine, DeactivatingTheObjectEndsItsSequencesForGood) {
  nw::World w;
  auto* host = w.CreateObject("Host")->AddComponent<LifeRecorder>();
  int freed = 0, steps = 0;
  host->StartCoroutine(Nesting(&freed, &steps));
  w.Step(kQuarter);
  EXPECT_EQ(steps, 2);
  host->gameObject().SetActive(false);
  w.Step(kQuarter);
  host->gameObject().SetActive(true);
  w.Step(kQuarter);
  w.Step(kQuarter);
  EXPECT_EQ(steps, 2);
  // Both the sequence and the one it was waiting on are gone, not leaked.
  EXPECT_EQ(freed, 2);
  coretest::Journal().clear();
}

TEST(Coroutine, DisablingOnlyTheComponentKeepsItsSequences) {
  nw::World w;
  auto* host = w.CreateObject("Host")->AddComponent<LifeRecorder>();
  int freed = 0, steps = 0;
  host->StartCoroutine(GuardedWait(&freed, &steps));
  host->SetEnabled(false);
  w.Step(kQuarter);
  w.Step(kQuarter);
  // One step at the start plus one for each of the two frames, although the component was
  // disabled.
  EXPECT_EQ(steps, 3);
  // Starting one on an inactive object does nothing.
  host->gameObject().SetActive(false);
  // 0 is the handle returned when no sequence was started.
  EXPECT_EQ(host->StartCoroutine(GuardedWait(&freed, &steps)), 0u);
  coretest::Journal().clear();
}

TEST(Coroutine, StopCoroutineEndsOnlyThatOne) {
  nw::World w;
  auto* host = w.CreateObject("Host")->AddComponent<LifeRecorder>();
  int freedA = 0, stepsA = 0, freedB = 0, stepsB = 0;
  auto a = host->StartCoroutine(GuardedWait(&freedA, &stepsA));
  host->StartCoroutine(GuardedWait(&freedB, &stepsB));
  host->StopCoroutine(a);
  w.Step(kQuarter);
  // Stopped before any frame, so only the part up to the first wait ran; the other sequence goes
  // on to 2.
  EXPECT_EQ(stepsA, 1);
  EXPECT_EQ(freedA, 1);
  EXPECT_EQ(stepsB, 2);
  host->StopAllCoroutines();
  w.Step(kQuarter);
  EXPECT_EQ(stepsB, 2);
  coretest::Journal().clear();
}

// The sequence switches off its own object while it is running, so its frame has to last until the
// next co_await. The second increment must never be reached.
nw::Co SwitchOffSelf(nw::GameObject* go, int* after) {
  co_await nw::NextFrame();
  go->SetActive(false);
  ++*after;  // the rest of this step still runs
  co_await nw::NextFrame();
  ++*after;
}

nw::Co DestroySelf(nw::World* w, nw::GameObject* go, int* after) {
  co_await nw::NextFrame();
  w->Destroy(go);
  ++*after;
  co_await nw::NextFrame();
  ++*after;
}

// Its own increment comes after the inner sequence returns, which does not happen once the object
// is off.
nw::Co NestedSwitchOff(nw::GameObject* go, int* after) {
  co_await SwitchOffSelf(go, after);
  ++*after;
}

TEST(Coroutine, SequenceThatEndsItsOwnObjectIsSafe) {
  nw::World w;
  int after = 0;
  auto* a = w.CreateObject("A")->AddComponent<LifeRecorder>();
  a->StartCoroutine(SwitchOffSelf(&a->gameObject(), &after));
  auto* b = w.CreateObject("B")->AddComponent<LifeRecorder>();
  b->StartCoroutine(DestroySelf(&w, &b->gameObject(), &after));
  auto* c = w.CreateObject("C")->AddComponent<LifeRecorder>();
  c->StartCoroutine(NestedSwitchOff(&c->gameObject(), &after));
  for (int i = 0; i < 4; ++i) w.Step(kQuarter);
  // One increment each from A, B and the sequence nested in C. The steps after the first give any
  // wrongly surviving sequence the chance to raise the count.
  EXPECT_EQ(after, 3);
  EXPECT_EQ(w.FindByPath("B"), nullptr);
  coretest::Journal().clear();
}

struct Counter : public nw::Component {
  NW_COMPONENT_BODY(CoreTest_Counter)
 public:
  int calls = 0;
  int* total = nullptr;  // also counted here, to read after the component is gone
  void Reflect(nw::Reflector& r) override {
    // Invoke takes a method by name, and this registers the name it can find. The callback holds
    // `this`, so it must not run after the component is destroyed.
    r.Method("Tick", [this] {
      ++calls;
      if (total) ++*total;
    });
  }
};

TEST(Invoke, DelayedCallsLiveWithTheComponentNotItsActivity) {
  nw::World w;
  auto* c = w.CreateObject("Host")->AddComponent<Counter>();
  c->Invoke("Tick", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Tick"));
  EXPECT_TRUE(c->IsInvoking());
  EXPECT_FALSE(c->IsInvoking("Other"));
  // Unlike a sequence, the pending call is kept while the object is inactive, and it runs on the
  // second step, at 0.5.
  c->gameObject().SetActive(false);  // survives deactivation
  w.Step(kQuarter);
  EXPECT_EQ(c->calls, 0);
  w.Step(kQuarter);
  EXPECT_EQ(c->calls, 1);
  EXPECT_FALSE(c->IsInvoking("Tick"));

  c->Invoke("Tick", 0.25f);
  w.Destroy(&c->gameObject());
  // Destroy takes effect at the end of a frame, so `c` is still valid here and the Ref can be
  // taken; after the step it must read as empty.
  nw::Ref<Counter> ref(c);
  w.Step(kQuarter);  // destroyed at the end of the frame, after the call was due
  EXPECT_FALSE(ref);

  int total = 0;
  auto* d = w.CreateObject("Other")->AddComponent<Counter>();
  d->total = &total;
  d->Invoke("Tick", 0.5f);
  w.Destroy(&d->gameObject());
  w.Step(kQuarter);
  w.Step(kQuarter);  // due now, but the component went at the end of the last frame
  w.Step(kQuarter);
  // The component is gone by now, so the count is read from the local `total` and not through `d`.
  EXPECT_EQ(total, 0);
}

TEST(Invoke, RepeatingAndCancelling) {
  nw::World w;
  auto* c = w.CreateObject("Host")->AddComponent<Counter>();
  c->InvokeRepeating("Tick", 0.5f, 0.25f);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    w.Step(kQuarter);
    seen.push_back(c->calls);
  }
  // The first call comes at 0.5, on the second step, and then one follows on each step of 0.25.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  c->CancelInvoke("Tick");
  EXPECT_FALSE(c->IsInvoking());
  w.Step(kQuarter);
  EXPECT_EQ(c->calls, 4);

  c->InvokeRepeating("Tick", 0, 1);
  c->Invoke("Tick", 2);
  // Without a name it drops both the repeating and the single call. The repeating one had no
  // delay, so had it survived, the step below would raise the count past 4.
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking("Tick"));
  w.Step(kQuarter);
  EXPECT_EQ(c->calls, 4);
}

TEST(Invoke, RunsOnGameTimeAndWarnsAboutUnknownMethods) {
  nw::World w;
  w.SetTimeScale(0.5f);
  auto* c = w.CreateObject("Host")->AddComponent<Counter>();
  // At half speed a step adds 0.125 of game time, so a delay of 0.25 takes two steps.
  c->Invoke("Tick", 0.25f);
  w.Step(kQuarter);
  EXPECT_EQ(c->calls, 0);
  w.Step(kQuarter);
  EXPECT_EQ(c->calls, 1);

  // The capture opens before Invoke and is read after the step, so it catches the warning
  // whichever of the two logs it.
  nw::LogCapture log;
  c->Invoke("Missing", 0);
  w.Step(kQuarter);
  EXPECT_TRUE(log.Contains("Missing"));
}

}  // namespace
