// Order of the life-cycle calls: loading, activation, enabling, destruction, scene changes; and
// the hierarchy itself: finding objects, and positions through moved, turned and scaled parents.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CoreTestSupport.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"

namespace {

using coretest::Journal;
using coretest::LifeRecorder;
using coretest::Mark;
using Lines = std::vector<std::string>;

// Runs small scripted scenarios against a fresh world and compares the calls that recorder
// components log with the exact list expected. The log, Journal(), is shared by the whole program,
// so scenarios clear it before the part they check and tests clear it again when done. Mark() puts
// lines of its own between the logged calls, which shows whether a call ran inside a request or in
// a later Step. Further tests use the same recorders on teardown and on destroying one component,
// while lookup and transform sums are checked directly through return values.
constexpr float kFrame = 1.0f / 60.0f;

// An object with a recorder, built outside the world as a loaded scene object would be.
std::unique_ptr<nw::GameObject> Detached(const std::string& name, bool active = true,
                                         bool enabled = true) {
  auto go = std::make_unique<nw::GameObject>(name);
  // Both switches are set before the object joins a world, so AddRoot meets the final state and
  // logs no passing OnEnable or OnDisable.
  go->SetActive(active);
  go->AddComponent<LifeRecorder>()->SetEnabled(enabled);
  return go;
}

// The object is live in the world from the start, so Awake and OnEnable are logged before this
// returns. Cases that don't test waking clear the journal afterwards.
LifeRecorder* Recorded(nw::World& w, const std::string& name) {
  return w.CreateObject(name)->AddComponent<LifeRecorder>();
}

// The child wakes at once only because its parent is already active in a world.
LifeRecorder* RecordedChild(nw::GameObject* parent, const std::string& name) {
  return parent->CreateChild(name)->AddComponent<LifeRecorder>();
}

struct LifeCase {
  const char* name;
  // Returns void so that ASSERT_ macros work inside. A failed one leaves only this function; the
  // journal is still compared afterwards.
  std::function<void(nw::World&)> run;
  // The whole journal since its last clearing, in exact order; an extra call fails the case just
  // as a lacking one does.
  Lines expected;
};

const LifeCase kCases[] = {
    {"scene load runs every Awake and OnEnable before any Start or Update; Start runs once",
     [](nw::World& w) {
       ASSERT_TRUE(w.LoadSceneNow("CoreLife"));
       Mark("loaded");
       w.Step(kFrame);
       Mark("frame");
       w.Step(kFrame);
     },
     {"Awake A", "OnEnable A", "Awake A1", "OnEnable A1", "Awake Off", "Awake B", "OnEnable B",
      "loaded", "Start A", "Start A1", "Start B", "Update A", "Update A1", "Update B", "frame",
      "Update A", "Update A1", "Update B"}},

    {"an object inactive at load wakes on its first activation and starts before its first update",
     [](nw::World& w) {
       ASSERT_TRUE(w.LoadSceneNow("CoreLife"));
       w.Step(kFrame);
       Journal().clear();
       // World::Find would return null here, as it skips inactive objects; FindByPath doesn't.
       w.FindByPath("Sleeper")->SetActive(true);
       Mark("activated");
       // Start Sleeper is logged ahead of Update A: waiting Starts run before the frame's first
       // Update, even for an object that updates last.
       w.Step(kFrame);
     },
     {"Awake Sleeper", "OnEnable Sleeper", "activated", "Start Sleeper", "Update A", "Update A1",
      "Update B", "Update Sleeper"}},

    {"a disabled component wakes with its object but is enabled only when switched on",
     [](nw::World& w) {
       w.AddRoot(Detached("C", true, false));
       Mark("added");
       w.Step(kFrame);
       Mark("frame");
       // OnEnable runs inside this call, while Start waits for the next Step.
       w.FindByPath("C")->GetComponent<LifeRecorder>()->SetEnabled(true);
       w.Step(kFrame);
     },
     {"Awake C", "added", "frame", "OnEnable C", "Start C", "Update C"}},

    {"re-activating runs OnEnable again but never Start again",
     [](nw::World& w) {
       auto* r = Recorded(w, "O");
       w.Step(kFrame);
       r->gameObject().SetActive(false);
       // Adds nothing to the journal: OnDisable O is followed directly by OnEnable O from the next
       // line.
       w.Step(kFrame);
       r->gameObject().SetActive(true);
       w.Step(kFrame);
       // Switching off and on with no frame between still logs both calls; they aren't merged into
       // nothing.
       r->SetEnabled(false);
       r->SetEnabled(true);
       w.Step(kFrame);
     },
     {"Awake O", "OnEnable O", "Start O", "Update O", "OnDisable O", "OnEnable O", "Update O",
      "OnDisable O", "OnEnable O", "Update O"}},

    {"deactivating a parent disables its children and stops their updates",
     [](nw::World& w) {
       auto* p = Recorded(w, "P");
       RecordedChild(&p->gameObject(), "C");
       w.Step(kFrame);
       Journal().clear();
       p->gameObject().SetActive(false);
       Mark("off");
       // No Update may appear between "off" and OnEnable P, though only the parent was switched
       // off.
       w.Step(kFrame);
       p->gameObject().SetActive(true);
     },
     {"OnDisable P", "OnDisable C", "off", "OnEnable P", "OnEnable C"}},

    {"an Awake that switches off a child keeps that child asleep until it is activated",
     [](nw::World& w) {
       auto tree = Detached("P");
       tree->CreateChild("C")->AddComponent<LifeRecorder>();
       // The hook must be in place before AddRoot, which runs Awake. It holds a raw pointer
       // because the unique_ptr is moved away below; the object itself stays where it is.
       tree->GetComponent<LifeRecorder>()->hook = [p = tree.get()](const std::string& e) {
         if (e == "Awake") p->Find("C")->SetActive(false);
       };
       nw::GameObject* root = w.AddRoot(std::move(tree));
       Mark("added");
       // C logs its first Awake only here, and no OnDisable earlier, since it was switched off
       // before it ever woke. GameObject::Find reaches inactive children.
       root->Find("C")->SetActive(true);
     },
     {"Awake P", "OnEnable P", "added", "Awake C", "OnEnable C"}},

    {"destroying a tree waits for the end of the frame; all OnDisable before any OnDestroy",
     [](nw::World& w) {
       auto* p = Recorded(w, "P");
       auto* c = RecordedChild(&p->gameObject(), "C");
       RecordedChild(&c->gameObject(), "G");
       w.Step(kFrame);
       Journal().clear();
       // Only queues the tree: it can still be found on the next line and gets one more Update in
       // the coming Step.
       w.Destroy(&p->gameObject());
       EXPECT_NE(w.Find("P/C/G"), nullptr);
       Mark("queued");
       w.Step(kFrame);
       EXPECT_EQ(w.FindByPath("P"), nullptr);
     },
     {"queued", "Update P", "Update C", "Update G", "OnDisable P", "OnDisable C", "OnDisable G",
      "OnDestroy P", "OnDestroy C", "OnDestroy G"}},

    {"an object made during Update wakes at once and starts before its first update",
     [](nw::World& w) {
       auto* a = Recorded(w, "A");
       w.Step(kFrame);
       Journal().clear();
       a->hook = [&w, a](const std::string& e) {
         if (e != "Update") return;
         a->hook = nullptr;
         Recorded(w, "N");
       };
       w.Step(kFrame);
       Mark("frame");
       // N woke in the middle of the previous Step but got neither Start nor Update there; both
       // come now, with its Start even before Update A.
       w.Step(kFrame);
     },
     {"Update A", "Awake N", "OnEnable N", "frame", "Start N", "Update A", "Update N"}},

    {"a scene change keeps the surviving roots with their children and destroys the rest",
     [](nw::World& w) {
       auto* keep = Recorded(w, "Keep");
       RecordedChild(&keep->gameObject(), "KeepChild");
       Recorded(w, "Gone");
       w.DontDestroyOnLoad(&keep->gameObject());
       w.Step(kFrame);
       Journal().clear();
       // Gone is fully destroyed before Next wakes. Keep and KeepChild log nothing, as survivors
       // are neither disabled nor woken again.
       ASSERT_TRUE(w.LoadSceneNow("CoreNext"));
       EXPECT_NE(w.Find("Keep/KeepChild"), nullptr);
       EXPECT_EQ(w.FindByPath("Gone"), nullptr);
       EXPECT_EQ(w.activeScene(), "CoreNext");
     },
     {"OnDisable Gone", "OnDestroy Gone", "Awake Next", "OnEnable Next"}},

    {"loading a scene by name takes effect at the end of the frame, not inside the call",
     [](nw::World& w) {
       auto* old = Recorded(w, "Old");
       w.Step(kFrame);
       Journal().clear();
       old->hook = [&w](const std::string& e) {
         if (e == "Update") {
           // True means the request was accepted; Old is still alive, so "asked" is logged before
           // its OnDisable.
           EXPECT_TRUE(w.LoadScene("CoreNext"));
           Mark("asked");
         }
       };
       w.Step(kFrame);
       EXPECT_EQ(w.activeScene(), "CoreNext");
       Mark("frame");
       // Next woke at the end of the previous Step, so its Start and first Update fall in this
       // one.
       w.Step(kFrame);
     },
     {"Update Old", "asked", "OnDisable Old", "OnDestroy Old", "Awake Next", "OnEnable Next",
      "frame", "Start Next", "Update Next"}},
};

TEST(LifeCycle, OrderOfCalls) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Journal().clear();
    {
      nw::World world;
      // Must come before the run, as the cases load their scenes by name from this folder.
      world.resources().SetContentDir(coretest::FixtureContentDir());
      c.run(world);
      // Stop recording before the world's own teardown.
      Lines got = Journal();
      EXPECT_EQ(got, c.expected);
    }
    // The world's destructor has just logged its own calls; drop them so they don't reach the next
    // case or test.
    Journal().clear();
  }
}

// At quit the scene's objects leave before the managers that survive loads, whatever order the
// roots were made in, so a scene object's OnDisable can still reach a manager.
TEST(LifeCycle, TeardownTakesTheSceneBeforeTheSurvivingRoots) {
  Journal().clear();
  {
    nw::World w;
    // Made first on purpose: teardown in order of creation would take Keep before Scene and fail
    // the comparison.
    auto* keep = Recorded(w, "Keep");
    w.DontDestroyOnLoad(&keep->gameObject());
    Recorded(w, "Scene");
    w.Step(kFrame);
    // Leaves only what the destructor logs at the closing brace.
    Journal().clear();
  }
  EXPECT_EQ(Journal(),
            (Lines{"OnDisable Scene", "OnDestroy Scene", "OnDisable Keep", "OnDestroy Keep"}));
  Journal().clear();
}

TEST(LifeCycle, DestroyedComponentLeavesItsObject) {
  nw::World w;
  Journal().clear();
  auto* a = Recorded(w, "A");
  auto* b = a->gameObject().AddComponent<LifeRecorder>();
  // Both recorders sit on one object, so the second needs its own label to be told apart. Its
  // Awake and OnEnable are already logged by now, and the clearing below drops them.
  b->label = "B";
  w.Step(kFrame);
  Journal().clear();
  nw::Ref<LifeRecorder> ref(a);
  w.Destroy(a);
  // A still updates in this frame and goes at its end, while B logs no OnDisable because the
  // object itself stays.
  w.Step(kFrame);
  EXPECT_FALSE(ref);
  // The object is reached through b, since a no longer exists.
  EXPECT_EQ(b->gameObject().GetComponents<LifeRecorder>().size(), 1u);
  EXPECT_EQ(Journal(), (Lines{"Update A", "Update B", "OnDisable A", "OnDestroy A"}));
  Journal().clear();
}

TEST(LifeCycle, FindSeesActiveObjectsOnlyFindByPathSeesAll) {
  nw::World w;
  auto* room = w.CreateObject("Room");
  room->tag = "Lock_Filter";
  auto* shelf = room->CreateChild("Shelf");
  shelf->CreateChild("Key");
  // Key's own switch is untouched; an inactive parent is enough to hide it from World::Find.
  shelf->SetActive(false);
  EXPECT_EQ(w.Find("Key"), nullptr);
  EXPECT_EQ(w.Find("Room/Shelf/Key"), nullptr);
  EXPECT_NE(w.FindByPath("Room/Shelf/Key"), nullptr);
  EXPECT_EQ(room->Find("Shelf/Key")->Path(), "Room/Shelf/Key");
  EXPECT_EQ(w.FindWithTag("Lock_Filter"), room);
  shelf->SetActive(true);
  EXPECT_EQ(w.Find("Key"), w.FindByPath("Room/Shelf/Key"));
  room->SetActive(false);
  EXPECT_EQ(w.FindWithTag("Lock_Filter"), nullptr);
}

// A child's world place follows its parent's position, quarter turn and scale; setting a world
// place or moving to another parent works the same sums backwards.
TEST(Hierarchy, WorldPlacesComposeThroughTheParents) {
  nw::World w;
  auto* room = w.CreateObject("Room");
  room->transform().SetLocalPosition({10, 0, 0});
  room->transform().SetLocalEulerZ(90);
  room->transform().SetLocalScale({2, 2, 1});
  auto* key = room->CreateChild("Key");
  nw::Transform& t = key->transform();
  t.SetLocalPosition({1, 0, 0});
  t.SetLocalEulerZ(30);
  // Compares x and y only, with a tolerance because turning by sines and cosines leaves small
  // rounding errors.
  auto near = [](nw::Vec3 got, nw::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
  };
  // Scale, then turn, then move: (1,0) doubles to (2,0), turns by 90 degrees to (0,2), and moves
  // by (10,0) to (10,2).
  near(t.position(), {10, 2, 0});
  EXPECT_NEAR(t.eulerZ(), 120, 1e-4f);
  near(t.lossyScale(), {2, 2, 1});
  // Backwards: (10,4) less (10,0) is (0,4), turned back (4,0), halved (2,0).
  const nw::Vec2 back = room->transform().InverseTransformPoint({10, 4});
  EXPECT_NEAR(back.x, 2, 1e-4f);
  EXPECT_NEAR(back.y, 0, 1e-4f);

  t.SetPosition({8, 0, 0});  // two world units left of the room: one unit up its turned side
  near(t.localPosition(), {0, 1, 0});
  // The local angle makes up for the room's: 0 - 90 = -90.
  t.SetEulerZ(0);
  EXPECT_NEAR(t.localEulerZ(), -90, 1e-4f);

  t.SetParent(nullptr);  // the world place stays
  near(t.localPosition(), {8, 0, 0});
  // With the local place kept, the world place jumps: (8,0) doubles to (16,0), turns to (0,16),
  // and moves to (10,16).
  t.SetParent(&room->transform(), false);  // the local place stays
  near(t.localPosition(), {8, 0, 0});
  near(t.position(), {10, 16, 0});
}

}  // namespace
