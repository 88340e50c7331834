// Tweens and sequences: easing values, timing, loops, control and rounding.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace {

// Each test builds a world, starts tweens on local variables or scene objects, steps the world by
// hand and compares what the tweens wrote with a table worked out beforehand. The tween factories
// take no world, so a test creates its TweenWorld first, then makes tweens and expects stepping
// that world to move them. Tweens write through references into the test's own locals, which
// therefore have to outlive the stepping. Because times and most values are multiples of a
// quarter, many checks compare floats for exact equality; a different frame length would break
// those tables.
constexpr float kQuarter = 0.25f;  // exact in binary: tween times land on frames exactly

// A float the tweens write to, in a world whose frames are a quarter second.
struct TweenWorld {
  nw::World world;
  // Steps whole frames until the requested time is covered: Run(0.5f) makes two steps, and a
  // length between frames rounds up, so 0.3 also makes two. The small slack keeps a length a hair
  // above a multiple of a quarter from costing an extra frame.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += kQuarter) world.Step(kQuarter);
  }
};

// v is captured by reference in both the getter and the setter, so it must stay alive and in place
// for as long as the tween may be stepped. No ease is set here, which leaves the library's default
// in force; Linear below is for tests that need proportional values.
nw::Tween Float(float& v, float end, float duration) {
  return nw::DOFloat([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
}
nw::Tween Linear(float& v, float end, float duration) {
  return Float(v, end, duration).SetEase(nw::Ease::Linear);
}

struct EaseCase {
  const char* name;
  nw::Ease ease;
  float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

TEST(Tween, EasingCurves) {
  const EaseCase cases[] = {
      {"Linear", nw::Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
      {"OutQuad", nw::Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
      {"InQuart", nw::Ease::InQuart, {0, 0.00390625f, 0.0625f, 0.3164062f, 1}},
      {"InQuint", nw::Ease::InQuint, {0, 0.0009765625f, 0.03125f, 0.2373047f, 1}},
      {"OutQuint", nw::Ease::OutQuint, {0, 0.7626953f, 0.96875f, 0.9990234f, 1}},
      {"OutCirc", nw::Ease::OutCirc, {0, 0.6614378f, 0.8660254f, 0.9682458f, 1}},
      {"InExpo", nw::Ease::InExpo, {0, 0.005524272f, 0.03125f, 0.1767767f, 1}},
      {"OutExpo", nw::Ease::OutExpo, {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
      {"OutSine", nw::Ease::OutSine, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
      {"InOutSine", nw::Ease::InOutSine, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
      {"InBack", nw::Ease::InBack, {0, -0.06413656f, -0.0876975f, 0.1825903f, 1}},
      {"OutBack", nw::Ease::OutBack, {0, 0.8174097f, 1.087697f, 1.064137f, 1}},
      {"InOutBack", nw::Ease::InOutBack, {0, -0.09968184f, 0.5f, 1.099682f, 1}},
  };
  // The table's middle values can be checked by hand: OutQuad at 0.25 is 1 - 0.75² = 0.4375. The
  // back curves leave the 0 to 1 range on purpose, and OutBack mirrors InBack: 1.064137 at 0.75 is
  // 1 minus the -0.064137 that InBack has at 0.25.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nw::Ease parsed{};
    // A fatal check, because comparing parsed after a failed parse would say nothing about the
    // name.
    ASSERT_TRUE(nw::ParseEase(c.name, parsed));
    EXPECT_EQ(parsed, c.ease);
    // The tolerance covers table values rounded to about seven digits, but it still demands pinned
    // ends. The plain InExpo formula 2^(10(t-1)) gives about 0.00098 at t = 0, far outside 2e-6,
    // so an exact 0 is required there, and likewise an exact 1 for OutExpo at t = 1.
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(nw::Evaluate(c.ease, 0.25f * static_cast<float>(i)), c.at[i], 2e-6f) << "t " << i;
  }
  nw::Ease unused{};
  // The name starts with the valid "OutBack", so a parser that matched only a prefix would wrongly
  // accept it.
  EXPECT_FALSE(nw::ParseEase("OutBackwards", unused));
}

// Halfway, OutQuad gives 1 - 0.5² = 0.75. If the sequence eased its own playhead the same way, the
// linear child would read 0.75 instead of 0.5 and the default child 0.9375, so the two children
// together show that the sequence itself adds no easing.
TEST(Tween, DefaultEaseIsOutQuadAndSequencesRunLinearly) {
  TweenWorld w;
  float single = 0, child = 0, linearChild = 0;
  // The returned handle is dropped at once and the tween still plays: a handle controls a tween
  // but does not keep it alive.
  Float(single, 1, 1);
  nw::DOSequence().Append(Float(child, 1, 1));
  nw::DOSequence().Append(Linear(linearChild, 1, 1));
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(single, 0.75f);
  EXPECT_FLOAT_EQ(child, 0.75f);  // the child keeps its own ease
  EXPECT_FLOAT_EQ(linearChild, 0.5f);
}

// The getter must be called when the delay runs out, not when the tween is made. At 0.75 s the
// tween is a quarter in: from 4 that gives 4 + 6 × 0.25 = 5.5, while a start value captured at
// creation would give 2.5.
TEST(Tween, StartValueIsReadWhenTheDelayEnds) {
  TweenWorld w;
  float x = 0;
  Linear(x, 10, 1).SetDelay(0.5f);
  w.Run(0.25f);
  EXPECT_EQ(x, 0);
  x = 4;  // moved by something else during the delay
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(x, 5.5f);  // a quarter of the way from 4 to 10
}

TEST(Tween, FromJumpsAtOnceAndReturns) {
  TweenWorld w;
  float x = 2;
  // From swaps the ends: the value x has now, 2, becomes the goal, and 10 is written immediately,
  // without waiting for a frame or for the delay. After the half second of delay the tween runs
  // from 10 back to 2, so it passes 6 halfway.
  Linear(x, 10, 1).SetDelay(0.5f).From();
  EXPECT_EQ(x, 10);
  w.Run(0.5f);
  EXPECT_EQ(x, 10);
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(x, 6);
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(x, 2);
}

// One looping tween from 0 to 8 over a second, so each quarter second moves the value by 2. The
// number of entries in every250ms also decides how many frames the test runs; for a completing
// case it must reach at least to the end of the last loop.
struct LoopCase {
  const char* name;
  int loops;
  nw::LoopType type;
  std::vector<float> every250ms;  // value after each quarter second
  bool completes;
};

// The frame that lands on a loop boundary already belongs to the next loop: a restarting tween
// shows 0 at 1 s, not 8. Only the last loop keeps its end value, which is why "restart twice"
// reads 8 at 2 s and still 8 a frame later. A yoyo with an even number of loops finishes back at
// its start.
TEST(Tween, Loops) {
  using LT = nw::LoopType;
  const LoopCase cases[] = {
      {"restart twice", 2, LT::Restart, {2, 4, 6, 0, 2, 4, 6, 8, 8}, true},
      {"yoyo twice", 2, LT::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 0}, true},
      {"yoyo three times", 3, LT::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 2, 4, 6, 8}, true},
      {"endless restart", -1, LT::Restart, {2, 4, 6, 0, 2, 4, 6, 0, 2, 4, 6, 0}, false},
      {"endless yoyo", -1, LT::Yoyo, {2, 4, 6, 8, 6, 4, 2, 0, 2, 4, 6, 8}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TweenWorld w;
    float x = 0;
    int steps = 0, completions = 0;
    auto t = Linear(x, 8, 1).SetLoops(c.loops, c.type);
    t.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completions; });
    std::vector<float> seen;
    for (size_t i = 0; i < c.every250ms.size(); ++i) {
      w.world.Step(kQuarter);
      seen.push_back(x);
    }
    // Exact comparison works since 8 times a multiple of a quarter has no rounding error.
    EXPECT_EQ(seen, c.every250ms);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(t.IsActive(), !c.completes);
    // The step callback fires at the end of the last loop too, so its count equals the loop count.
    // Endless cases have -1 there, which is no count to compare with.
    if (c.completes) {
      EXPECT_EQ(steps, c.loops);
    }
  }
}

TEST(Tween, SequencePlacesEachPartExactly) {
  TweenWorld w;
  float a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  std::vector<std::string> calls;
  // Two positions matter while building. Append works at the end of the sequence, and Join at the
  // start of whatever was added last. Insert changes only the second one here: f joins e at 0.25,
  // although d, appended before e, starts at 1.5.
  auto s = nw::DOSequence();
  s.Append(Linear(a, 1, 1))      // 0 .. 1
      .Join(Linear(b, 1, 0.5f))  // with a: 0 .. 0.5
      .AppendInterval(0.5f)      // 1 .. 1.5
      .Join(Linear(c, 1, 0.5f))  // with the interval: 1 .. 1.5
      .AppendCallback([&] { calls.push_back("one " + std::to_string(w.world.time().time)); })
      .Append(Linear(d, 1, 0.5f))         // 1.5 .. 2
      .Insert(0.25f, Linear(e, 1, 0.5f))  // 0.25 .. 0.75
      .Join(Linear(f, 1, 0.25f))          // with the insert: 0.25 .. 0.5
      .InsertCallback(2.5f, [&] { calls.push_back("two " + std::to_string(w.world.time().time)); })
      .OnComplete([&] { calls.push_back("done"); });
  // The last tween ends at 2, but the callback inserted at 2.5 lengthens the sequence, so it is
  // still running after the eight rows below.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  struct Row {
    float a, b, c, d, e, f;
  };
  const Row expected[] = {
      {0.25f, 0.5f, 0, 0, 0, 0},  // 0.25
      {0.5f, 1, 0, 0, 0.5f, 1},   // 0.5
      {0.75f, 1, 0, 0, 1, 1},     // 0.75
      {1, 1, 0, 0, 1, 1},         // 1
      {1, 1, 0.5f, 0, 1, 1},      // 1.25
      {1, 1, 1, 0, 1, 1},         // 1.5
      {1, 1, 1, 0.5f, 1, 1},      // 1.75
      {1, 1, 1, 1, 1, 1},         // 2
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("time " + std::to_string(0.25 * static_cast<double>(i + 1)));
    w.world.Step(kQuarter);
    const Row& r = expected[i];
    EXPECT_FLOAT_EQ(a, r.a);
    EXPECT_FLOAT_EQ(b, r.b);
    EXPECT_FLOAT_EQ(c, r.c);
    EXPECT_FLOAT_EQ(d, r.d);
    EXPECT_FLOAT_EQ(e, r.e);
    EXPECT_FLOAT_EQ(f, r.f);
  }
  // At 2 s only the first callback has run. The text holds the world time at which it fired, with
  // the six decimals std::to_string prints, so a callback a frame early or late changes the
  // string.
  EXPECT_EQ(calls, (std::vector<std::string>{"one 1.500000"}));
  w.Run(0.5f);
  // The callback at 2.5 and the completion fall on the same frame, and the order is part of the
  // check: callbacks inside the sequence run before OnComplete.
  EXPECT_EQ(calls, (std::vector<std::string>{"one 1.500000", "two 2.500000", "done"}));
  EXPECT_FALSE(s.IsActive());
}

// Join places its tween where the last thing added to the sequence starts, whatever it was (a
// delayed tween starts when its delay is over).
TEST(Tween, JoinStartsWithTheLastThingAdded) {
  // A case's build step adds one or more things after the filler, and the tween joined afterwards
  // reveals where the sequence placed it. Prepending moves the join point to 0, even when
  // something was appended just before.
  struct Case {
    const char* name;
    std::function<void(nw::Sequence&, float&)> build;  // after a 2 s part from 0
    float joinedStart;
  };
  const Case cases[] = {
      {"a tween appended", [](nw::Sequence& s, float& x) { s.Append(Linear(x, 1, 0.5f)); }, 2},
      {"a tween inserted", [](nw::Sequence& s, float& x) { s.Insert(0.5f, Linear(x, 1, 1)); },
       0.5f},
      {"a delayed tween appended",
       [](nw::Sequence& s, float& x) { s.Append(Linear(x, 1, 0.5f).SetDelay(0.5f)); }, 2.5f},
      {"a delayed tween inserted",
       [](nw::Sequence& s, float& x) { s.Insert(0.5f, Linear(x, 1, 1).SetDelay(0.25f)); }, 0.75f},
      {"an interval appended", [](nw::Sequence& s, float&) { s.AppendInterval(1); }, 2},
      {"a callback appended", [](nw::Sequence& s, float&) { s.AppendCallback([] {}); }, 2},
      {"a callback inserted", [](nw::Sequence& s, float&) { s.InsertCallback(0.75f, [] {}); },
       0.75f},
      {"an interval prepended after an append",
       [](nw::Sequence& s, float& x) { s.Append(Linear(x, 1, 0.5f)).PrependInterval(0.5f); }, 0},
      {"a tween prepended", [](nw::Sequence& s, float& x) { s.Prepend(Linear(x, 1, 0.5f)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenWorld w;
    float filler = 0, other = 0, joined = 0;
    auto s = nw::DOSequence();
    s.Append(Linear(filler, 1, 2));
    c.build(s, other);
    s.Join(Linear(joined, 1, 0.5f));
    // Negative means not started yet, since 0 is a valid start. If the joined tween never moves
    // within the 16 frames, the -1 remains and fails the comparison.
    float started = -1;
    for (int frame = 1; frame <= 16 && started < 0; ++frame) {
      w.world.Step(kQuarter);
      // Works back from the first visible progress to the start time. The joined tween is linear
      // over 0.5 s, so joined × 0.5 is the time it has played: for a start at 2, frame 9 is at
      // 2.25 with joined at 0.5, giving 2.25 - 0.25 = 2.
      if (joined > 0) started = kQuarter * static_cast<float>(frame) - joined * 0.5f;
    }
    EXPECT_FLOAT_EQ(started, c.joinedStart);
  }
}

// Samples of two parts played one after the other, one second each. The list must cover the whole
// play, since the sequence is expected to be over after the last entry: 8 entries for two loops of
// 2 s, 12 when each loop also has a 1 s delay.
struct SeqLoopCase {
  const char* name;
  int loops;
  nw::LoopType type;
  float delay;
  std::vector<std::pair<float, float>> everyHalfSecond;  // (x, y)
};

// As with single tweens, a restart boundary shows the rewound state, (0, 0) at 2 s, and only the
// last loop ends on (1, 1). With a delay, each loop takes 3 s: the parts are rewound at 3 s and
// then stand still until 4 s, unlike a single tween, whose delay is not repeated.
TEST(Tween, SequenceLoops) {
  using LT = nw::LoopType;
  const SeqLoopCase cases[] = {
      {"restart rewinds every part each loop",
       2,
       LT::Restart,
       0,
       {{0.5f, 0}, {1, 0}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}}},
      {"yoyo plays the odd loops backwards",
       2,
       LT::Yoyo,
       0,
       {{0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {1, 0.5f}, {1, 0}, {0.5f, 0}, {0, 0}}},
      {"a sequence's delay comes back every loop",
       2,
       LT::Restart,
       1,
       {{0, 0},
        {0, 0},
        {0.5f, 0},
        {1, 0},
        {1, 0.5f},
        {0, 0},
        {0, 0},
        {0, 0},
        {0.5f, 0},
        {1, 0},
        {1, 0.5f},
        {1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TweenWorld w;
    float x = 0, y = 0;
    auto s = nw::DOSequence();
    s.Append(Linear(x, 1, 1)).Append(Linear(y, 1, 1)).SetLoops(c.loops, c.type).SetDelay(c.delay);
    std::vector<std::pair<float, float>> seen;
    for (size_t i = 0; i < c.everyHalfSecond.size(); ++i) {
      w.Run(0.5f);
      seen.emplace_back(x, y);
    }
    EXPECT_EQ(seen, c.everyHalfSecond);
    EXPECT_FALSE(s.IsActive());
  }
}

// Two parts that move the same value, as an endless turn made of two half turns.
TEST(Tween, SequencePartsOnOneValueTakeTurnsInEveryLoop) {
  TweenWorld w;
  float x = 0;
  auto s = nw::DOSequence();
  // The second part reads its start value, 1, when its turn comes. At each loop boundary x must be
  // back at 0, the first part's start; if the second part's start were the last one written during
  // the rewind, x would show 1 there. SetLoops without a type restarts.
  s.Append(Linear(x, 1, 1)).Append(Linear(x, 2, 1)).SetLoops(3);
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    w.Run(0.5f);
    seen.push_back(x);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 1.5f, 0, 0.5f, 1, 1.5f, 0, 0.5f, 1, 1.5f, 2}));
}

TEST(Tween, DelayOfASingleTweenHappensOnce) {
  TweenWorld w;
  float x = 0;
  // One second of delay plus two loops of one second make 3 s, exactly the six samples. Were the
  // delay repeated, the fifth sample would still be 0 and the tween would be active at the end.
  auto t = Linear(x, 1, 1).SetDelay(1).SetLoops(2);
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    w.Run(0.5f);
    seen.push_back(x);
  }
  EXPECT_EQ(seen, (std::vector<float>{0, 0, 0.5f, 0, 0.5f, 1}));
  EXPECT_FALSE(t.IsActive());
}

TEST(Tween, KillCompletePauseRestart) {
  TweenWorld w;
  float x = 0;
  int completed = 0, killed = 0;
  // All tweens passed through here share the same two counters, so the expected numbers add up
  // over the test: completed goes from 0 to 1 with Kill(true) and to 2 with Complete.
  auto counted = [&](nw::Tween t) {
    t.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    return t;
  };

  auto k = counted(Linear(x, 8, 1));
  w.Run(0.5f);
  k.Kill();
  w.Run(0.5f);
  EXPECT_EQ(x, 4);  // stays where it was
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(k.IsActive());

  x = 0;
  auto kc = counted(Linear(x, 8, 1));
  w.Run(0.25f);
  // Killing with true first jumps to the end value and runs OnComplete; the plain Kill above does
  // neither.
  kc.Kill(true);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(completed, 1);

  x = 0;
  auto c = counted(Linear(x, 8, 1).SetLoops(3));
  // Completes before a single frame has run, skipping all three loops. They restart, so the final
  // value is the end value 8.
  c.Complete();
  EXPECT_EQ(x, 8);
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(c.IsActive());  // killed once complete

  x = 0;
  auto p = Linear(x, 8, 1);
  w.Run(0.25f);
  p.Pause();
  w.Run(1);
  EXPECT_EQ(x, 2);
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  // Paused time is not made up: the tween goes on from 2 and reaches 4 after another quarter
  // second, despite the full second stepped in between.
  w.Run(0.25f);
  EXPECT_EQ(x, 4);
  // The start value is written back at once, before any frame, and the tween then plays without
  // another call to Play.
  p.Restart();
  EXPECT_EQ(x, 0);
  w.Run(0.25f);
  EXPECT_EQ(x, 2);

  // Completing a sequence runs its remaining callbacks once.
  int calls = 0;
  auto s = nw::DOSequence();
  s.AppendInterval(1).AppendCallback([&] { ++calls; }).AppendInterval(1).AppendCallback([&] {
    ++calls;
  });
  w.Run(0.25f);
  s.Complete();
  EXPECT_EQ(calls, 2);
  // Stepping past both callback times, 1 and 2, shows that the completed sequence does not fire
  // them again.
  w.Run(2);
  EXPECT_EQ(calls, 2);
}

TEST(Tween, NestedSequencesRestartAndRealTime) {
  TweenWorld w;
  float x = 0, y = 0, z = 0;
  auto inner = nw::DOSequence();
  inner.Append(Linear(x, 1, 1)).Append(Linear(y, 1, 1));
  auto outer = nw::DOSequence();
  outer.AppendInterval(1).Append(inner).SetLoops(2);
  // The duration counts the loops: an interval of 1 plus the inner sequence's 2 makes 3 per loop,
  // times two. At 2.5 s the inner one is therefore 1.5 s in, with x done and y halfway.
  EXPECT_FLOAT_EQ(outer.Duration(), 6);
  w.Run(2.5f);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(1.0f, 0.5f));
  w.Run(1);  // second loop: the inner one is rewound, then waits out the interval
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0.0f, 0.0f));
  // Now at 5 s, which is 2 s into the second loop and 1 s into the inner sequence: x has just
  // finished and y is about to start.
  w.Run(1.5f);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(1.0f, 0.0f));
  // Restarting the outer sequence in its second loop rewinds the parts of the inner one
  // immediately as well.
  outer.Restart();
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0.0f, 0.0f));
  w.Run(1.5f);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0.5f, 0.0f));

  // Real-time tweens play on while the game is paused.
  w.world.SetTimeScale(0);
  Linear(z, 1, 1).SetUpdate(true);
  // The counterpart without SetUpdate(true): with the time scale at 0 it must not move, although
  // the same frames are stepped.
  float paused = 0;
  Linear(paused, 1, 1);
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(z, 0.5f);
  EXPECT_EQ(paused, 0);
}

TEST(Tween, KillByTarget) {
  TweenWorld w;
  auto* go = w.world.CreateObject("Box");
  nw::Transform& t = go->transform();
  nw::DOLocalMoveX(t, 10, 1);
  nw::DOScale(t, 2, 1);
  w.Run(0.5f);
  // The address of the transform identifies the tweens made on it, and the result is the number
  // killed: the move and the scale, though they drive different properties.
  EXPECT_EQ(nw::DOKill(&t), 2);
  float x = t.localPosition().x;
  w.Run(1);
  EXPECT_EQ(t.localPosition().x, x);
  EXPECT_EQ(w.world.tweens().ActiveCount(), 0);

  nw::DOLocalMoveY(t, 5, 1);
  // With true the tween is brought to its end value before it goes, so y is 5 without any frame
  // having been stepped.
  EXPECT_EQ(nw::DOKill(&t, true), 1);
  EXPECT_EQ(t.localPosition().y, 5);
}

struct RoundCase {
  int from, to;
  float seconds;  // into a one-second linear tween
  int expected;
};

// Exact halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4, and -2.5 becomes -2.
// Rounding halves up would give 3 for the first, and truncating would give 3 for both 3.5 and
// 3.75.
TEST(Tween, WholeNumbersRoundHalfToEven) {
  const RoundCase cases[] = {
      {0, 5, 0.5f, 2},    // 2.5
      {0, 7, 0.5f, 4},    // 3.5
      {0, -5, 0.5f, -2},  // -2.5
      {10, 5, 0.5f, 8},   // 7.5
      {0, 5, 0.25f, 1},   // 1.25
      {0, 5, 0.75f, 4},   // 3.75
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    TweenWorld w;
    int v = c.from;
    nw::DOInt([&] { return v; }, [&](int x) { v = x; }, c.to, 1).SetEase(nw::Ease::Linear);
    w.Run(c.seconds);
    EXPECT_EQ(v, c.expected);
  }
}

TEST(Tween, TypingRevealsRoundedCountsAndSkipsTags) {
  struct Case {
    const char* name;
    const char* text;
    bool linear;
    // Expected visibleChars after each quarter second, where -1 means the whole text is shown. It
    // appears as soon as the rounded count reaches the full length: with the default ease 4.6875
    // rounds to 5, so that already happens at 0.75 s.
    std::vector<int> everyQuarter;
  };
  const Case cases[] = {
      // 5 × t: 1.25, 2.5, 3.75 → 1, 2, 4
      {"linear", "あいうえお", true, {1, 2, 4, -1}},
      // 5 × OutQuad(t): 2.1875, 3.75, 4.6875 → 2, 4, 5 (all shown)
      {"default ease", "あいうえお", false, {2, 4, -1, -1}},
      {"tags do not count", "<color=#FF0000>あい</color>うえお", true, {1, 2, 4, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TweenWorld w;
    auto* text = w.world.CreateObject("Label")->AddComponent<nw::Text>();
    text->SetText("前の行");
    auto t = nw::DOText(*text, c.text, 1);
    if (c.linear) t.SetEase(nw::Ease::Linear);
    std::vector<int> seen;
    for (size_t i = 0; i < c.everyQuarter.size(); ++i) {
      w.world.Step(kQuarter);
      seen.push_back(text->visibleChars);
      // The full new string, tags included, replaces the old one from the first frame; only the
      // visible count grows. The count is in characters, not in UTF-8 bytes, of which these
      // characters take three each.
      EXPECT_EQ(text->text, c.text);
    }
    EXPECT_EQ(seen, c.everyQuarter);
  }
}

// Fast reduces the difference to the shorter turn and adds it to the start angle: 350 to 10 is
// -340, which becomes +20 and ends at 370. The angle read back is not wrapped, so the expected
// ends may be negative or above 360. FastBeyond360 uses the difference as given, here two full
// turns.
TEST(Tween, RotationTakesTheShortWayButHalfTurnsGoForward) {
  struct Case {
    float from, to;
    nw::RotateMode mode;
    float half, end;  // angle halfway and at the end
  };
  const Case cases[] = {
      {180, 360, nw::RotateMode::Fast, 270, 360},  // the light rays: all the way round
      {0, 180, nw::RotateMode::Fast, 90, 180},
      {350, 10, nw::RotateMode::Fast, 360, 370},  // 20 degrees forward, not 340 back
      {10, 350, nw::RotateMode::Fast, 0, -10},
      {0, 720, nw::RotateMode::FastBeyond360, 360, 720},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    TweenWorld w;
    nw::Transform& t = w.world.CreateObject("Rays")->transform();
    t.SetLocalEulerZ(c.from);
    nw::DOLocalRotateZ(t, c.to, 1, c.mode).SetEase(nw::Ease::Linear);
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(t.localEulerZ(), c.half);
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(t.localEulerZ(), c.end);
  }
}

TEST(Tween, DestroyedTargetEndsTheTweenSilently) {
  TweenWorld w;
  auto* go = w.world.CreateObject("Box");
  auto* image = go->AddComponent<nw::Image>();
  auto* text = go->AddComponent<nw::Text>();
  auto* other = w.world.CreateObject("Other");
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  // Counts both callbacks, so the zero expected below covers OnKill as well: losing the target is
  // not reported as a kill.
  auto move = nw::DOLocalMoveX(go->transform(), 10, 1).OnComplete(count).OnKill(count);
  auto fade = nw::DOFade(*image, 0, 1).OnComplete(count);
  auto type = nw::DOText(*text, "こんにちは", 1).OnComplete(count);
  float x = 0;
  auto s = nw::DOSequence();
  // One part belongs to the object that will be destroyed and the other to a plain float. Losing
  // the first must neither stop the sequence nor keep it from finishing.
  s.Append(nw::DOScale(go->transform(), 3, 1)).Join(Linear(x, 1, 1));
  nw::DOScale(other->transform(), 2, 1);
  w.Run(0.25f);
  w.world.Destroy(go);
  w.Run(0.25f);  // gone at the end of this frame
  w.Run(1);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(type.IsActive());
  EXPECT_EQ(x, 1);  // the sequence's other part played on
  EXPECT_FLOAT_EQ(other->transform().localScale().x, 2);
  EXPECT_EQ(w.world.tweens().ActiveCount(), 0);
}

// The fade has to take the current colour on every frame and replace only its alpha. If it wrote
// back a whole colour remembered from the start, red would return to 0.2 after being set to 1
// halfway.
TEST(Tween, FadeTouchesOnlyAlpha) {
  TweenWorld w;
  auto* go = w.world.CreateObject("Panel");
  auto* image = go->AddComponent<nw::Image>();
  image->color = nw::Color(0.2f, 0.4f, 0.6f, 1);
  auto* group = go->AddComponent<nw::CanvasGroup>();
  nw::DOFade(*image, 0, 1).SetEase(nw::Ease::Linear);
  nw::DOFade(*group, 0.5f, 1).SetEase(nw::Ease::Linear);
  w.Run(0.5f);
  image->color.r = 1;  // a colour change meanwhile survives the fade
  w.Run(0.5f);
  EXPECT_EQ(image->color, nw::Color(1, 0.4f, 0.6f, 0));
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

// Each shortcut drives its own property from where it stands to the end value, and DOKill with
// the component (or the transform) it was made on stops it where it is.
TEST(Tween, EveryShortcutDrivesItsPropertyAndDiesByItsTarget) {
  // What a case hands back: the address that DOKill must recognise, which is the component for
  // fades, colour, slider and sound and the transform for movement, size and scale, and a reader
  // for the property. The reader refers into the world's objects, so it is valid only while that
  // world exists.
  struct Made {
    const void* target;
    std::function<float()> read;
  };
  struct Case {
    const char* name;
    std::function<Made(nw::GameObject&, nw::Ease)> make;  // starts a one-second tween
    float start, half, end;                               // read at 0, 0.5 and 1 s, linear
  };
  const Case cases[] = {
      {"local move",
       [](nw::GameObject& go, nw::Ease e) {
         go.transform().SetLocalPosition({2, 0, 0});
         nw::DOLocalMove(go.transform(), {4, 1, 0}, 1).SetEase(e);
         return Made{&go.transform(), [&go] { return go.transform().localPosition().x; }};
       },
       2, 3, 4},
      {"world move under a moved parent",
       [](nw::GameObject& go, nw::Ease e) {
         go.parent()->transform().SetLocalPosition({10, 0, 0});
         // The end is given in world space. With the parent at x = 10, the local position read
         // below must go from 0 to 2 and pass 1 halfway; treating 12 as local would give 6 there.
         nw::DOMove(go.transform(), {12, 0, 0}, 1).SetEase(e);
         return Made{&go.transform(), [&go] { return go.transform().localPosition().x; }};
       },
       0, 1, 2},
      {"anchored position",
       [](nw::GameObject& go, nw::Ease e) {
         go.transform().MakeRect();
         nw::DOAnchorPosY(go.transform(), -40, 1).SetEase(e);
         return Made{&go.transform(), [&go] { return go.transform().anchoredPosition().y; }};
       },
       0, -20, -40},
      {"size",
       [](nw::GameObject& go, nw::Ease e) {
         go.transform().MakeRect();
         go.transform().SetSizeDelta({100, 10});
         nw::DOSizeDelta(go.transform(), {200, 30}, 1).SetEase(e);
         return Made{&go.transform(), [&go] { return go.transform().sizeDelta().y; }};
       },
       10, 20, 30},
      {"scale",
       [](nw::GameObject& go, nw::Ease e) {
         nw::DOScale(go.transform(), 3, 1).SetEase(e);
         return Made{&go.transform(), [&go] { return go.transform().localScale().y; }};
       },
       1, 2, 3},
      {"sprite alpha",
       [](nw::GameObject& go, nw::Ease e) {
         auto* sprite = go.AddComponent<nw::SpriteRenderer>();
         nw::DOFade(*sprite, 0, 1).SetEase(e);
         return Made{sprite, [sprite] { return sprite->color.a; }};
       },
       1, 0.5f, 0},
      {"canvas group alpha",
       [](nw::GameObject& go, nw::Ease e) {
         auto* group = go.AddComponent<nw::CanvasGroup>();
         nw::DOFade(*group, 0.5f, 1).SetEase(e);
         return Made{group, [group] { return group->alpha; }};
       },
       1, 0.75f, 0.5f},
      {"colour, every channel",
       [](nw::GameObject& go, nw::Ease e) {
         auto* image = go.AddComponent<nw::Image>();
         // Start values chosen so that the combined reading rises steadily: 0 - 1 + 1 = 0 at
         // first, 0.5 - 0.5 + 0.75 = 0.75 halfway and 1 - 0 + 0.5 = 1.5 at the end.
         image->color = nw::Color(0, 1, 0.5f, 1);
         nw::DOColor(*image, nw::Color(1, 0, 0.5f, 0.5f), 1).SetEase(e);
         return Made{image, [image] {
                       // One number that moves only if red, green and alpha all move.
                       return image->color.r - image->color.g + image->color.a;
                     }};
       },
       0, 0.75f, 1.5f},
      {"slider value",
       [](nw::GameObject& go, nw::Ease e) {
         auto* slider = go.AddComponent<nw::Slider>();
         // Set before the tween is made so that the end value 8 lies within the slider's range.
         slider->maxValue = 10;
         nw::DOValue(*slider, 8, 1).SetEase(e);
         return Made{slider, [slider] { return slider->value(); }};
       },
       0, 4, 8},
      {"sound volume",
       [](nw::GameObject& go, nw::Ease e) {
         auto* source = go.AddComponent<nw::AudioSource>();
         source->SetVolume(0.8f);
         nw::DOFade(*source, 0.2f, 1).SetEase(e);
         return Made{source, [source] { return source->volume(); }};
       },
       0.8f, 0.5f, 0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case plays twice in a fresh world, once to the end and once killed halfway, so nothing
    // carries over between the runs.
    for (bool kill : {false, true}) {
      TweenWorld w;
      auto* go = w.world.CreateObject("Parent")->CreateChild("Target");
      Made made = c.make(*go, nw::Ease::Linear);
      // Read before any frame: making a tween must not change the property by itself.
      EXPECT_NEAR(made.read(), c.start, 1e-4f);
      w.Run(0.5f);
      EXPECT_NEAR(made.read(), c.half, 1e-4f);
      if (kill) {
        EXPECT_EQ(nw::DOKill(made.target), 1);
      }
      // Brings the total to 1.25 s, past the end of the one-second tween, so a tween that survived
      // the kill would have moved on from the halfway value.
      w.Run(0.75f);
      EXPECT_NEAR(made.read(), kill ? c.half : c.end, 1e-4f) << (kill ? "killed" : "done");
      EXPECT_EQ(w.world.tweens().ActiveCount(), 0);
    }
  }
}

}  // namespace
