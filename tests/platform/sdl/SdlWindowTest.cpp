// The window's game area (letterboxing) and the pointer made from mouse and touch events.
#include <gtest/gtest.h>

#include "platform/CoreTestSupport.h"
#include "platform/scene/World.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Input.h"

namespace {

// Feeds hand-made SDL events to the pointer router and checks what the world's event system sees.
// A router first needs SetGeometry, with the window's size in points, its size in pixels and the
// game's area in those pixels. Handle then tells whether it took an event, and the tests run
// World::Step before they read the pointer's down, held or up state. The game area itself is
// checked on its own and then used to place a real click on a button.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
  }
  return e;
}

// Finger positions are fractions of the window from 0 to 1, while mouse positions are in window
// points, so the router has to scale the two differently.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

}  // namespace

TEST(SdlWindowArea, PortraitFillsAndWideGetsACentredColumn) {
  struct Case {
    int w, h;
    SDL_Rect area;
  } cases[] = {
      {828, 1792, {0, 0, 828, 1792}},
      {750, 1000, {0, 0, 750, 1000}},
      {1000, 700, {338, 0, 323, 700}},
      {1920, 1080, {711, 0, 498, 1080}},
      {0, 0, {0, 0, 1, 1}},
  };
  // A portrait window is filled even when it is as wide as 750x1000; a landscape one gets a column
  // of its full height. For 1000x700 that is 323 wide, and the 677 pixels left over put it at x =
  // 338, rounded down. An empty window still yields a 1x1 area, never a zero size.
  for (const auto& c : cases) {
    SDL_Rect a = nw::GameArea(c.w, c.h);
    EXPECT_TRUE(SDL_RectEquals(&a, &c.area))
        << c.w << "x" << c.h << " gave " << a.x << "," << a.y << " " << a.w << "x" << a.h;
  }
}

TEST(SdlWindowPointer, MouseInAHighDensityLetterboxedWindow) {
  nw::World world;
  nw::PointerRouter router;
  // 400×300 points drawn at 800×600 pixels, the game in a column from x = 200.
  router.SetGeometry(400, 300, 800, 600, {200, 0, 277, 600});
  auto& ev = world.events();

  EXPECT_FALSE(router.Handle(Mouse(SDL_MOUSEMOTION, 10, 10), ev)) << "no hover";
  EXPECT_FALSE(router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 150, 100, 0, SDL_BUTTON_RIGHT), ev));
  EXPECT_FALSE(router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 150, 100, SDL_TOUCH_MOUSEID), ev))
      << "mouse events made from touches";
  // Points are doubled into pixels and the column's left edge is taken off: (150, 100) becomes
  // (300, 200) and then (100, 200) in the game.
  EXPECT_TRUE(router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 150, 100), ev));
  world.Step(1 / 60.0f);
  EXPECT_TRUE(ev.pointer().down);
  EXPECT_EQ(ev.pointer().position, (nw::Vec2{100, 200}));

  // The same kind of motion event that was refused before the press is taken now, because the
  // button is down.
  EXPECT_TRUE(router.Handle(Mouse(SDL_MOUSEMOTION, 160, 110), ev));
  world.Step(1 / 60.0f);
  EXPECT_TRUE(ev.pointer().held);
  EXPECT_EQ(ev.pointer().position, (nw::Vec2{120, 220}));

  // The release carries its own position, 170 * 2 - 200 = 140 across and 240 down, and ends the
  // press, so a second release has nothing to end.
  EXPECT_TRUE(router.Handle(Mouse(SDL_MOUSEBUTTONUP, 170, 120), ev));
  EXPECT_FALSE(router.Handle(Mouse(SDL_MOUSEBUTTONUP, 170, 120), ev)) << "already up";
  world.Step(1 / 60.0f);
  EXPECT_TRUE(ev.pointer().up);
  EXPECT_EQ(ev.pointer().position, (nw::Vec2{140, 240}));
}

TEST(SdlWindowPointer, TheFirstFingerIsThePointerUntilItLifts) {
  nw::World world;
  nw::PointerRouter router;
  router.SetGeometry(400, 300, 800, 600, {200, 0, 277, 600});
  auto& ev = world.events();

  // Half of 800x600 is (400, 300) in pixels, which is (200, 300) once the column's 200 is taken
  // off.
  EXPECT_TRUE(router.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), ev));
  EXPECT_FALSE(router.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), ev)) << "second finger";
  EXPECT_FALSE(router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), ev)) << "mouse while touching";
  world.Step(1 / 60.0f);
  EXPECT_TRUE(ev.pointer().down);
  EXPECT_EQ(ev.pointer().position, (nw::Vec2{200, 300}));

  // The second finger stays ignored while the first is down: its motion must not move the pointer,
  // nor its lift release it.
  EXPECT_FALSE(router.Handle(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), ev));
  EXPECT_FALSE(router.Handle(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), ev));
  EXPECT_TRUE(router.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f), ev));
  world.Step(1 / 60.0f);
  EXPECT_TRUE(ev.pointer().held);
  EXPECT_EQ(ev.pointer().position, (nw::Vec2{200, 150}));

  EXPECT_TRUE(router.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), ev));
  world.Step(1 / 60.0f);
  EXPECT_TRUE(ev.pointer().up);
  // Finger 8 was refused earlier, yet becomes the pointer now that finger 7 has lifted.
  EXPECT_TRUE(router.Handle(Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f), ev)) << "a new touch";
}

TEST(SdlWindowPointer, AClickInTheColumnPressesTheButtonDrawnThere) {
  nw::World world;
  ASSERT_TRUE(coretest::AddFromText(world, R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Go
        rect: {pos: [100, -200], size: [80, 60]}
        components: [{type: Image}, {type: Button}]
)"));
  int clicks = 0;
  world.FindByPath("Canvas/Go")->GetComponent<nw::Button>()->onClick.AddListener([&] { ++clicks; });
  // A wide window of 1000×700: the game is the column at x = 338, 323 pixels wide.
  SDL_Rect area = nw::GameArea(1000, 700);
  // The world's screen is the column alone, not the whole window, so canvas positions come out
  // relative to the column and need area.x added to become window positions.
  world.SetScreenSize(area.w, area.h);
  nw::PointerRouter router;
  router.SetGeometry(1000, 700, 1000, 700, area);
  nw::Vec2 at = coretest::CanvasToScreen(world, {100, -200});
  int x = static_cast<int>(at.x) + area.x, y = static_cast<int>(at.y);
  router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y), world.events());
  // Press and release each get their own step, so the button sees them in separate frames.
  world.Step(1 / 60.0f);
  router.Handle(Mouse(SDL_MOUSEBUTTONUP, x, y), world.events());
  world.Step(1 / 60.0f);
  EXPECT_EQ(clicks, 1);
  // The same spot without the column's offset is beside the button.
  router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, x - area.x, y), world.events());
  world.Step(1 / 60.0f);
  router.Handle(Mouse(SDL_MOUSEBUTTONUP, x - area.x, y), world.events());
  world.Step(1 / 60.0f);
  // The router takes the column's 338 off once more, so this press lands 338 pixels left of the
  // button and the count stays at one.
  EXPECT_EQ(clicks, 1);
}
