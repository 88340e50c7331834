/*
 * Plays the game headless from code: it owns an App, steps its world by hand and sends taps and
 * drags to the event system. Input methods also step the world, so game time moves on with each of
 * them. When recordScript is set, they first note themselves as script lines through Record, and
 * NoteInputEnd marks where the next pause begins. The destructor writes the lines out.
 */
#include "platform/Driver.h"

#include <cstdio>
#include <fstream>

#include "platform/services/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace nw {

Driver::Driver(DriverOptions o) : options_(o) {
  AppOptions a;
  a.headless = true;
  a.saveDir = o.saveDir;
  a.contentDir = o.contentDir;
  // App draws a random seed for 0, so 0 becomes 1 here to keep runs repeatable.
  a.seed = o.seed == 0 ? 1 : o.seed;
  a.width = o.width;
  a.height = o.height;
  app_ = std::make_unique<App>(a);
}

Driver::~Driver() {
  if (options_.recordScript.empty()) return;
  std::ofstream out(options_.recordScript);
  out << "# Recorded by the test driver: seed " << options_.seed << ", a " << options_.width
      << " x " << options_.height << " point screen, a new save.\n"
      << recorded_ << "quit\n";
  if (!out) LogError("could not write the recorded script " + options_.recordScript);
}

bool Driver::LoadScene(const std::string& name) {
  if (!world().LoadSceneNow(name)) return false;
  // One step lets the new scene run a frame before the caller looks at it.
  Step();
  return true;
}

void Driver::Step(float dt) {
  world().Step(dt);
}

void Driver::Advance(double seconds) {
  const float dt = 1.0f / 60.0f;
  double end = world().time().unscaledTime + seconds;
  while (world().time().unscaledTime + 1e-7 < end) {
    double left = end - world().time().unscaledTime;
    // The last step is cut to what is left: 0.04 s takes two steps of 1/60 s and one of about
    // 0.0067 s.
    Step(left < dt ? static_cast<float>(left) : dt);
  }
}

bool Driver::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  double end = world().time().unscaledTime + timeoutSeconds;
  // The condition is tested before the first step, so one that already holds costs no game time.
  while (!condition()) {
    if (world().time().unscaledTime >= end) return false;
    Step();
  }
  return true;
}

GameObject* Driver::Find(const std::string& path) const {
  return FindTapTarget(world(), path);
}

bool Driver::IsActive(const std::string& path) const {
  GameObject* g = world().FindByPath(path);
  if (!g) g = world().Find(path);
  return g && g->activeInHierarchy();
}

std::string Driver::TextOf(const std::string& path) const {
  GameObject* g = Find(path);
  if (!g) return "";
  auto* t = g->GetComponent<Text>();
  return t ? t->text : "";
}

bool Driver::ScreenCenter(GameObject* go, Vec2& out) const {
  return nw::ScreenCenter(world(), go, out);
}

bool Driver::Tap(const std::string& path) {
  Vec2 px;
  GameObject* go = Find(path);
  if (!ScreenCenter(go, px)) return false;
  if (!options_.recordScript.empty()) {
    auto* button = go->GetComponent<Selectable>();
    // Recorded before the press, which may change the button's state. A button that can't be
    // pressed now gets no waitfor line.
    Record("tap " + path, !button || button->IsInteractable() ? path : "");
  }
  PressRelease(px);
  NoteInputEnd();
  return true;
}

void Driver::TapAt(Vec2 px) {
  if (!options_.recordScript.empty()) {
    const Vec2 pt = Points(px);
    char line[64];
    std::snprintf(line, sizeof line, "tapxy %.1f %.1f", pt.x, pt.y);
    Record(line, "");
  }
  PressRelease(px);
  NoteInputEnd();
}

void Driver::PressRelease(Vec2 px) {
  world().events().PointerDown(px);
  // The step between down and up gives the game a frame in which the pointer is held.
  Step();
  world().events().PointerUp(px);
  Step();
}

void Driver::Drag(Vec2 from, Vec2 to, int steps) {
  // At least one step, as the loop below divides by it.
  steps = steps < 1 ? 1 : steps;
  if (!options_.recordScript.empty()) {
    const Vec2 a = Points(from), b = Points(to);
    char line[96];
    std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f %d", a.x, a.y, b.x, b.y, steps);
    Record(line, "");
  }
  world().events().PointerDown(from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // The last move has a share of 1 and lands on `to`; with 4 steps the moves fall at 0.25, 0.5,
    // 0.75 and 1.
    world().events().PointerMove(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  world().events().PointerUp(to);
  Step();
  NoteInputEnd();
}

void Driver::NoteShot(const std::string& file) {
  if (options_.recordScript.empty()) return;
  Record("shot " + file, "");
  NoteInputEnd();
}

void Driver::Record(const std::string& line, const std::string& readyPath) {
  // The pause runs from the end of the last input, not its start, since playing that input takes
  // up its own frames. An input ending at 2 s and the next at 3.5 s give "wait 1.500".
  const double gap = world().time().unscaledTime - lastInputEnd_;
  char wait[48];
  if (gap > 1e-4) {
    std::snprintf(wait, sizeof wait, "wait %.3f\n", gap);
    recorded_ += wait;
  }
  if (!readyPath.empty()) recorded_ += "waitfor " + readyPath + " 30\n";
  recorded_ += line + "\n";
}

void Driver::NoteInputEnd() {
  lastInputEnd_ = world().time().unscaledTime;
}

Vec2 Driver::Points(Vec2 px) const {
  // Scripts count in points: on a screen of 828 pixels for 414 points, pixel 100 is written as 50.
  const float perPoint =
      static_cast<float>(world().screenWidth()) / static_cast<float>(options_.width);
  return {px.x / perPoint, px.y / perPoint};
}

}  // namespace nw
