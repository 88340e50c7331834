/*
 * Gives the engine core tests one shared journal, the registration of their two components, and
 * helpers that build, locate and tap objects in a world. Recorder events and marker lines land in
 * the same list in call order, and that list lives as long as the process.
 */
#include "platform/CoreTestSupport.h"

#include <gtest/gtest.h>

#include "platform/content/SceneLoader.h"

namespace coretest {

std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

void Mark(const std::string& line) {
  Journal().push_back(line);
}

// The line is written before the hook runs, so whatever the hook journals comes after it.
void LifeRecorder::Note(const std::string& event) {
  Journal().push_back(event + " " + (label.empty() ? gameObject().name : label));
  // A copy: the hook may replace itself.
  if (auto h = hook) h(event);
}

NW_REGISTER_COMPONENT(LifeRecorder)
NW_REGISTER_COMPONENT(FieldBag)

std::string FixtureContentDir() {
  return std::string(NW_SOURCE_DIR) + "/tests/fixtures/content";
}

bool AddFromText(nw::World& world, const std::string& yaml) {
  std::vector<std::unique_ptr<nw::GameObject>> built;
  std::vector<std::string> errors;
  bool ok = world.resources().BuildFromText(yaml, "test.yaml", built, &errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  // Objects that were built join the world even when ok is false.
  for (auto& b : built) world.AddRoot(std::move(b));
  return ok;
}

// One canvas unit is width / 375 pixels on both axes, and y flips because pixels count downwards.
// On a 400 x 800 screen (0, -100) lands at (200, 506.67).
nw::Vec2 CanvasToScreen(const nw::World& world, nw::Vec2 p) {
  float s = static_cast<float>(world.screenWidth()) / 375.0f;
  return {world.screenWidth() / 2.0f + p.x * s, world.screenHeight() / 2.0f - p.y * s};
}

void TapScreen(nw::World& world, nw::Vec2 px) {
  world.events().PointerDown(px);
  world.Step(1.0f / 60.0f);
  world.events().PointerUp(px);
  world.Step(1.0f / 60.0f);
}

}  // namespace coretest
