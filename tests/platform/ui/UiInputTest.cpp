// Hit-testing through blockers and transparency groups, and the button, slider and scroll rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/CoreTestSupport.h"
#include "platform/scene/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace {

using coretest::CanvasToScreen;
using coretest::TapScreen;

// Builds small canvases from text, drives them with simulated pointer events and checks which
// object is hit, which clicks arrive and what gets drawn. Two scene structs load the layouts,
// count clicks through listeners and step one frame before a test touches them. Pointer calls and
// world steps alternate, so that each press, move and release gets a frame of its own. Test points
// are canvas coordinates with the origin at the centre and y upwards, and CanvasToScreen converts
// them before they reach the event system. Tests and table cases build their own scene, so no
// state carries over between them.
constexpr float kFrame = 1.0f / 60.0f;

// Two overlapping buttons (Over drawn above Under), a label over both, and a full-screen
// transparent blocker, switched off, inside a group.
const char* kButtons = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Buttons
        rect: {stretch: true}
        components: [{type: CanvasGroup}]
        children:
          - name: Under
            rect: {size: [200, 200]}
            components: [{type: Image}, {type: Button}]
          - name: Over
            rect: {size: [100, 100]}
            components: [{type: Image}, {type: Button}]
            children:
              - name: Icon
                rect: {size: [40, 40]}
                components: [{type: Image}]
      - name: Label
        rect: {size: [300, 300]}
        components: [{type: Text, text: "ラベル"}]
      - name: BlockerGroup
        rect: {stretch: true}
        components: [{type: CanvasGroup}]
        children:
          - name: Blocker
            active: false
            rect: {stretch: true}
            components: [{type: Image, color: [0, 0, 0, 0]}]
)";

// The click listeners capture this, so a ButtonScene has to stay where it was built: a copied or
// moved scene would still count into the old object. The lookups dereference what they find
// without a check, so a path passed in must exist in kButtons.
struct ButtonScene {
  nw::World world;
  int underClicks = 0, overClicks = 0;
  ButtonScene() {
    EXPECT_TRUE(coretest::AddFromText(world, kButtons));
    button("Under")->onClick.AddListener([this] { ++underClicks; });
    button("Over")->onClick.AddListener([this] { ++overClicks; });
    world.Step(kFrame);
  }
  // Paths are relative to the canvas: "Buttons/Over" becomes "Canvas/Buttons/Over". FindByPath
  // also finds switched-off objects, which is how the inactive Blocker can be fetched and
  // activated.
  nw::GameObject* at(const std::string& path) { return world.FindByPath("Canvas/" + path); }
  nw::Button* button(const std::string& name) {
    return at("Buttons/" + name)->GetComponent<nw::Button>();
  }
  nw::CanvasGroup* group(const std::string& path) {
    return at(path)->GetComponent<nw::CanvasGroup>();
  }
  // Returns the name of the object hit, which need not be the one that handles the click. A miss
  // gives an empty string, so the table can write "" for it.
  std::string HitName(nw::Vec2 canvasPoint) {
    nw::GameObject* g = world.events().Raycast(CanvasToScreen(world, canvasPoint));
    return g ? g->name : "";
  }
};

// One row of the raycast table. With centred rects, Under spans -100 to 100 on both axes, Over -50
// to 50 and Icon -20 to 20. So {35, 35} is on Over but clear of Icon, {80, 0} is on Under alone,
// and {150, 300} is above everything, as Label ends at 150.
struct HitCase {
  const char* name;
  nw::Vec2 tap;
  const char* hit;
  int underClicks, overClicks;
  std::function<void(ButtonScene&)> setup;
};

// The blocker comes last in the canvas and so lies over the buttons. It starts inactive, so only
// the cases that call this are affected by it.
void ShowBlocker(ButtonScene& s) {
  s.at("BlockerGroup/Blocker")->SetActive(true);
}

TEST(UiRaycast, TopMostTargetTakesTheTap) {
  const HitCase cases[] = {
      {"the button drawn last wins", {35, 35}, "Over", 0, 1, [](ButtonScene&) {}},
      {"beside the top button the one below gets it", {80, 0}, "Under", 1, 0, [](ButtonScene&) {}},
      {"an image without a button passes the press to its parent's button",
       {5, 5},
       "Icon",
       0,
       1,
       [](ButtonScene&) {}},
      {"a transparent full-screen image blocks every tap", {35, 35}, "Blocker", 0, 0, ShowBlocker},
      {"a group that does not block raycasts hides its whole subtree",
       {35, 35},
       "Over",
       0,
       1,
       [](ButtonScene& s) {
         // The blocker has to be showing first, or the tap would reach Over whatever the group's
         // flag said.
         ShowBlocker(s);
         s.group("BlockerGroup")->blocksRaycasts = false;
       }},
      {"an image that is no raycast target blocks nothing",
       {35, 35},
       "Over",
       0,
       1,
       [](ButtonScene& s) {
         ShowBlocker(s);
         s.at("BlockerGroup/Blocker")->GetComponent<nw::Image>()->raycastTarget = false;
       }},
      {"a non-interactable group above makes its buttons dead, still taking the tap",
       {35, 35},
       "Over",
       0,
       0,
       [](ButtonScene& s) { s.group("Buttons")->interactable = false; }},
      {"a disabled group has no say",
       {35, 35},
       "Over",
       0,
       1,
       [](ButtonScene& s) {
         s.group("Buttons")->interactable = false;
         // The group is made non-interactable before it is disabled, so the click on Over can only
         // come from the disabled component being ignored.
         s.group("Buttons")->SetEnabled(false);
       }},
      {"nothing under the finger", {150, 300}, "", 0, 0, [](ButtonScene&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene s;
    c.setup(s);
    // Hit and clicks are checked apart because they can differ: at {5, 5} the ray stops at Icon,
    // while the click is counted by its parent Over. No frame runs between setup and this raycast,
    // so changes to flags and active state must take effect at once.
    EXPECT_EQ(s.HitName(c.tap), c.hit);
    TapScreen(s.world, CanvasToScreen(s.world, c.tap));
    EXPECT_EQ(s.underClicks, c.underClicks);
    EXPECT_EQ(s.overClicks, c.overClicks);
  }
}

TEST(UiRaycast, GroupAlphaMultipliesThroughNestedGroups) {
  ButtonScene s;
  s.group("Buttons")->alpha = 0.5f;
  // Over now has a group of its own inside Buttons, so its alpha is 0.5 × 0.5 = 0.25. Icon has no
  // group and takes the same 0.25 from its parent, while Label stands outside Buttons and keeps 1.
  s.at("Buttons/Over")->AddComponent<nw::CanvasGroup>()->alpha = 0.5f;
  std::vector<nw::DrawItem> items;
  nw::CollectDrawItems(s.world, items);
  auto alphaOf = [&](const std::string& path) {
    for (auto& it : items)
      if (&it.graphic->gameObject() == s.at(path)) return it.alpha;
    // No drawn item can have a negative alpha, so -1 tells "not in the list" apart from "drawn
    // fully transparent".
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(alphaOf("Buttons/Under"), 0.5f);
  EXPECT_FLOAT_EQ(alphaOf("Buttons/Over"), 0.25f);
  EXPECT_FLOAT_EQ(alphaOf("Buttons/Over/Icon"), 0.25f);
  EXPECT_FLOAT_EQ(alphaOf("Label"), 1);
  EXPECT_FLOAT_EQ(alphaOf("BlockerGroup/Blocker"), -1);  // inactive: not drawn
}

// A sprite's pivot is the point of its picture on the object's position: (0.5, 0) stands it on
// its feet, so it grows upwards and turns round its feet.
TEST(UiSprite, PivotPlacesThePictureAroundTheObjectsPosition) {
  nw::World world;
  auto* sprite = world.CreateObject("Boy")->AddComponent<nw::SpriteRenderer>();
  sprite->size = {36, 30};
  const struct {
    nw::Vec2 pivot;
    nw::Rect rect;
  } cases[] = {{{0.5f, 0.5f}, {-18, -15, 36, 30}},
               {{0.5f, 0}, {-18, 0, 36, 30}},
               {{0, 1}, {0, -30, 36, 30}}};
  for (const auto& c : cases) {
    sprite->pivot = c.pivot;
    // The rect's corner is minus the pivot times the size: pivot (0.5, 0) on 36 × 30 gives x = -18
    // and y = 0, and pivot (0, 1) gives x = 0 and y = -30. The size stays the same throughout.
    nw::Rect r = sprite->LocalRect();
    EXPECT_FLOAT_EQ(r.x, c.rect.x);
    EXPECT_FLOAT_EQ(r.y, c.rect.y);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
  }
}

// Presses at the first canvas point, moves through the others a frame each, releases at the last.
void Gesture(nw::World& w, const std::vector<nw::Vec2>& points) {
  // The list must hold at least one point, since front() and back() are undefined on an empty
  // vector. A single point is a plain press and release, and five points take six frames: one for
  // the press, four for the moves, one for the release.
  w.events().PointerDown(CanvasToScreen(w, points.front()));
  w.Step(kFrame);
  for (size_t i = 1; i < points.size(); ++i) {
    w.events().PointerMove(CanvasToScreen(w, points[i]));
    w.Step(kFrame);
  }
  w.events().PointerUp(CanvasToScreen(w, points.back()));
  w.Step(kFrame);
}

// A straight drag in four moves.
std::vector<nw::Vec2> Line(nw::Vec2 from, nw::Vec2 to) {
  std::vector<nw::Vec2> out;
  // Counting from 0 to 4 inclusive gives five points, both ends among them. From x = 50 to x = 400
  // they are 50, 137.5, 225, 312.5 and 400, and Gesture presses at the first.
  for (int i = 0; i <= 4; ++i) out.push_back(nw::Lerp(from, to, static_cast<float>(i) / 4));
  return out;
}

TEST(UiButton, ClicksOnReleaseOverTheSameButtonOnly) {
  struct Case {
    const char* name;
    std::vector<nw::Vec2> path;
    int under, over;
  };
  // Over ends at x = 50 and Under at x = 100, so {40, 0} is still on Over, {80, 0} is on Under and
  // {150, 0} is off both. A slide between the two buttons clicks neither, because press and
  // release must land on the same one. Leaving in between does no harm if the finger is back
  // before the release.
  const Case cases[] = {
      {"press and release on it", {{0, 0}, {5, 5}, {10, 10}}, 0, 1},
      {"slide off to the button below", {{0, 0}, {40, 0}, {80, 0}}, 0, 0},
      {"slide onto it from below", {{80, 0}, {40, 0}, {0, 0}}, 0, 0},
      {"slide off and come back", {{0, 0}, {150, 0}, {0, 0}}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene s;
    Gesture(s.world, c.path);
    EXPECT_EQ(s.underClicks, c.under);
    EXPECT_EQ(s.overClicks, c.over);
  }
}

TEST(UiButton, PressTintAndNonInteractableButtons) {
  ButtonScene s;
  nw::Button* over = s.button("Over");
  auto& w = s.world;
  w.events().PointerDown(CanvasToScreen(w, {0, 0}));
  // This frame lets the press register, and the longer step after it then covers the whole fade.
  w.Step(kFrame);
  w.Step(0.1f);  // the tint fades over a tenth of a second of real time
  EXPECT_EQ(over->CurrentTint(), nw::Color::Bytes(200, 200, 200));
  EXPECT_TRUE(w.events().pointer().held);
  w.events().PointerUp(CanvasToScreen(w, {0, 0}));
  w.Step(kFrame);
  // The up flag is read right after the one frame that follows the release, before the longer step
  // for the fade.
  EXPECT_TRUE(w.events().pointer().up);
  w.Step(0.1f);
  EXPECT_EQ(over->CurrentTint(), nw::Color::White());
  EXPECT_EQ(s.overClicks, 1);

  // Changing the flag alone is enough: the next step fades the button to the disabled tint, the
  // pressed grey at about half opacity, with no pointer event involved.
  over->interactable = false;
  w.Step(0.1f);
  EXPECT_EQ(over->CurrentTint(), nw::Color::Bytes(200, 200, 200, 128));
  TapScreen(w, CanvasToScreen(w, {0, 0}));
  EXPECT_EQ(s.overClicks, 1);
  EXPECT_EQ(s.underClicks, 0);  // a dead button still takes the tap
}

TEST(UiButton, EventTriggersFireEvenWhenTheButtonIsNotInteractable) {
  ButtonScene s;
  auto* trigger = s.at("Buttons/Over")->AddComponent<nw::EventTrigger>();
  std::vector<std::string> seen;
  trigger->onPointerDown.AddListener([&] { seen.push_back("down"); });
  trigger->onPointerUp.AddListener([&] { seen.push_back("up"); });
  trigger->onPointerClick.AddListener([&] { seen.push_back("click"); });
  trigger->onPointerExit.AddListener([&] { seen.push_back("exit"); });
  s.button("Over")->interactable = false;
  // The point {0, 0} lies on Icon, which has neither button nor trigger, so the events climb to
  // the trigger on its parent Over. The exit comes last, since lifting the finger also ends the
  // hover.
  TapScreen(s.world, CanvasToScreen(s.world, {0, 0}));
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click", "exit"}));
  EXPECT_EQ(s.overClicks, 0);
}

TEST(UiButton, SideListenersRunInOrderButAreNotCountedAsHandlers) {
  nw::Action a;
  std::vector<std::string> seen;
  a.AddSideListener([&] { seen.push_back("sound"); });
  EXPECT_EQ(a.HandlerListenerCount(), 0u);
  a.AddListener([&] { seen.push_back("open"); });
  a.AddSideListener([&] { seen.push_back("note"); });
  EXPECT_EQ(a.HandlerListenerCount(), 1u);
  // Both kinds of listener share one calling order, the order of registration: the handler added
  // second runs between the two side listeners, though only it is counted.
  a.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"sound", "open", "note"}));
  a.RemoveAllListeners();
  EXPECT_EQ(a.HandlerListenerCount(), 0u);
}

// A scroll view: 200 × 300 viewport, 900 tall content anchored at the top, a button on it.
const char* kScroll = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Scroll
        rect: {size: [200, 300]}
        components:
          - {type: Image}
          - {type: ScrollRect, content: Canvas/Scroll/Viewport/Content,
             viewport: Canvas/Scroll/Viewport, inertia: false}
        children:
          - name: Viewport
            rect: {stretch: true}
            components: [{type: RectMask2D}]
            children:
              - name: Content
                rect: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], size: [0, 900]}
                children:
                  - name: Item
                    rect: {anchor: [0.5, 1], pos: [0, -100], size: [100, 60]}
                    components: [{type: Image}, {type: Button}]
      - name: Volume
        rect: {pos: [0, -250], size: [200, 20]}
        components: [{type: Image}, {type: Slider, minValue: 0, maxValue: 10}]
)";

// The content is 900 tall in a 300 tall view, so it can travel 600, and its anchored y is (1 -
// normalized position) × 600. Inertia is off in the layout, so the content doesn't coast on after
// a release. The click listener captures this, so the scene must not be copied or moved.
struct ScrollScene {
  nw::World world;
  int clicks = 0;
  ScrollScene() {
    EXPECT_TRUE(coretest::AddFromText(world, kScroll));
    world.FindByPath("Canvas/Scroll/Viewport/Content/Item")
        ->GetComponent<nw::Button>()
        ->onClick.AddListener([this] { ++clicks; });
    world.Step(kFrame);
  }
  nw::ScrollRect* scroll() {
    return world.FindByPath("Canvas/Scroll")->GetComponent<nw::ScrollRect>();
  }
  nw::Slider* slider() { return world.FindByPath("Canvas/Volume")->GetComponent<nw::Slider>(); }
  nw::Transform& content() {
    return world.FindByPath("Canvas/Scroll/Viewport/Content")->transform();
  }
  nw::Transform& viewport() { return world.FindByPath("Canvas/Scroll/Viewport")->transform(); }
};

TEST(UiScroll, DraggingTheViewCancelsTheButtonUnderTheFinger) {
  ScrollScene s;
  // The item's centre: 100 below the top of the view (the view's top is at y = 150).
  nw::Vec2 item{0, 150 - 100};
  // This first tap shows that the button can be clicked at this point. Without it, the unchanged
  // count after the drag would prove nothing.
  TapScreen(s.world, CanvasToScreen(s.world, item));
  EXPECT_EQ(s.clicks, 1);

  float before = s.scroll()->verticalNormalizedPosition();
  // Four moves of 15 units carry the finger up by 60. It stays over the item, which moves along
  // with it, so it is the drag and not the place of release that cancels the click. The position
  // falls from 1 to 1 - 60 / 600 = 0.9.
  Gesture(s.world, Line(item, item + nw::Vec2{0, 60}));
  EXPECT_EQ(s.clicks, 1);
  EXPECT_LT(s.scroll()->verticalNormalizedPosition(), before);  // dragged up: towards the bottom
  EXPECT_NEAR(s.content().anchoredPosition().y, 60, 0.01f);

  // A small wobble under the drag threshold is still a tap.
  Gesture(s.world, Line(item + nw::Vec2{0, 60}, item + nw::Vec2{2, 62}));
  EXPECT_EQ(s.clicks, 2);
}

TEST(UiScroll, NormalizedPositionIsZeroAtTheBottomOneAtTheTop) {
  ScrollScene s;
  auto* sr = s.scroll();
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);  // starts with its top showing
  // GetWorldCorners starts at the bottom left and goes on to the top left, so index 1 gives the
  // top edge and index 0 the bottom edge.
  auto top = [](nw::Transform& t) { return t.GetWorldCorners()[1].y; };
  auto bottom = [](nw::Transform& t) { return t.GetWorldCorners()[0].y; };
  EXPECT_NEAR(top(s.content()), top(s.viewport()), 1e-4f);

  sr->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(bottom(s.content()), bottom(s.viewport()), 1e-4f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4f);
  EXPECT_NEAR(s.content().anchoredPosition().y, 600, 0.01f);

  sr->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.25f, 1e-4f);
  // At 0.25 the content has three quarters of its 600 units of travel above the view: 0.75 × 600 =
  // 450.
  EXPECT_NEAR(s.content().anchoredPosition().y, 450, 0.01f);

  // Dragging stops at the ends.
  sr->SetVerticalNormalizedPosition(1);
  // The drag starts just below the item, which spans y 20 to 80, and pulls down by 200 while the
  // top is already showing. The position has to stay at 1.
  Gesture(s.world, Line({0, 0}, {0, -200}));
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);
}

// The viewport's mask clips what scrolls out of it, for the eye and for the finger alike.
TEST(UiScroll, WhatScrollsOutOfTheViewIsClippedAndTakesNoTap) {
  ScrollScene s;
  const nw::Vec2 item{0, 150 - 100};  // the item's centre, 100 below the top of the view
  TapScreen(s.world, CanvasToScreen(s.world, item));
  ASSERT_EQ(s.clicks, 1);
  s.scroll()->SetVerticalNormalizedPosition(0);  // the content moves up by 600
  // The item's centre is now at y = 650, far above the view's top edge at 150. The raycast must
  // find nothing there, not even the scroll view's own image.
  const nw::Vec2 above = item + nw::Vec2{0, 600};
  EXPECT_EQ(s.world.events().Raycast(CanvasToScreen(s.world, above)), nullptr);
  TapScreen(s.world, CanvasToScreen(s.world, above));
  EXPECT_EQ(s.clicks, 1);

  std::vector<nw::DrawItem> items;
  nw::CollectDrawItems(s.world, items);
  nw::GameObject* button = s.world.FindByPath("Canvas/Scroll/Viewport/Content/Item");
  const auto drawn = std::find_if(items.begin(), items.end(), [&](const nw::DrawItem& d) {
    return &d.graphic->gameObject() == button;
  });
  // An item scrolled right out of view stays in the draw list and is cut off by its clip rectangle
  // alone. These two checks are fatal because the lines below read through the iterator and use
  // the clip.
  ASSERT_NE(drawn, items.end());
  ASSERT_TRUE(drawn->hasClip);
  const auto corners = s.viewport().GetWorldCorners();
  EXPECT_NEAR(drawn->clip.yMax(), corners[1].y, 1e-3f);
  EXPECT_NEAR(drawn->clip.yMin(), corners[0].y, 1e-3f);
  // In canvas units the clip ends at 150 and the item's lower edge is at 620, so no part of the
  // button can show.
  EXPECT_LT(drawn->clip.yMax(), button->transform().GetWorldCorners()[0].y);
}

// A tween of the normalised position moves the content with it, frame by frame.
TEST(UiScroll, TweenedPositionMovesTheContent) {
  ScrollScene s;
  auto* sr = s.scroll();
  sr->SetVerticalNormalizedPosition(0);
  // The tween runs to position 1 over one second. Linear easing makes half the time half the way,
  // so after 30 frames the position is 0.5 and the content's y is 300.
  nw::DOVerticalNormalizedPos(*sr, 1, 1).SetEase(nw::Ease::Linear);
  for (int i = 0; i < 30; ++i) s.world.Step(1 / 60.0f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.5f, 1e-3f);
  EXPECT_NEAR(s.content().anchoredPosition().y, 300, 0.5f);
  // Together with the first 30 this makes 61 frames, one more than a second needs, so rounding in
  // the summed frame times can't leave the tween just short of its end.
  for (int i = 0; i < 31; ++i) s.world.Step(1 / 60.0f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);
  EXPECT_NEAR(s.content().anchoredPosition().y, 0, 0.01f);
}

TEST(UiSlider, ClampsAndNotifiesOnlyOnChange) {
  ScrollScene s;
  auto* slider = s.slider();
  std::vector<float> heard;
  slider->onValueChangedCode = [&](float v) { heard.push_back(v); };
  // The slider runs from 0 to 10, so 15 is stored and reported as 10, and setting 10 again is
  // silent. In the same way -3 reports 0 and the 0 after it reports nothing. The 7 set without
  // notice changes the value but isn't heard.
  slider->SetValue(15);
  slider->SetValue(10);
  slider->SetValue(-3);
  slider->SetValue(0);
  slider->SetValue(2.5f);
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(heard, (std::vector<float>{10, 0, 2.5f}));
  EXPECT_EQ(slider->value(), 7);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);

  // Pressing at three quarters of its width sets 7.5, then dragging far right clamps at 10.
  heard.clear();
  // The slider is 200 wide and centred on x = 0, so pressing at x = 50 gives (50 + 100) / 200 =
  // 0.75 of the range, or 7.5. The list was cleared first so that its front is the value set by
  // the press itself.
  Gesture(s.world, Line({50, -250}, {400, -250}));
  // Fatal, because front() and back() on an empty vector are undefined.
  ASSERT_FALSE(heard.empty());
  EXPECT_FLOAT_EQ(heard.front(), 7.5f);
  EXPECT_EQ(heard.back(), 10);
  EXPECT_EQ(slider->value(), 10);

  slider->wholeNumbers = true;
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->value(), 3);
}

}  // namespace
