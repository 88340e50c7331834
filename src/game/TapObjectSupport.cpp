#include "game/TapObjectSupport.h"

#include <vector>

#include "core/M_Audio.h"
#include "core/M_Data.h"
#include "game/Game_Event.h"
#include "game/Game_Pop_GetItemView.h"
#include "game/PopContents_Items.h"
#include "game/RoomTexts.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/Input.h"

namespace tapobj {

namespace {
constexpr float kGiveDelay = 0.3f;

nw::GameObject* FindNamed(nw::GameObject* under, const std::string& name) {
  for (auto& ch : under->children()) {
    if (ch->name == name) return ch.get();
    if (nw::GameObject* g = FindNamed(ch.get(), name)) return g;
  }
  return nullptr;
}
}  // namespace

bool StoryFlag(names::Story name) {
  return M_Data::StoryFlag(name);
}

bool SpeakFlag(names::Speech name) {
  return M_Data::SpeakFlag(name);
}

void PlaySE(const nw::SoundClip& clip) {
  if (clip.empty()) return;  // a tap object may leave a sound unset
  M_Audio::Effect(clip);
}

void SayLine(const std::string& line) {
  NW_NEED(Game_Event::instance);
  Game_Event::instance->SendWord({line});
}

void SayLineLater(nw::Component& asker, const std::string& line, float delay) {
  SayLater(asker, {line}, delay);
}

void SayRemarkLater(nw::Component& asker, const std::string& remark, float delay) {
  // Loading the scene has checked the name against the room's texts.
  const std::vector<std::string>* lines = RoomTexts::Game().Remark(remark);
  NW_NEED(lines);
  SayLater(asker, *lines, delay);
}

void SayLater(nw::Component& asker, std::vector<std::string> lines, float delay) {
  // A delayed call rather than a timed sequence: those end when the object is switched off, and
  // a tap object may well hide itself (or be zoomed away) within the delay.
  nw::Ref<nw::Component> self(&asker);
  nw::DODelayedCall(delay, [self, lines = std::move(lines)] {
    if (!self) return;
    NW_NEED(Game_Event::instance);
    Game_Event::instance->SendWord(lines);
  });
}

void OnOwnClick(nw::Component& c, std::function<void()> action) {
  auto* button = c.gameObject().GetComponent<nw::Button>();
  if (!button) return;
  nw::Ref<nw::Component> self(&c);
  button->onClick.AddListener([self, action = std::move(action)] {
    if (self && self->enabled()) action();
  });
}

void SetShown(const nw::Ref<nw::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

nw::GameObject* FindUnderRoot(nw::World& world, const std::string& rootName,
                              const std::string& name) {
  for (auto& root : world.roots())
    if (root->name == rootName)
      if (nw::GameObject* g = FindNamed(root.get(), name)) return g;
  return nullptr;
}

void HideIfTaken(nw::Component& giver, const std::string& storyFlag,
                 const nw::Ref<nw::GameObject>& hideImage) {
  if (!StoryFlag(storyFlag)) return;
  giver.SetEnabled(false);
  SetShown(hideImage, false);
}

bool CanTake(const nw::Component& giver, const std::string& storyFlag,
             const std::string& reachFlag) {
  // The giver goes off as it hands the item over (and the flag is stored with the item).
  if (!giver.enabled() || StoryFlag(storyFlag)) return false;
  return reachFlag.empty() || StoryFlag(reachFlag);
}

void GiveItem(nw::Component& giver, const std::string& item, const std::string& storyFlag,
              const nw::Ref<nw::GameObject>& hideImage) {
  NW_NEED(Game_Event::instance);
  Game_Event::instance->BlackPanel(true);
  Game_Pop_GetItemView::Grant(item, storyFlag);
  SetShown(hideImage, false);
  giver.SetEnabled(false);
  nw::Ref<nw::Component> self(&giver);
  nw::DODelayedCall(kGiveDelay, [self] {
    if (!self) return;
    NW_NEED(Game_Event::instance);
    Game_Event::instance->BlackPanel(false);
    nw::GameObject* pop = FindUnderRoot(self->world(), "Pop_Item", "Pop_GetItemView");
    if (auto* items = pop ? pop->GetComponent<PopContents_Items>() : nullptr)
      items->Push_PopOpen("");
  });
}

}  // namespace tapobj
