// Every button and tap trigger in the game's content does something when tapped, and every
// button on the screen sounds when tapped.
//
// Doing something: a listener set in content that reaches a component doing more than press
// feedback, or a listener that game code wires at run time (a tap object, a zoom button, a scene
// move, a popup's close button...). Press feedback and tap sounds do not count (ButtonAction,
// ButtonSE: side listeners). A button that must do nothing, a hit blocker or a test probe,
// carries NoClickAction.
//
// Sounding: press feedback with a sound (ButtonAction's acPush), a tap sound (ButtonSE), or a
// handler with a sound of its own, called by a listener or sitting on the button. Taps on the
// house view (a world canvas) answer with the ripple instead, and the ad networks' own screens
// are theirs, not the game's.
//
// Scenes are loaded and every object in them is switched on, so that its components wake and
// wire their buttons, and a few frames run before looking; close-up prefabs are put under the
// popup that shows them in the game. Interactable or not, every button is looked at: one that a
// gimmick enables later needs its handler as much.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "ads/Sim_AdNetworks.h"
#include "core/ButtonSE.h"
#include "game/Game_Pop_ItemView.h"
#include "game/Game_Pop_Look.h"
#include "platform/Driver.h"
#include "platform/content/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "ui/ButtonAction.h"
#include "ui/NoClickAction.h"

namespace fs = std::filesystem;

namespace {

// Components that only go along with a tap (press feedback, a tap sound): a listener that calls
// one of them does nothing of its own.
const std::set<std::string>& FeedbackOnly() {
  static const std::set<std::string> kTypes = {"ButtonAction", "ButtonSE"};
  return kTypes;
}

// The component a content listener calls, picked as Action::Invoke picks it.
nw::Component* Called(const nw::Action::Target& t) {
  nw::GameObject* go = t.object.get();
  if (!go) return nullptr;
  for (auto& c : go->components())
    if ((t.component.empty() || t.component == c->TypeName()) && c->FindMethod(t.method))
      return c.get();
  return nullptr;
}

bool Handles(const nw::Action& a) {
  if (a.HandlerListenerCount() > 0) return true;
  for (const auto& t : a.targets)
    if (nw::Component* c = Called(t); c && !FeedbackOnly().count(c->TypeName())) return true;
  return false;
}

// Components whose tap handlers play a sound of their own: a button that calls them, or that they
// sit on, needs no tap sound besides.
const std::set<std::string>& SoundsItself() {
  static const std::set<std::string> kTypes = {
      "Game_BagItem",               // selecting an item, opening its close-up
      "Game_Lock_Filter",           // the lock rattles or opens
      "PopWord",                    // the next line types out, ticking
      "Obj_MoonBox",                // each of its buttons clicks
      "Obj_Moon_Memo",              // the memo turns over
      "Item_Paper",                 // the paper unfolds
      "Obj_MoonDoor",               // the locked door rattles; the open one chimes
      "Obj_Com_Door",               // the door creaks as the characters come in
      "Game_TapObject_Get",         // the item is picked up with its sound
      "Obj_Clover_PC_Login",        // the key pad's keys, the input field and the hint window click
      "Obj_Clover_PC_Desktop",      // the desktop's icons and windows click
      "Obj_Clover_12Lock_Buttons",  // each switch snaps over
      "Obj_Clover_Record",          // the record player's arm moves
      "Collect_Pop_ToyView",        // a toy in the collection jingles on its chain
      "Game_Favorite",              // the favourite in the house jingles on its chain
      "Obj_Sun_BC",                 // a battery clicks into or out of the charger
      "Obj_Sun_RC_Back",            // the battery cover slides, a battery clicks in
      "Obj_Sun_RC_Front",           // the television's power and channel keys
      "Obj_Sun_Pic_L",              // the picture lifts, the colour buttons click
      "Obj_Sun_Pic_S",              // the petal buttons click
      "Obj_Sun_FoodCase",           // the food rattles into the bowl, the milk pours
      "Obj_Reaf_Box",               // each wheel clicks as it turns
      "Obj_Leaf_Color",             // each colour button clicks
      "Obj_Crypt_Glas",             // each key of the glass case clicks
      "Obj_Crypt_LightSwitch",      // the lights' switch snaps over
      "Obj_Crypt_Box",              // each number wheel clicks as it turns
      "Obj_Crypt_Cue",              // the tab on the footer clicks as the crypt comes up
      "Obj_Dog_Lock",               // a stone clicks into its socket; an empty tap knocks
  };
  return kTypes;
}

bool OnWorldCanvas(const nw::GameObject* g) {
  for (; g; g = g->parent())
    if (auto* c = g->GetComponent<nw::Canvas>()) return c->renderMode == nw::Canvas::Mode::World;
  return false;
}

bool Sounds(const nw::GameObject* g, const nw::Button& b) {
  if (auto* a = g->GetComponent<ButtonAction>(); a && !a->acPush.empty()) return true;
  if (auto* se = g->GetComponent<ButtonSE>(); se && !se->ac_Switch.empty()) return true;
  for (auto& c : g->components())
    if (SoundsItself().count(c->TypeName())) return true;
  for (const auto& t : b.onClick.targets)
    if (nw::Component* c = Called(t); c && SoundsItself().count(c->TypeName())) return true;
  return false;
}

// Paths of the screen buttons under `g` that make no sound when tapped.
void FindSilentButtons(nw::GameObject* g, std::vector<std::string>& silent) {
  if (g->GetComponent<Sim_AdNetworks>() || OnWorldCanvas(g)) return;
  if (auto* b = g->GetComponent<nw::Button>(); b && !g->GetComponent<NoClickAction>())
    if (!Sounds(g, *b)) silent.push_back(g->Path());
  for (auto& ch : g->children()) FindSilentButtons(ch.get(), silent);
}

// Paths of the objects under `g` that take a click (a button, a trigger, any component with
// click code of its own) and do nothing with it. A click goes to every click handler of the
// nearest object that has one, so the handlers of one object count together.
void FindDeadClicks(nw::GameObject* g, std::vector<std::string>& dead) {
  bool takesClick = false, handled = false;
  for (auto& c : g->components()) {
    auto* h = dynamic_cast<nw::PointerHandler*>(c.get());
    if (!h || !(h->HandledKinds() & nw::PointerHandler::Click)) continue;
    takesClick = true;
    if (auto* b = dynamic_cast<nw::Button*>(c.get()))
      handled |= Handles(b->onClick);
    else if (auto* t = dynamic_cast<nw::EventTrigger*>(c.get()))
      handled |= Handles(t->onPointerClick);
    else
      handled = true;
  }
  if (takesClick && !handled && !g->GetComponent<NoClickAction>()) dead.push_back(g->Path());
  for (auto& ch : g->children()) FindDeadClicks(ch.get(), dead);
}

// Children first, so that a whole subtree wakes at once even when its top switches itself off
// again as it wakes (a popup that starts closed).
void WakeAll(nw::GameObject* g) {
  for (auto& ch : g->children()) WakeAll(ch.get());
  if (!g->activeSelf()) g->SetActive(true);
}

// Wakes every object of the world, some frames apart: a component may switch objects off again
// as it wakes, and buttons are wired at Awake or at Start.
void WakeWorld(nw::Driver& d) {
  for (int round = 0; round < 3; ++round) {
    for (auto& r : d.world().roots()) WakeAll(r.get());
    d.Step();
  }
}

template <class T>
nw::GameObject* FindWith(nw::World& w) {
  for (auto& r : w.roots())
    if (T* t = r->GetComponentInChildren<T>(true)) return &t->gameObject();
  return nullptr;
}

class ClickContent : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nw-clicks-" + std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One object "C/P" with `components`, under a canvas drawn in `mode` (Screen or World), awake.
  nw::GameObject* BuildCase(nw::Driver& d, const std::string& mode, const std::string& components) {
    std::vector<std::unique_ptr<nw::GameObject>> roots;
    std::vector<std::string> errors;
    const std::string yaml =
        "objects:\n  - name: C\n    components: [{type: Canvas, renderMode: " + mode +
        "}]\n    children:\n      - name: P\n        rect: {size: [80, 80]}\n        components: " +
        components + "\n";
    if (!d.world().resources().BuildFromText(yaml, "case", roots, &errors)) {
      ADD_FAILURE() << (errors.empty() ? "" : errors[0]);
      return nullptr;
    }
    nw::GameObject* c = d.world().AddRoot(std::move(roots[0]));
    d.Step();
    return c->Find("P");
  }
  fs::path dir_;
};

// The check itself, on small objects: what counts as doing something and what does not.
TEST_F(ClickContent, TellsButtonsThatActFromButtonsThatOnlyGiveFeedback) {
  struct Case {
    const char* what;
    const char* components;
    bool dead;
  };
  const Case cases[] = {
      {"a bare button", "[{type: Image}, {type: Button}]", true},
      {"press feedback and a tap sound only",
       "[{type: Image}, {type: Button}, {type: ButtonAction, acPush: se_button},"
       " {type: ButtonSE, ac_Switch: se_button}]",
       true},
      {"a listener that calls press feedback",
       "[{type: Image}, {type: Button, onClick: [{target: P, method: PointerClick}]},"
       " {type: ButtonAction}]",
       true},
      {"press feedback without a button", "[{type: Image}, {type: ButtonAction}]", true},
      {"a listener set in content",
       "[{type: Image}, {type: Button, onClick: [{target: P, method: BackScene}]},"
       " {type: Title_Back_Button}]",
       false},
      {"a listener wired at Start, on a button that is off",
       "[{type: Image}, {type: Button, interactable: false}, {type: ButtonAction},"
       " {type: SceneMove, NextSceneName: Title}]",
       false},
      {"a button marked as doing nothing", "[{type: Image}, {type: Button}, {type: NoClickAction}]",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::Driver d({.saveDir = dir_.string()});
    nw::GameObject* p = BuildCase(d, "Screen", c.components);
    ASSERT_NE(p, nullptr);
    std::vector<std::string> dead;
    FindDeadClicks(p, dead);
    EXPECT_EQ(!dead.empty(), c.dead);
  }
}

TEST_F(ClickContent, TellsScreenButtonsThatSoundFromSilentOnes) {
  struct Case {
    const char* what;
    const char* mode;
    const char* components;
    bool silent;
  };
  const Case cases[] = {
      {"a bare button", "Screen", "[{type: Image}, {type: Button}]", true},
      {"press feedback without a sound", "Screen",
       "[{type: Image}, {type: Button}, {type: ButtonAction}]", true},
      {"a listener to a component without a sound of its own", "Screen",
       "[{type: Image}, {type: Button, onClick: [{target: P, method: BackScene}]},"
       " {type: Title_Back_Button}]",
       true},
      {"press feedback with a sound", "Screen",
       "[{type: Image}, {type: Button}, {type: ButtonAction, acPush: se_button}]", false},
      {"a tap sound", "Screen",
       "[{type: Image}, {type: Button}, {type: ButtonSE, ac_Switch: se_button}]", false},
      {"a listener to a component that sounds itself", "Screen",
       "[{type: Image}, {type: Button, onClick: [{target: P, method: Action_TapMemo}]},"
       " {type: Obj_Moon_Memo, ac_Memo: se_paper}]",
       false},
      {"a button of the house view, which the ripple answers", "World",
       "[{type: Image}, {type: Button}]", false},
      {"a button marked as doing nothing", "Screen",
       "[{type: Image}, {type: Button}, {type: NoClickAction}]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::Driver d({.saveDir = dir_.string()});
    nw::GameObject* p = BuildCase(d, c.mode, c.components);
    ASSERT_NE(p, nullptr);
    std::vector<std::string> silent;
    FindSilentButtons(p, silent);
    EXPECT_EQ(!silent.empty(), c.silent);
  }
}

TEST_F(ClickContent, EveryButtonActsAndEveryScreenButtonSounds) {
  nw::Driver d({.saveDir = dir_.string()});
  nw::Resources& res = d.world().resources();
  std::vector<std::string> dead, silent;
  auto look = [&](nw::GameObject* g, const std::string& where) {
    std::vector<std::string> found;
    FindDeadClicks(g, found);
    for (auto& f : found) dead.push_back(where + ": " + f);
    found.clear();
    FindSilentButtons(g, found);
    for (auto& f : found) silent.push_back(where + ": " + f);
  };
  for (const std::string& scene : res.SceneNames()) {
    ASSERT_TRUE(d.LoadScene(scene)) << scene;
    WakeWorld(d);
    ASSERT_EQ(d.world().activeScene(), scene) << "the scene left while its objects woke";
    for (auto& r : d.world().roots()) look(r.get(), "scene " + scene);
  }

  ASSERT_TRUE(d.LoadScene("Game"));
  WakeWorld(d);
  const std::vector<std::pair<std::string, nw::GameObject*>> hosts = {
      {"UI_Zoom/", FindWith<Game_Pop_Look>(d.world())},
      {"Item_View/", FindWith<Game_Pop_ItemView>(d.world())},
  };
  for (const std::string& prefab : res.PrefabPaths())
    for (auto& [folder, host] : hosts) {
      if (prefab.rfind(folder, 0) != 0) continue;
      ASSERT_NE(host, nullptr) << "no popup shows " << folder;
      nw::GameObject* go = d.world().Instantiate(prefab, host);
      ASSERT_NE(go, nullptr) << prefab;
      WakeAll(go);  // what a close-up shows later (a key that comes out) wires its button too
      d.Step();
      d.Step();
      look(go, "prefab " + prefab);
      d.world().Destroy(go);
      d.Step();
    }
  for (auto& p : dead) ADD_FAILURE() << p << " takes a tap and does nothing with it";
  for (auto& p : silent) ADD_FAILURE() << p << " makes no sound when tapped";
}

}  // namespace
