// Finger-sized targets: a finger anywhere in a 44-point square round the middle of a target must
// reach that target and no other, through the real raycast, on phone screens 375 and 360 points
// wide (the 375-unit screen canvas shrinks a little on the narrower).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameSceneSupport.h"
#include "platform/App.h"
#include "platform/Driver.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"

namespace nwtest {

struct Screen {
  int width, height;  // points
};
inline void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.width << "x" << s.height;
}
inline std::string ScreenName(const testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
#define NW_INSTANTIATE_ON_PHONES(Suite)                                                         \
  INSTANTIATE_TEST_SUITE_P(Phones, Suite,                                                       \
                           testing::Values(nwtest::Screen{375, 667}, nwtest::Screen{360, 800}), \
                           nwtest::ScreenName)

// A rectangle on screen in pixels.
struct PxRect {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  void Add(nw::Vec2 p) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  bool empty() const { return right < left; }
  nw::Vec2 mid() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// Measures the targets on the driver's screen.
class TapSizes {
 public:
  static constexpr float kFingerPt = 44;

  TapSizes(nw::Driver& d, int screenWidthPt) : d_(d), widthPt_(screenWidthPt) {}

  float PxPerPt() const {
    return static_cast<float>(d_.world().screenWidth()) / static_cast<float>(widthPt_);
  }
  // What a tap at this pixel reaches: the object whose click handler takes it.
  nw::GameObject* Reached(nw::Vec2 px) const {
    return nw::FindHandler(d_.world().events().Raycast(px), nw::PointerHandler::Click);
  }
  // The screen rectangle of everything drawn that passes its taps to `target`.
  PxRect HitArea(const nw::GameObject* target) const {
    std::vector<nw::DrawItem> items;
    nw::CollectDrawItems(d_.world(), items);
    PxRect r;
    const nw::Camera& cam = d_.world().camera();
    for (const nw::DrawItem& it : items) {
      if (!it.graphic->raycastTarget || it.raycastBlocked) continue;
      if (nw::FindHandler(&it.graphic->gameObject(), nw::PointerHandler::Click) != target) continue;
      for (nw::Vec2 corner : nw::WorldQuad(it)) r.Add(cam.WorldToScreen(corner));
    }
    return r;
  }
  // Every target under `root` (itself included) a tap can reach somewhere on screen now. One
  // drawn over completely by another target (a lock over its door) is not among them.
  std::vector<nw::GameObject*> ReachableUnder(const nw::GameObject* root) const {
    std::vector<nw::DrawItem> items;
    nw::CollectDrawItems(d_.world(), items);
    std::vector<nw::GameObject*> out;
    for (const nw::DrawItem& it : items) {
      if (!it.graphic->raycastTarget || it.raycastBlocked) continue;
      nw::GameObject* t = nw::FindHandler(&it.graphic->gameObject(), nw::PointerHandler::Click);
      if (!t || std::find(out.begin(), out.end(), t) != out.end()) continue;
      bool under = false;
      for (const nw::GameObject* g = t; g && !under; g = g->parent()) under = g == root;
      if (under && ReachedSomewhere(t)) out.push_back(t);
    }
    return out;
  }
  // The 44-point square round the middle of the target's hit area reaches the target everywhere.
  void ExpectFingerSized(const nw::GameObject* target) const {
    SCOPED_TRACE(target->Path());
    const PxRect area = HitArea(target);
    ASSERT_FALSE(area.empty()) << "nothing takes its taps";
    const float pt = PxPerPt();
    // A hundredth of a point for the rounding of the screen transform: 44 units are 44 points.
    EXPECT_GE((area.right - area.left) / pt, kFingerPt - 0.01f);
    EXPECT_GE((area.bottom - area.top) / pt, kFingerPt - 0.01f);
    const nw::Vec2 mid = area.mid();
    const float half = (kFingerPt / 2 - 0.5f) * pt;
    constexpr int kSteps = 6;
    std::string missed;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j) {
        const nw::Vec2 px{mid.x - half + 2 * half * static_cast<float>(i) / kSteps,
                          mid.y - half + 2 * half * static_cast<float>(j) / kSteps};
        nw::GameObject* got = Reached(px);
        if (got != target)
          missed += " (" + std::to_string(std::lround((px.x - mid.x) / pt)) + ", " +
                    std::to_string(std::lround((px.y - mid.y) / pt)) + ") " +
                    (got ? got->name : std::string("nothing"));
      }
    EXPECT_EQ(missed, "") << "points from its middle where a tap reaches something else";
  }
  void ExpectFingerSized(const std::string& path) const {
    nw::GameObject* target = d_.Find(path);
    ASSERT_NE(target, nullptr) << path;
    ExpectFingerSized(target);
  }

 private:
  bool ReachedSomewhere(const nw::GameObject* target) const {
    const PxRect area = HitArea(target);
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j) {
        const float fx = static_cast<float>(i) / kSteps, fy = static_cast<float>(j) / kSteps;
        if (Reached({area.left + (area.right - area.left) * fx,
                     area.top + (area.bottom - area.top) * fy}) == target)
          return true;
      }
    return false;
  }

  nw::Driver& d_;
  int widthPt_;
};

// A game-scene fixture (RoomTest or one built on it) on each phone screen.
template <class Base>
class OnPhones : public Base, public testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    ResetGameStatics();
    this->driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{
        .saveDir = this->dir_.str(), .width = GetParam().width, .height = GetParam().height});
    ASSERT_TRUE(LoadGameWithoutOpening(*this->driver_));
  }
  TapSizes Sizes() { return TapSizes(this->d(), GetParam().width); }
  void ExpectFingerSized(const std::string& path) { Sizes().ExpectFingerSized(path); }
  // NW_SHOT_DIR set: the screen is written there under `name`, to look at.
  void ShotOfScreen(const std::string& name) {
    const char* out = std::getenv("NW_SHOT_DIR");
    nw::World& w = this->d().world();
    if (out && *out)
      nw::CaptureScreen(w, w.screenWidth(), w.screenHeight(),
                        std::string(out) + "/" + name + ".png");
  }
};

}  // namespace nwtest
