// Loading the game scene for tests of the house itself.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/M_Static.h"
#include "game/Game_BagItem.h"
#include "platform/Driver.h"
#include "platform/TempSaveDir.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"
#include "story/FirstEvent.h"

namespace nwtest {

// Loads "Game" with its opening event switched off, so the test starts on the house level
// whatever the story flags say (the opening zooms into the start room until its door is open and
// plays the waking scene on a first start).
inline bool LoadGameWithoutOpening(nw::Driver& d) {
  if (!d.world().LoadSceneNow("Game")) return false;
  if (nw::GameObject* event = d.world().FindByPath("Event"))
    if (auto* opening = event->GetComponent<FirstEvent>()) opening->SetEnabled(false);
  d.Step();
  return true;
}

// The run-time flags a game-scene test leaves behind: the zoom, the word count, the selection, the
// Clover desk's twelve switches, the Dog cage's dropped lock and the crypt box's wheels (which the
// game keeps while the process runs, so a walk after another test would find them turned).
inline void ResetGameStatics() {
  for (bool* on : {&M_Static::PcLockBtn1, &M_Static::PcLockBtn2, &M_Static::PcLockBtn3,
                   &M_Static::PcLockBtn4, &M_Static::PcLockBtn5, &M_Static::PcLockBtn6,
                   &M_Static::PcLockBtn7, &M_Static::PcLockBtn8, &M_Static::PcLockBtn9,
                   &M_Static::PcLockBtn10, &M_Static::PcLockBtn11, &M_Static::PcLockBtn12})
    *on = false;
  M_Static::bJailLock = false;
  M_Static::iCryptBoxNumberA = M_Static::iCryptBoxNumberB = M_Static::iCryptBoxNumberC = 0;
  M_Static::iWord = 0;
  M_Static::bScroll = true;
  M_Static::bScrollAction = false;
  M_Static::NowZoom.clear();
  M_Static::NowRoom.reset();
  M_Static::NowFurniture.reset();
  Game_BagItem::sssSelectItem = Game_BagItem::kEmpty;
}

// Taps through the remark on show and returns its pages. No time passes after the last tap, which
// closes the remark, so what its close starts can be timed from the return.
inline std::vector<std::string> ReadWordsToTheirClose(nw::Driver& d) {
  std::vector<std::string> pages;
  while (d.IsActive("Word/Word") && pages.size() < 10) {
    auto* next = d.Find("Word/Word/Next")->GetComponent<nw::Button>();
    if (!d.RunUntil([&] { return next->interactable; }, 5)) break;
    pages.push_back(d.TextOf("Word/Word/Bubble/WordText"));
    const int read = M_Static::iWord;
    if (!d.Tap("Word/Word/Next") || M_Static::iWord != read) break;
    d.Advance(0.1);
  }
  return pages;
}

// A test of the game scene, loaded without its opening on a save folder of its own.
class GameSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    ASSERT_TRUE(LoadGameWithoutOpening(*driver_));
  }
  void TearDown() override {
    driver_.reset();
    ResetGameStatics();
  }
  nw::Driver& d() { return *driver_; }

  TempSaveDir dir_;
  std::unique_ptr<nw::Driver> driver_;
};

}  // namespace nwtest
