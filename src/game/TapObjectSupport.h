// Small helpers shared by the tap objects of the rooms (Game_TapObject_*, Obj_Auto_Word,
// Obj_Com_Door, Obj_Com_Lodder): flags, sounds, remarks and the click of the object's button.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Names.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflect.h"

namespace nw {
class Component;
class GameObject;
class World;
}  // namespace nw

namespace tapobj {

// Story flag (speech flag) by name; false for an empty name or when no game state is loaded.
bool StoryFlag(names::Story name);
bool SpeakFlag(names::Speech name);
// Plays an effect; nothing for an empty clip.
void PlaySE(const nw::SoundClip& clip);
// Shows a one-line remark in the word bubble (through the scene's Game_Event).
void SayLine(const std::string& line);
// Shows a one-line remark after `delay` seconds; the remark comes even if the object that asked
// for it has been switched off meanwhile, but not once its scene is gone.
void SayLineLater(nw::Component& asker, const std::string& line, float delay);
// The same for a remark of several lines, a bubble each.
void SayLater(nw::Component& asker, std::vector<std::string> lines, float delay);
// The same for a room's remark named as content names it, "room/Name" (game/RoomTexts.h).
void SayRemarkLater(nw::Component& asker, const std::string& remark, float delay);
// Adds `action` to the click of the Button on the component's own object. It runs only while the
// component is enabled (a component switched off in content or by its own logic stays quiet).
void OnOwnClick(nw::Component& c, std::function<void()> action);
// Switches an optional object on or off.
void SetShown(const nw::Ref<nw::GameObject>& go, bool shown);
// The descendant named `name` of the root object `rootName`, active or not; nullptr if missing.
nw::GameObject* FindUnderRoot(nw::World& world, const std::string& rootName,
                              const std::string& name);
// The two checks of every item lying in a room. At the first frame: an item taken before
// (storyFlag set) switches its giver off and hides its picture. At a tap: the item can be taken
// while the giver is on, the item not yet taken and the place reachable (reachFlag empty or set).
void HideIfTaken(nw::Component& giver, const std::string& storyFlag,
                 const nw::Ref<nw::GameObject>& hideImage);
bool CanTake(const nw::Component& giver, const std::string& storyFlag,
             const std::string& reachFlag);
// Hands an item over, as every item lying in a room does once the bag has room: input blocked,
// the item stored in the bag with its story flag at once (one step), the item's picture hidden,
// the giver switched off, and 0.3 s later the blocker off and the popup ("Pop_GetItemView" under
// "Pop_Item") open to show it.
void GiveItem(nw::Component& giver, const std::string& item, const std::string& storyFlag,
              const nw::Ref<nw::GameObject>& hideImage);

}  // namespace tapobj
