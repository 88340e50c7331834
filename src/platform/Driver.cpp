#include "platform/Driver.h"

#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace nw {

Driver::Driver(DriverOptions o) {
  AppOptions a;
  a.headless = true;
  a.saveDir = o.saveDir;
  a.contentDir = o.contentDir;
  a.seed = o.seed == 0 ? 1 : o.seed;
  a.width = o.width;
  a.height = o.height;
  app_ = std::make_unique<App>(a);
}

Driver::~Driver() = default;

bool Driver::LoadScene(const std::string& name) {
  if (!world().LoadSceneNow(name)) return false;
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
    Step(left < dt ? static_cast<float>(left) : dt);
  }
}

bool Driver::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  double end = world().time().unscaledTime + timeoutSeconds;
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
  if (!ScreenCenter(Find(path), px)) return false;
  TapAt(px);
  return true;
}

void Driver::TapAt(Vec2 px) {
  world().events().PointerDown(px);
  Step();
  world().events().PointerUp(px);
  Step();
}

void Driver::Drag(Vec2 from, Vec2 to, int steps) {
  world().events().PointerDown(from);
  Step();
  steps = steps < 1 ? 1 : steps;
  for (int i = 1; i <= steps; ++i) {
    world().events().PointerMove(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  world().events().PointerUp(to);
  Step();
}

}  // namespace nw
