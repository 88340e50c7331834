// Placeholder until the SDL window and renderer land: no window, no capture.
#include "platform/App.h"
#include "platform/Log.h"

namespace nw {

int RunWindowed(App& app) {
  LogWarning("no window support in this build; running headless");
  while (!app.quitRequested() && app.world().time().unscaledTime < 5) app.world().Step(1 / 60.0f);
  return 0;
}

bool CaptureScreen(World&, int, int, const std::string&) { return false; }

}  // namespace nw
