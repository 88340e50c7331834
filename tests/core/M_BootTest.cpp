// The persistent managers: the first Boot object creates them, later scenes keep the same ones.
#include <gtest/gtest.h>

#include "ads/Ad_Manager.h"
#include "core/M_Analytics.h"
#include "core/M_Audio.h"
#include "core/M_Boot.h"
#include "core/M_Data.h"
#include "core/M_NetTime.h"
#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "scenes/TransitionMove.h"

namespace {

// Looks at the world's root objects only, so an object with this name under a parent is not
// counted.
int CountRootsNamed(nw::World& w, const std::string& name) {
  int n = 0;
  for (auto& r : w.roots())
    if (r->name == name) ++n;
  return n;
}

TEST(M_Boot, CreatesEveryManagerOnceAndKeepsThemOverSceneLoads) {
  nwtest::TempSaveDir dir;
  nw::Driver d({.saveDir = dir.str()});
  nw::World& w = d.world();
  w.CreateObject("Boot")->AddComponent<M_Boot>();
  d.Step();
  ASSERT_EQ(CountRootsNamed(w, "Managers"), 1);
  M_Data* data = M_Data::instance;
  // Must stop the test on null: the comparison after the scene load would otherwise pass with two
  // null pointers.
  ASSERT_NE(data, nullptr);
  EXPECT_NE(M_Static::instance, nullptr);
  EXPECT_NE(M_Audio::instance, nullptr);
  EXPECT_NE(M_Analytics::instance, nullptr);
  EXPECT_NE(M_NetTime::instance, nullptr);
  EXPECT_NE(Ad_Manager::instance, nullptr);
  // An ASSERT, because the next line dereferences the instance.
  ASSERT_NE(TransitionMove::instance, nullptr);
  EXPECT_NE(TransitionMove::instance->TransitionPanel.get(), nullptr);

  ASSERT_TRUE(d.LoadScene("ArtPreview"));
  w.CreateObject("Boot")->AddComponent<M_Boot>();  // a second scene's Boot
  d.Step();
  EXPECT_EQ(CountRootsNamed(w, "Managers"), 1);
  // The count alone could not tell a kept object from one destroyed and rebuilt. Comparing with
  // the pointer taken before the load shows that the second Boot left the first manager in place.
  EXPECT_EQ(M_Data::instance, data);
}

}  // namespace
