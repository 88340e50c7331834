// Loading the game scene for tests of the house itself.
#pragma once
#include "platform/Driver.h"
#include "platform/GameObject.h"
#include "platform/World.h"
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

}  // namespace nwtest
