// What every room's gimmicks do the same way: read and save story and speech flags, play an
// effect, use an item up, block the input, switch an optional object, and show a remark.
#pragma once
#include <string>
#include <vector>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "core/Names.h"
#include "game/Game_Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/ui/UI.h"
#include "story/characters/ActionCodes.h"
#include "story/characters/Animation_Boy.h"
#include "story/characters/Animation_Vizuda.h"

namespace gimmick {

inline bool Story(names::Story flag) {
  return M_Data::StoryFlag(flag);
}

inline bool Speak(names::Speech flag) {
  return M_Data::SpeakFlag(flag);
}

inline void SaveStory(names::Story flag) {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_Story_UnLock(flag);
}

inline void SaveSpeak(names::Speech flag) {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_Speak_UnLock(flag);
}

// An item used up on a gimmick: its flag set and the item out of the bag in one step, then the
// bag redrawn without it.
inline void UseItem(names::Story flag, names::Item item) {
  NW_NEED(M_Data::instance);
  M_Data::instance->Save_UseItem(flag, item);
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BagItemRemove();
}

inline void Sound(const nw::SoundClip& clip) {
  M_Audio::Effect(clip);
}

inline void Block(bool on) {
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(on);
}

inline void Show(const nw::Ref<nw::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The picture (image or sprite) on an optional object, or nullptr.
inline nw::Graphic* GraphicOf(const nw::Ref<nw::GameObject>& go) {
  return go ? go->GetComponent<nw::Graphic>() : nullptr;
}

// Fades the boy and Vizuda under `area` (a room's "Area_Character") in again after an event.
inline void FadeInBoyAndVizuda(nw::GameObject* area) {
  if (!area) return;
  std::vector<Animation_Boy*> boys;
  std::vector<Animation_Vizuda*> dogs;
  area->GetComponentsInChildren(boys);
  area->GetComponentsInChildren(dogs);
  for (auto* boy : boys) boy->AniControl(act::kFadeIn);
  for (auto* dog : dogs) dog->AniControl(act::kFadeIn);
}

inline void Say(std::vector<std::string> lines) {
  NW_NEED(Game_Event::instance);
  Game_Event::instance->SendWord(std::move(lines));
}

// Tells the room controller on the room button at `path` to show the flags again (its
// "ReloadMap"), whichever room that is: a close-up in one room can change what another shows.
// Close-ups call it as they close, also while their scene is being unloaded and the room may be
// gone already: then there is nothing to show.
inline void ReloadRoom(nw::World& world, const char* path) {
  nw::GameObject* room = world.FindByPath(path);
  if (!room) return;
  for (const auto& c : room->components()) c->CallMethod("ReloadMap");
}

}  // namespace gimmick
