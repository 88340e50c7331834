// Shared helpers of the scene-flow tests: a driver on its own save folder, progress written
// through M_Data before a scene starts, and what the sound device was asked to play.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/M_Data.h"
#include "core/M_Static.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"

namespace nwtest {

struct Progress {
  std::vector<std::string> story;  // story flags
  std::vector<std::string> speak;  // speech flags
  std::vector<std::string> once;   // one-time events
};

class SceneFlowFixture : public testing::Test {
 protected:
  void SetUp() override {
    M_Static::NowScene.clear();
    M_Static::bTitle = false;
    Restart();
  }
  void TearDown() override {
    driver_.reset();
    M_Static::NowScene.clear();
    M_Static::bTitle = false;
  }

  // A new run of the app on the same save folder.
  void Restart() {
    driver_.reset();
    driver_ = std::make_unique<nw::Driver>(
        nw::DriverOptions{.saveDir = dir_.str(), .contentDir = contentDir_});
  }
  nw::Driver& d() { return *driver_; }
  nw::World& world() { return d().world(); }
  M_Data& data() { return *M_Data::instance; }

  // Writes progress into the save, as earlier play would have left it. The managers come up
  // with a scene of their own (the splash), which is left again at once.
  void Save(const Progress& p) {
    if (!M_Data::instance) {
      ASSERT_TRUE(d().LoadScene("Splash"));
    }
    for (const std::string& f : p.story) data().Save_Story_UnLock(f);
    for (const std::string& f : p.speak) data().Save_Speak_UnLock(f);
    for (const std::string& f : p.once) data().Save_OneEvent(f);
  }

  bool Story(const std::string& f) { return Has(data().Data_Story_UnLock(), f); }
  bool Speak(const std::string& f) { return Has(data().Data_Speak_UnLock(), f); }
  bool Once(const std::string& f) { return Has(data().Set_OneEvent(), f); }

  template <class T>
  T* Get(const std::string& path) {
    nw::GameObject* go = world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
  bool Active(const std::string& path) { return d().IsActive(path); }

  // Effects asked of the sound device, by clip.
  int Played(const std::string& clip) {
    auto* audio = dynamic_cast<nw::NullAudio*>(world().audio());
    EXPECT_NE(audio, nullptr);
    return audio ? static_cast<int>(audio->CallsOf(nw::AudioCall::Kind::PlayEffect, clip).size())
                 : 0;
  }

  bool WentTo(const std::string& scene) const { return driver_->world().activeScene() == scene; }

  TempSaveDir dir_;
  std::string contentDir_;  // empty: the game's content
  nw::LogCapture log_;
  std::unique_ptr<nw::Driver> driver_;

 private:
  static bool Has(const nw::MapStringBool& m, const std::string& k) {
    auto it = m.find(k);
    return it != m.end() && it->second;
  }
};

}  // namespace nwtest
